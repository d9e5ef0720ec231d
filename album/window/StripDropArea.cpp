/*
 * Accepts drags that offer at least one local file, turns a drop into picture paths and skipped
 * entries with DroppedPictures, and reports both through Dropped. Wheel deltas are summed in
 * wheelRemainder_ and reported through Scrolled only in whole notches. Either callback may be left
 * empty; the event is then still accepted but reported to nobody.
 */
#include "album/window/StripDropArea.h"

#include <QByteArray>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWheelEvent>

#include <filesystem>

namespace {

// A wheel's notch, in eighths of a degree.
constexpr int WheelStep = 120;

// Drags that offer only web addresses, or no URLs at all, are refused, so the cursor shows that
// nothing can be dropped.
bool OffersLocalFiles(const QMimeData* data) {
  if (!data || !data->hasUrls()) return false;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) return true;
  return false;
}

// The path's own bytes: a name that is no UTF-8 stays percent-encoded in the URL.
std::string LocalPath(const QUrl& url) {
  // A fully encoded path is ASCII, so toLatin1 loses nothing; "/my%20pics/a.jpg" becomes "/my
  // pics/a.jpg", and a byte that is no UTF-8 comes back as itself.
  return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1()).toStdString();
}

}  // namespace

StripDropArea::StripDropArea(QWidget* parent) : QWidget(parent) { setAcceptDrops(true); }

void StripDropArea::dragEnterEvent(QDragEnterEvent* event) {
  // Accepting on enter and on every move keeps the drop allowed wherever the cursor goes over the
  // strip.
  if (OffersLocalFiles(event->mimeData())) event->acceptProposedAction();
}

void StripDropArea::dragMoveEvent(QDragMoveEvent* event) {
  if (OffersLocalFiles(event->mimeData())) event->acceptProposedAction();
}

void StripDropArea::dropEvent(QDropEvent* event) {
  if (!OffersLocalFiles(event->mimeData())) return;
  // The drop is accepted even when every entry ends up skipped.
  event->acceptProposedAction();
  std::vector<std::string> pictures;
  const std::vector<SkippedEntry> skipped = DroppedPictures(event->mimeData()->urls(), pictures);
  if (Dropped) Dropped(event->position().toPoint(), pictures, skipped);
}

void StripDropArea::wheelEvent(QWheelEvent* event) {
  const QPoint delta = event->angleDelta();
  // Vertical wheels take precedence; a wheel that only tilts sideways scrolls as well. The
  // remainder keeps partial notches: three touchpad events of 40 give one step on the third, and
  // -130 gives -1 with -10 kept, as division truncates toward zero.
  wheelRemainder_ += delta.y() != 0 ? delta.y() : delta.x();
  const int steps = wheelRemainder_ / WheelStep;
  wheelRemainder_ %= WheelStep;
  // Accepted so that the wheel does not reach the strip's parent.
  event->accept();
  if (steps != 0 && Scrolled) Scrolled(steps);
}

// Walks the URLs in order, so pictures keep the drop's order, with a folder's pictures in the
// scan's order at the folder's place.
std::vector<SkippedEntry> DroppedPictures(const QList<QUrl>& urls, std::vector<std::string>& pictures) {
  std::vector<SkippedEntry> skipped;
  for (const QUrl& url : urls) {
    if (!url.isLocalFile()) {
      skipped.push_back({url.toDisplayString().toStdString(), "it is not a file of this computer"});
      continue;
    }
    std::string path = LocalPath(url);
    std::error_code error;
    // A path that cannot be examined counts as no folder and goes on to the name test.
    if (std::filesystem::is_directory(path, error)) {
      const size_t before = pictures.size();
      for (SkippedEntry& entry : FindPictureFiles(path, pictures)) skipped.push_back(std::move(entry));
      // A folder that added nothing is reported as well, on top of what its scan left out.
      if (pictures.size() == before) skipped.push_back({path, "the folder holds no picture (*.jpg, *.jpeg)"});
    } else if (!IsJpegName(path)) {
      skipped.push_back({path, "it is not a picture (*.jpg, *.jpeg)"});
    } else {
      pictures.push_back(std::move(path));
    }
  }
  return skipped;
}
