#include "album/WindowProgram.h"

#include "album/ProjectExtension.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

bool HasDisplay() { return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM"); }

bool WantsWindow(int argc, char** argv) {
  return (argc < 2 || (argc == 2 && std::string_view(argv[1]).ends_with(ProjectExtension))) && HasDisplay();
}

// The window lives in a program of its own, so that the command line never loads
// the window toolkit.
int RunWindowProgram(int argc, char** argv) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::read_symlink("/proc/self/exe", error).parent_path();
  std::filesystem::path program = folder / "pictavo-window";
  if (!std::filesystem::exists(program, error)) program = folder.parent_path() / "libexec" / "pictavo" / "pictavo-window";
  std::vector<char*> arguments(argv, argv + argc);
  arguments.push_back(nullptr);
  execv(program.c_str(), arguments.data());
  std::fprintf(stderr, "pictavo: cannot start the window program '%s': %s\n", program.c_str(), std::strerror(errno));
  return 127;
}
