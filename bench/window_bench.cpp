// Adding a folder of pictures to the album maker's window: the time from the click
// until the window is ready again, against decoding each picture once at thumbnail
// size with the same reader. bench/run-window-benchmark runs it without a display.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QToolButton>

#include <cstdio>
#include <memory>

#include "album/window/diaMain.h"
#include "tests/album/window/FakeDialogs.h"

namespace {

double DecodeAtThumbnailSize(const QString& folder) {
  QElapsedTimer timer;
  timer.start();
  for (const QFileInfo& file : QDir(folder).entryInfoList({"*.jpg"}, QDir::Files)) {
    QImageReader reader(file.filePath());
    reader.setScaledSize(QSize(100, 100));
    if (reader.read().isNull()) std::fprintf(stderr, "window_bench: cannot read %s\n", qPrintable(file.filePath()));
  }
  return timer.elapsed() / 1000.0;
}

double AddFolderInWindow(const QString& folder) {
  FakeDialogs dialogs;
  auto window = std::make_unique<diaMain>(dialogs, ProgramFolders::OfProgram());
  window->show();
  QApplication::processEvents();
  dialogs.Answers.push_back(folder.toStdString());
  QElapsedTimer timer;
  timer.start();
  window->findChild<QToolButton*>("cmdAddDirectory")->click();
  QApplication::processEvents();
  const double seconds = timer.elapsed() / 1000.0;
  if (window->Pictures().Count() != static_cast<int>(QDir(folder).entryList({"*.jpg"}, QDir::Files).size()))
    std::fprintf(stderr, "window_bench: not every picture was added\n");
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: window_bench FOLDER RUNS\n");
    return 2;
  }
  QApplication application(argc, argv);
  const QString folder = QString::fromLocal8Bit(argv[1]);
  const int runs = std::atoi(argv[2]);
  DecodeAtThumbnailSize(folder);  // brings the files into the page cache
  for (int run = 1; run <= runs; ++run) {
    const double decode = DecodeAtThumbnailSize(folder);
    const double window = AddFolderInWindow(folder);
    std::printf("run %d: decode once at thumbnail size %.2f s, add the folder in the window %.2f s (%.2fx)\n", run,
                decode, window, window / decode);
  }
  return 0;
}
