/*
 * Decides from the arguments and the environment whether to open the window, and runs it as the
 * separate pictavo-window program.
 */
#include "album/WindowProgram.h"

#include <cstdlib>
#include <string_view>

#include "album/PictavoProgram.h"
#include "album/ProjectExtension.h"

namespace {

// An empty variable counts as unset.
bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

bool HasDisplay() { return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM"); }

bool WantsWindow(int argc, char** argv) {
  // A single "trip.pictavo" with DISPLAY set gives true; two project files give false.
  return (argc < 2 || (argc == 2 && std::string_view(argv[1]).ends_with(ProjectExtension))) && HasDisplay();
}

int RunWindowProgram(int argc, char** argv) { return RunPictavoProgram("pictavo-window", {argv, argv + argc}); }
