// Adding a folder of pictures to the album maker's window: the time from the click
// until the window is ready again and every thumbnail shown, against decoding each picture once at thumbnail
// size with the same reader. bench/run-window-benchmark runs it without a display.

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QImageReader>
#include <QToolButton>

#include <cstdio>
#include <ctime>
#include <memory>

#include "album/window/diaMain.h"
#include "tests/album/window/FakeDialogs.h"

namespace {

// Wall and processor seconds of one pass; the processor time stays fair on a busy machine.
struct Seconds {
  double Wall = 0;
  double Processor = 0;
};

class Stopwatch {
 public:
  Stopwatch() : clock_(std::clock()) { timer_.start(); }
  Seconds Elapsed() const {
    return {timer_.elapsed() / 1000.0, static_cast<double>(std::clock() - clock_) / CLOCKS_PER_SEC};
  }

 private:
  QElapsedTimer timer_;
  std::clock_t clock_;
};

Seconds DecodeAtThumbnailSize(const QString& folder) {
  const Stopwatch stopwatch;
  for (const QFileInfo& file : QDir(folder).entryInfoList({"*.jpg"}, QDir::Files)) {
    QImageReader reader(file.filePath());
    reader.setScaledSize(QSize(100, 100));
    if (reader.read().isNull()) std::fprintf(stderr, "window_bench: cannot read %s\n", qPrintable(file.filePath()));
  }
  return stopwatch.Elapsed();
}

Seconds AddFolderInWindow(const QString& folder) {
  FakeDialogs dialogs;
  auto window = std::make_unique<diaMain>(dialogs, ProgramFolders::OfProgram());
  window->show();
  QApplication::processEvents();
  dialogs.Answers.push_back(folder.toStdString());
  const Stopwatch stopwatch;
  window->findChild<QToolButton*>("cmdAddDirectory")->click();
  QApplication::processEvents();
  // The thumbnails are decoded off the window's thread: ready means all of them shown.
  while (window->Cache().IsDecoding()) QApplication::processEvents(QEventLoop::WaitForMoreEvents);
  const Seconds seconds = stopwatch.Elapsed();
  if (window->Pictures().size() != static_cast<size_t>(QDir(folder).entryList({"*.jpg"}, QDir::Files).size()))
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
    const Seconds decode = DecodeAtThumbnailSize(folder);
    const Seconds window = AddFolderInWindow(folder);
    std::printf("run %d: decode once at thumbnail size %.2f s wall, %.2f s processor; "
                "add the folder in the window %.2f s wall, %.2f s processor (%.2fx processor)\n",
                run, decode.Wall, decode.Processor, window.Wall, window.Processor, window.Processor / decode.Processor);
  }
  return 0;
}
