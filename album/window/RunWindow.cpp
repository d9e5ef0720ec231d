#include "album/window/RunWindow.h"

#include <QApplication>

#include <string>

#include "album/window/QtWindowDialogs.h"
#include "album/window/diaMain.h"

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
