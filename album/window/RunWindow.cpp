#include "album/window/RunWindow.h"

#include <QApplication>

#include "album/window/QtWindowDialogs.h"
#include "album/window/diaMain.h"

int RunWindow(int& argc, char** argv) {
  QApplication application(argc, argv);
  QtWindowDialogs dialogs;
  diaMain window(dialogs, ProgramFolders::OfProgram());
  dialogs.SetOwner(&window);
  window.show();
  return application.exec();
}
