#include "album/window/RunWindow.h"

#include <QApplication>

#include <cstdlib>
#include <iostream>

#include "album/window/QtWindowDialogs.h"
#include "album/window/diaMain.h"

int RunWindow(int& argc, char** argv) {
  // Without a display Qt would abort looking for one.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
    std::cerr << "pictavo: no display to show the window on; see pictavo --help for the command line\n";
    return 2;
  }
  QApplication application(argc, argv);
  QtWindowDialogs dialogs;
  diaMain window(dialogs, ProgramFolders::OfProgram());
  dialogs.SetOwner(&window);
  window.show();
  return application.exec();
}
