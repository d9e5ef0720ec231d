#include "album/window/PictureCache.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QtConcurrent/QtConcurrentRun>

#include <filesystem>
#include <iterator>

#include "album/window/QtFileNames.h"

namespace {

// Thumbnails are small; this many cover a large folder without reading files again.
constexpr size_t MaxThumbnails = 4096;
// Preview-sized pictures are large; only the latest few are kept.
constexpr size_t MaxPreviews = 8;

// What the strip shows while a thumbnail is decoded: the film's own dark grey.
const QColor PlaceholderGrey(64, 64, 64);

int64_t ModificationTime(const std::string& path) {
  std::error_code error;
  const auto time = std::filesystem::last_write_time(path, error);
  return error ? -1 : static_cast<int64_t>(time.time_since_epoch().count());
}

// Runs on a worker: touches nothing but its arguments. Both sizes in the screen's pixels.
PictureCache::Entry Decode(const std::string& path, QSize previewSize, QSize thumbnailSize) {
  QImage picture;
  if (const std::unique_ptr<QFile> file = OpenFileForReading(path)) {
    QImageReader reader(file.get());
    reader.setAutoTransform(true);
    // The scaled size applies before the picture is turned upright.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    if (QSize stored = reader.size(); stored.isValid() && !stored.isEmpty()) {
      if (turned) stored.transpose();
      QSize target = stored.scaled(previewSize, Qt::KeepAspectRatioByExpanding);
      if (turned) target.transpose();
      reader.setScaledSize(target);
    }
    picture = reader.read();
  }
  if (picture.isNull()) return {QImage(), QImage(), true};
  if (const QSize cover = picture.size().scaled(previewSize, Qt::KeepAspectRatioByExpanding); picture.size() != cover)
    picture = picture.scaled(cover, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  QImage thumbnail = picture.scaled(thumbnailSize, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
  return {std::move(thumbnail), std::move(picture), false};
}

}  // namespace

PictureCache::PictureCache(QSize thumbnailSize, QSize previewSize, qreal devicePixelRatio)
    : thumbnailSize_(thumbnailSize), previewSize_(previewSize), devicePixelRatio_(devicePixelRatio) {}

PictureCache::Key PictureCache::KeyOf(const std::string& path) { return {path, ModificationTime(path)}; }

QImage PictureCache::Thumbnail(const std::string& path, Framing framing) {
  const Key key = KeyOf(path);
  if (const Entry* entry = Find(key))
    return entry->Unreadable ? Mark(thumbnailSize_) : FramePicture(entry->Thumbnail, thumbnailSize_, devicePixelRatio_, framing);
  if (!decoding_.contains(key)) {
    auto watcher = std::make_unique<Decoding>();
    QObject::connect(watcher.get(), &Decoding::finished, watcher.get(), [this, key] { Decoded(key); });
    watcher->setFuture(QtConcurrent::run(&pool_, Decode, path, DevicePixels(previewSize_, devicePixelRatio_),
                                         DevicePixels(thumbnailSize_, devicePixelRatio_)));
    decoding_.emplace(key, std::move(watcher));
    ++decodes_;
  }
  QImage placeholder(DevicePixels(thumbnailSize_, devicePixelRatio_), QImage::Format_RGB32);
  placeholder.fill(PlaceholderGrey);
  placeholder.setDevicePixelRatio(devicePixelRatio_);
  return placeholder;
}

bool PictureCache::IsUnreadable(const std::string& path) {
  Preview(path, Framing::Stretch);
  return Find(KeyOf(path))->Unreadable;
}

QImage PictureCache::Preview(const std::string& path, Framing framing) {
  const Key key = KeyOf(path);
  Entry* entry = Find(key);
  if (!entry || (entry->Preview.isNull() && !entry->Unreadable)) {
    if (const auto running = decoding_.find(key); running != decoding_.end()) {
      // Waits for the thumbnail's decoding (run here if no worker has started it yet);
      // Decoded then finds it stored.
      entry = &Store(key, running->second->future().result());
    } else {
      entry = &Store(key, Decode(path, DevicePixels(previewSize_, devicePixelRatio_),
                                 DevicePixels(thumbnailSize_, devicePixelRatio_)));
      ++decodes_;
    }
  }
  return entry->Unreadable ? Mark(previewSize_) : FramePicture(entry->Preview, previewSize_, devicePixelRatio_, framing);
}

void PictureCache::Decoded(const Key& key) {
  const auto running = decoding_.find(key);
  if (running == decoding_.end()) return;
  // Not deleted inside its own signal.
  Decoding* watcher = running->second.release();
  decoding_.erase(running);
  watcher->deleteLater();
  if (!Find(key)) Store(key, watcher->future().result());
  if (Ready) Ready(key.Path);
}

PictureCache::Entry* PictureCache::Find(const Key& key) {
  const auto found = index_.find(key);
  if (found == index_.end()) return nullptr;
  recent_.splice(recent_.begin(), recent_, found->second);
  return &recent_.front().second;
}

PictureCache::Entry& PictureCache::Store(const Key& key, Entry entry) {
  if (const auto found = index_.find(key); found != index_.end()) {
    recent_.erase(found->second);
    index_.erase(found);
  }
  recent_.emplace_front(key, std::move(entry));
  index_[key] = recent_.begin();
  if (recent_.size() > MaxThumbnails) {
    index_.erase(recent_.back().first);
    recent_.pop_back();
  }
  // Whatever just left the most recent few gives up its large picture.
  if (recent_.size() > MaxPreviews) std::next(recent_.begin(), MaxPreviews)->second.Preview = QImage();
  return recent_.front().second;
}

// A grey field crossed in red: the picture is there in the album but cannot be shown.
QImage PictureCache::Mark(QSize size) const {
  QImage mark(DevicePixels(size, devicePixelRatio_), QImage::Format_RGB32);
  mark.fill(QColor(224, 224, 224));
  QPainter painter(&mark);
  painter.setRenderHint(QPainter::Antialiasing);
  const QSize device = mark.size();
  painter.setPen(QPen(QColor(200, 0, 0), std::max(2, device.width() / 20)));
  const QRect inner = mark.rect().adjusted(device.width() / 4, device.height() / 4, -device.width() / 4, -device.height() / 4);
  painter.drawLine(inner.topLeft(), inner.bottomRight());
  painter.drawLine(inner.topRight(), inner.bottomLeft());
  painter.end();
  mark.setDevicePixelRatio(devicePixelRatio_);
  return mark;
}
