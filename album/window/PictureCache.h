#pragma once

#include <QFutureWatcher>
#include <QImage>
#include <QSize>
#include <QThreadPool>

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "album/window/Framing.h"

// Pictures decoded for the film strip and the preview at the screen's device pixel
// ratio. Each file is decoded once, just large enough to cover the preview in its own
// proportions (the JPEG decoder scales while it decodes), turned upright by its EXIF
// orientation, and kept by path and modification time; the thumbnail is made from
// that, and each is framed as asked when shown. A file that cannot be read shows a
// mark instead.
//
// Thumbnails are decoded on every core, off the window's thread: until one is ready
// the strip gets a placeholder, and Ready names its file when it is. The cache itself
// is used from the window's thread only; the workers just decode.
class PictureCache {
 public:
  PictureCache(QSize thumbnailSize, QSize previewSize, qreal devicePixelRatio);

  // Called on the window's thread when a thumbnail that was a placeholder is ready.
  std::function<void(const std::string& path)> Ready;

  QImage Thumbnail(const std::string& path, Framing framing);
  // Decoded at once (or taken from the thumbnail's decoding when that is under way).
  QImage Preview(const std::string& path, Framing framing);
  // True when the file could not be decoded (its pictures are the mark).
  bool IsUnreadable(const std::string& path);

  // True while a thumbnail is being decoded.
  bool IsDecoding() const { return !decoding_.empty(); }
  // Files decoded so far.
  int DecodeCount() const { return decodes_; }
  qreal DevicePixelRatio() const { return devicePixelRatio_; }

  struct Entry {
    QImage Thumbnail;  // covers the thumbnail's size, in its own proportions
    QImage Preview;    // covers the preview's size; kept for the few most recent files only
    bool Unreadable = false;
  };

 private:
  struct Key {
    std::string Path;
    int64_t Modified = 0;
    auto operator<=>(const Key&) const = default;
  };
  using Recent = std::list<std::pair<Key, Entry>>;
  using Decoding = QFutureWatcher<Entry>;

  static Key KeyOf(const std::string& path);
  // The stored entry, now the most recent; nullptr when there is none.
  Entry* Find(const Key& key);
  Entry& Store(const Key& key, Entry entry);
  void Decoded(const Key& key);
  QImage Mark(QSize size) const;

  QSize thumbnailSize_;
  QSize previewSize_;
  qreal devicePixelRatio_;
  Recent recent_;  // most recently used first
  std::map<Key, Recent::iterator> index_;
  std::map<Key, std::unique_ptr<Decoding>> decoding_;
  int decodes_ = 0;
  // Last, so that it is the first to go: it waits for the decodings still running.
  QThreadPool pool_;
};
