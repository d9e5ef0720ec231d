#include "album/window/RunWindow.h"

#include <QApplication>

#include <cstdlib>
#include <string>
#include <string_view>

#include "album/window/AlbumProject.h"
#include "album/window/QtWindowDialogs.h"
#include "album/window/diaMain.h"

namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

bool HasDisplay() { return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM"); }

bool IsWindowArguments(int argc, char** argv) {
  return argc < 2 || (argc == 2 && std::string_view(argv[1]).ends_with(ProjectExtension));
}

int RunWindow(int& argc, char** argv) {
  // Read before Qt takes its own arguments out of argv.
  const std::string projectPath = argc == 2 ? argv[1] : "";
  QApplication application(argc, argv);
  QtWindowDialogs dialogs;
  diaMain window(dialogs, ProgramFolders::OfProgram());
  dialogs.SetOwner(&window);
  window.show();
  // A project that cannot be opened says why and leaves the window empty.
  if (!projectPath.empty()) window.OpenProject(projectPath);
  return application.exec();
}
