#include "album/window/PictureCache.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>

#include <filesystem>
#include <iterator>
#include <memory>

#include "album/window/QtFileNames.h"

namespace {

// Thumbnails are small; this many cover a large folder without reading files again.
constexpr size_t MaxThumbnails = 4096;
// Preview-sized pictures are large; only the latest few are kept.
constexpr size_t MaxPreviews = 8;

int64_t ModificationTime(const std::string& path) {
  std::error_code error;
  const auto time = std::filesystem::last_write_time(path, error);
  return error ? -1 : static_cast<int64_t>(time.time_since_epoch().count());
}

}  // namespace

PictureCache::PictureCache(QSize thumbnailSize, QSize previewSize)
    : thumbnailSize_(thumbnailSize), previewSize_(previewSize) {}

QImage PictureCache::Thumbnail(const std::string& path) { return Find(path).Thumbnail; }

bool PictureCache::IsUnreadable(const std::string& path) { return Find(path).Unreadable; }

QImage PictureCache::Preview(const std::string& path) {
  Entry& entry = Find(path);
  if (entry.Preview.isNull()) {
    entry = Decode(path);
    ++decodes_;
  }
  return entry.Preview;
}

PictureCache::Entry& PictureCache::Find(const std::string& path) {
  const Key key{path, ModificationTime(path)};
  if (const auto found = index_.find(key); found != index_.end()) {
    recent_.splice(recent_.begin(), recent_, found->second);
  } else {
    recent_.emplace_front(key, Decode(path));
    ++decodes_;
    index_[key] = recent_.begin();
    if (recent_.size() > MaxThumbnails) {
      index_.erase(recent_.back().first);
      recent_.pop_back();
    }
  }
  // Whatever just left the most recent few gives up its large picture.
  if (recent_.size() > MaxPreviews) std::next(recent_.begin(), MaxPreviews)->second.Preview = QImage();
  return recent_.front().second;
}

PictureCache::Entry PictureCache::Decode(const std::string& path) const {
  QImage picture;
  if (const std::unique_ptr<QFile> file = OpenFileForReading(path)) {
    QImageReader reader(file.get());
    reader.setAutoTransform(true);
    // The scaled size applies before the picture is turned upright.
    QSize target = previewSize_;
    if (reader.transformation() & QImageIOHandler::TransformationRotate90) target.transpose();
    if (reader.size().isValid()) reader.setScaledSize(target);
    picture = reader.read();
  }
  if (picture.isNull()) return {Mark(thumbnailSize_), Mark(previewSize_), true};
  if (picture.size() != previewSize_)
    picture = picture.scaled(previewSize_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QImage thumbnail = picture.scaled(thumbnailSize_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return {std::move(thumbnail), std::move(picture), false};
}

// A grey field crossed in red: the picture is there in the album but cannot be shown.
QImage PictureCache::Mark(QSize size) const {
  QImage mark(size, QImage::Format_RGB32);
  mark.fill(QColor(224, 224, 224));
  QPainter painter(&mark);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(200, 0, 0), std::max(2, size.width() / 20)));
  const QRect inner = mark.rect().adjusted(size.width() / 4, size.height() / 4, -size.width() / 4, -size.height() / 4);
  painter.drawLine(inner.topLeft(), inner.bottomRight());
  painter.drawLine(inner.topRight(), inner.bottomLeft());
  return mark;
}
