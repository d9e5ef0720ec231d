#include "album/window/RunWindow.h"

#include <QApplication>

#include <cstdlib>

#include "album/window/QtWindowDialogs.h"
#include "album/window/diaMain.h"

namespace {

bool IsSet(const char* name) {
  const char* value = std::getenv(name);
  return value && *value;
}

}  // namespace

bool HasDisplay() { return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM"); }

int RunWindow(int& argc, char** argv) {
  QApplication application(argc, argv);
  QtWindowDialogs dialogs;
  diaMain window(dialogs, ProgramFolders::OfProgram());
  dialogs.SetOwner(&window);
  window.show();
  return application.exec();
}
