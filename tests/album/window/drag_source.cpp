// A file manager's part in the window's end-to-end test: a small window at the screen's
// top left from which a press of the mouse drags the file given as argument, the way
// file managers offer files (a file URL). Ends with status 0 when a drop took the file,
// a few seconds later: the target reads the file's URL from it after the drop.
#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>

#include <cstdio>
#include <utility>

namespace {

class DragSource : public QLabel {
 public:
  explicit DragSource(QString file) : file_(std::move(file)) {
    setText("drag me");
    setWindowTitle("drag-source");
    setGeometry(0, 0, 110, 110);
  }

 protected:
  void mousePressEvent(QMouseEvent*) override {
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(file_)});
    // On the heap, as Qt wants it: the target reads the data after exec has returned.
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    const Qt::DropAction done = drag->exec(Qt::CopyAction);
    std::fprintf(stderr, "drag-source: %s\n", done == Qt::CopyAction ? "dropped" : "not dropped");
    QTimer::singleShot(5000, [done] { QApplication::exit(done == Qt::CopyAction ? 0 : 1); });
  }

 private:
  QString file_;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: drag_source FILE\n");
    return 2;
  }
  DragSource source(QString::fromLocal8Bit(argv[1]));
  source.show();
  return application.exec();
}
