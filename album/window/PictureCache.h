#pragma once

#include <QImage>
#include <QSize>

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <utility>

// Pictures decoded for the film strip and the preview. Each file is decoded once, at
// the preview's size (the JPEG decoder scales while it decodes), turned upright by its
// EXIF orientation, and kept by path and modification time; the thumbnail is made
// from that. A file that cannot be read shows a mark instead.
class PictureCache {
 public:
  PictureCache(QSize thumbnailSize, QSize previewSize);

  QImage Thumbnail(const std::string& path);
  QImage Preview(const std::string& path);
  // True when the file could not be decoded (its pictures are the mark).
  bool IsUnreadable(const std::string& path);

  // Files decoded so far.
  int DecodeCount() const { return decodes_; }

 private:
  struct Key {
    std::string Path;
    int64_t Modified = 0;
    auto operator<=>(const Key&) const = default;
  };
  struct Entry {
    QImage Thumbnail;
    QImage Preview;  // kept for the few most recent files only
    bool Unreadable = false;
  };
  using Recent = std::list<std::pair<Key, Entry>>;

  Entry& Find(const std::string& path);
  Entry Decode(const std::string& path) const;
  QImage Mark(QSize size) const;

  QSize thumbnailSize_;
  QSize previewSize_;
  Recent recent_;  // most recently used first
  std::map<Key, Recent::iterator> index_;
  int decodes_ = 0;
};
