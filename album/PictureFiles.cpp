#include "album/PictureFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include "album/NaturalOrder.h"
#include "platform/system/FileDescriptor.h"
#include "platform/system/JpegMarkers.h"

namespace {

// '*' matches any run of characters, also an empty one; everything else only itself.
bool Matches(std::string_view text, std::string_view pattern) {
  size_t t = 0, p = 0;
  size_t starP = std::string_view::npos, starT = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p] == '*') {
      starP = p++;
      starT = t;
    } else if (p < pattern.size() && pattern[p] == text[t]) {
      ++p;
      ++t;
    } else if (starP != std::string_view::npos) {
      p = starP + 1;
      t = ++starT;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

char Fold(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Reads a file front to back, never going back: a few bytes ahead can be looked at
// before moving on. Bytes past the end, or that cannot be read, are 0. A head usually
// lies in the file's first page, so the first read takes a page, and the next a block.
class ForwardReader {
 public:
  static constexpr size_t kBlock = 64 * 1024;
  static constexpr size_t kFirstRead = 4096;

  explicit ForwardReader(int fd) : fd_(fd), block_(std::make_unique_for_overwrite<uint8_t[]>(kBlock)) {}

  // The errno of the first read that failed, else 0.
  int Error() const { return error_; }

  // Whether `count` bytes from the current one are there (count <= kBlock).
  bool Has(size_t count) { return start_ + count <= end_ || Fill(count); }

  // The byte `ahead` places on (ahead < kBlock).
  uint8_t Peek(size_t ahead) {
    if (start_ + ahead >= end_ && !Fill(ahead + 1)) return 0;
    return block_[start_ + ahead];
  }

  void Skip(uint64_t count) {
    while (count > end_ - start_ && !atEnd_) {
      count -= end_ - start_;
      start_ = end_ = 0;
      Fill(1);
    }
    start_ += static_cast<size_t>(std::min<uint64_t>(count, end_ - start_));
  }

  // Moves on to the next byte equal to `value`, which is not 0; false at the end of the file
  // without one. The holes of a sparse file, all zeros, are passed over unread.
  bool SkipTo(uint8_t value) {
    for (;;) {
      if (const void* found = std::memchr(block_.get() + start_, value, end_ - start_)) {
        start_ = static_cast<size_t>(static_cast<const uint8_t*>(found) - block_.get());
        return true;
      }
      start_ = end_ = 0;
      const off_t data = lseek(fd_, offset_, SEEK_DATA);
      if (data < 0 && errno == ENXIO) {
        atEnd_ = true;
        return false;
      }
      if (data > offset_) offset_ = data;
      if (!Fill(1)) return false;
    }
  }

 private:
  // Makes at least `count` bytes available from the current one, keeping those not yet passed.
  bool Fill(size_t count) {
    if (start_ > 0) {
      std::memmove(block_.get(), block_.get() + start_, end_ - start_);
      end_ -= start_;
      start_ = 0;
    }
    while (end_ < count && !atEnd_) {
      const size_t wanted = std::min(kBlock - end_, std::max(count - end_, readSize_));
      const ssize_t got = read(fd_, block_.get() + end_, wanted);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0 && error_ == 0) error_ = errno;
      if (got <= 0) {
        atEnd_ = true;
      } else {
        end_ += static_cast<size_t>(got);
        offset_ += got;
        readSize_ = kBlock;
      }
    }
    return end_ >= count;
  }

  int fd_;
  off_t offset_ = 0;  // of the file, where the next read starts
  // Never filled before it is read into: only bytes read are looked at.
  std::unique_ptr<uint8_t[]> block_;
  size_t readSize_ = kFirstRead;
  size_t start_ = 0;  // the current byte
  size_t end_ = 0;    // past the bytes read
  bool atEnd_ = false;
  int error_ = 0;
};

uint16_t Word(uint8_t high, uint8_t low) { return static_cast<uint16_t>(high << 8 | low); }

// The orientation tag (0x0112) of the first IFD of an EXIF block: a TIFF header in either
// byte order and its entries. Anything out of bounds or out of range gives 1.
uint8_t ExifOrientation(const std::vector<uint8_t>& tiff) {
  if (tiff.size() < 8) return 1;
  const bool little = tiff[0] == 'I' && tiff[1] == 'I';
  if (!little && !(tiff[0] == 'M' && tiff[1] == 'M')) return 1;
  const auto u16 = [&](uint64_t at) -> uint32_t {
    return little ? tiff[at] | tiff[at + 1] << 8 : tiff[at] << 8 | tiff[at + 1];
  };
  const auto u32 = [&](uint64_t at) { return little ? u16(at) | u16(at + 2) << 16 : u16(at) << 16 | u16(at + 2); };
  if (u16(2) != 42) return 1;
  const uint64_t ifd = u32(4);
  if (ifd + 2 > tiff.size()) return 1;
  constexpr uint32_t kOrientation = 0x0112, kShort = 3;
  for (uint64_t entry = ifd + 2, count = u16(ifd); count > 0 && entry + 12 <= tiff.size(); entry += 12, --count) {
    if (u16(entry) != kOrientation) continue;
    const uint32_t value = u16(entry + 8);
    const bool valid = u16(entry + 2) == kShort && u32(entry + 4) == 1 && value >= 1 && value <= 8;
    return valid ? static_cast<uint8_t>(value) : 1;
  }
  return 1;
}

// Walks the JPEG markers from just after SOI to the first SOF0..SOF3 frame header: 0 x 0
// when the image data (SOS) or its end (EOI) comes first. From there it goes on to the
// image data, to see whether the file holds any. Bytes between segments are passed over
// up to the next marker. The first APP1 segment holding EXIF data before the frame header
// gives the orientation.
PictureSize JpegSize(ForwardReader& bytes) {
  using namespace platform::jpeg;
  constexpr uint8_t kExif[] = {'E', 'x', 'i', 'f', 0, 0};
  constexpr size_t kLength = 2;
  bytes.Skip(2);
  MarkerWalker walker(bytes);
  using Next = MarkerWalker<ForwardReader>::Next;
  bool exifSeen = false;
  uint8_t orientation = 1;
  std::optional<PictureSize> frame;
  // The file, or its image, ends before its image data.
  const auto cut = [&] {
    if (!frame) return PictureSize{};
    frame->HasImageData = false;
    return *frame;
  };
  for (;;) {
    uint8_t marker = 0;
    if (!bytes.SkipTo(kMarkerPrefix) || walker.ReadMarker(marker) != Next::Marker) return cut();
    if (HasNoLength(marker)) continue;
    // Bytes past the end read as 0: a frame header cut short gives what it holds.
    if (!frame && IsHuffmanFrame(marker)) {
      frame = PictureSize{Word(bytes.Peek(kLength + kFrameWidth), bytes.Peek(kLength + kFrameWidth + 1)),
                          Word(bytes.Peek(kLength + kFrameHeight), bytes.Peek(kLength + kFrameHeight + 1)),
                          orientation};
    }
    if (marker == kEndOfImage || (marker == kStartOfScan && !frame)) return cut();
    // The length counts itself, not the marker: the walk goes on right after the segment.
    const std::optional<uint16_t> length = walker.SegmentLength();
    if (!length) return cut();
    if (marker == kStartOfScan) {
      bytes.Skip(*length);
      return bytes.Has(1) ? *frame : cut();
    }
    if (marker == kApplication1 && !exifSeen && !frame && *length >= kLength + sizeof kExif) {
      bool exif = true;
      for (size_t i = 0; i < sizeof kExif; ++i) exif = exif && bytes.Peek(kLength + i) == kExif[i];
      if (exif) {
        // A segment is at most 65533 bytes after its length, within one block.
        std::vector<uint8_t> tiff(*length - kLength - sizeof kExif);
        for (size_t i = 0; i < tiff.size(); ++i) tiff[i] = bytes.Peek(kLength + sizeof kExif + i);
        orientation = ExifOrientation(tiff);
        exifSeen = true;
      }
    }
    bytes.Skip(*length);
  }
}

struct ScanEntry {
  std::string name;
  bool isFolder = false;
  // Why the entry is left out; "" when it is taken.
  std::string skipReason;
};

// What the entry `name` of `folder` is to the scan; a link is looked through to what it
// leads to.
ScanEntry Examine(const std::string& folder, std::string name) {
  const std::string path = folder + name;
  ScanEntry entry;
  entry.name = std::move(name);
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0) {
    entry.skipReason = std::string("cannot read it: ") + std::strerror(errno);
  } else if (!S_ISLNK(info.st_mode)) {
    entry.isFolder = S_ISDIR(info.st_mode);
    if (!entry.isFolder && !S_ISREG(info.st_mode)) entry.skipReason = "it is not a regular file";
  } else if (stat(path.c_str(), &info) != 0) {
    const int error = errno;
    entry.skipReason = error == ENOENT ? "it is a broken link" : std::string("cannot follow the link: ") + std::strerror(error);
  } else if (S_ISDIR(info.st_mode)) {
    // Links to folders are not followed, so a loop of links cannot trap the scan.
    entry.isFolder = true;
    entry.skipReason = "it is a link to a folder, and links to folders are not followed";
  } else if (!S_ISREG(info.st_mode)) {
    entry.skipReason = "it is not a regular file";
  }
  return entry;
}

using NameTest = std::function<bool(std::string_view)>;

void Scan(std::string& folder, std::string_view folderPattern, const NameTest& sought,
          std::vector<std::string>& collection, std::vector<SkippedEntry>& skipped) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  if (!dir) {
    skipped.push_back({folder, std::string("cannot read the folder: ") + std::strerror(errno)});
    return;
  }

  std::vector<ScanEntry> entries;
  for (;;) {
    errno = 0;
    const dirent* d = readdir(dir.get());
    if (!d) {
      if (errno != 0) skipped.push_back({folder, std::string("cannot read the whole folder: ") + std::strerror(errno)});
      break;
    }
    std::string name = TrimAtNul(d->d_name);
    if (name != "." && name != "..") entries.push_back(Examine(folder, std::move(name)));
  }
  const NaturalOrder order;
  std::sort(entries.begin(), entries.end(), [&](const ScanEntry& a, const ScanEntry& b) { return order(a.name, b.name); });

  const bool folderMatches = Matches(folder, folderPattern);
  for (const ScanEntry& entry : entries) {
    const bool named = folderMatches && sought(entry.name);
    if (!entry.skipReason.empty()) {
      // A folder left out may hold what is sought, whatever its name.
      if (named || entry.isFolder) skipped.push_back({folder + entry.name, entry.skipReason});
    } else if (entry.isFolder) {
      std::string sub = folder + entry.name;
      Scan(sub, folderPattern, sought, collection, skipped);
    } else if (named) {
      collection.push_back(folder + entry.name);
    }
  }
}

}  // namespace

std::vector<SkippedEntry> FindFiles(std::string& folder, std::string_view folderPattern, std::string_view namePattern,
                                    std::vector<std::string>& collection) {
  std::vector<SkippedEntry> skipped;
  Scan(folder, folderPattern, [namePattern](std::string_view name) { return Matches(name, namePattern); }, collection,
       skipped);
  return skipped;
}

bool IsJpegName(std::string_view name) {
  const auto endsWith = [name](std::string_view suffix) {
    return name.size() >= suffix.size() &&
           std::equal(suffix.begin(), suffix.end(), name.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                      [](char s, char n) { return s == Fold(n); });
  };
  return endsWith(".jpg") || endsWith(".jpeg");
}

std::vector<SkippedEntry> FindPictureFiles(std::string& folder, std::vector<std::string>& collection) {
  std::vector<SkippedEntry> skipped;
  Scan(folder, "*", IsJpegName, collection, skipped);
  return skipped;
}

std::string TrimAtNul(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }

PictureHead ReadPictureHead(const std::string& path) {
  using Kind = PictureHead::Kind;
  PictureHead head;
  const auto found = [&head](Kind kind, int error = 0) {
    head.FileKind = kind;
    head.Error = error;
    return head;
  };
  // Not blocking, so that opening a FIFO does not wait for a writer; only regular files are read.
  const platform::FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!file.valid()) return found(Kind::CannotOpen, errno);
  struct stat info {};
  if (fstat(file.get(), &info) != 0) return found(Kind::CannotExamine, errno);
  if (!S_ISREG(info.st_mode)) return found(Kind::NotRegular);
  ForwardReader bytes(file.get());
  uint8_t* const magic = head.Magic;
  for (size_t i = 0; i < sizeof head.Magic; ++i) magic[i] = bytes.Peek(i);
  if (bytes.Error() != 0) return found(Kind::CannotRead, bytes.Error());
  if (magic[0] == 137 && magic[1] == 80 && magic[2] == 78 && magic[3] == 71) {
    head.Size = PictureSize{Word(bytes.Peek(18), bytes.Peek(19)), Word(bytes.Peek(22), bytes.Peek(23))};
    return found(Kind::Png);
  }
  if (magic[0] == 71 && magic[1] == 73 && magic[2] == 70 && magic[3] == 56) {
    head.Size = PictureSize{Word(bytes.Peek(7), bytes.Peek(6)), Word(bytes.Peek(9), bytes.Peek(8))};
    return found(Kind::Gif);
  }
  if (magic[0] == platform::jpeg::kMarkerPrefix && magic[1] == platform::jpeg::kStartOfImage &&
      magic[2] == platform::jpeg::kMarkerPrefix) {
    head.Size = JpegSize(bytes);
    return found(Kind::Jpeg);
  }
  return found(Kind::Other);
}

std::optional<PictureSize> ReadPictureSize(const std::string& path, std::string* whyNot) {
  const auto fail = [whyNot](std::string reason) -> std::optional<PictureSize> {
    if (whyNot) *whyNot = std::move(reason);
    return std::nullopt;
  };
  const PictureHead head = ReadPictureHead(path);
  switch (head.FileKind) {
    case PictureHead::Kind::CannotOpen:
      return fail(std::string("cannot open it: ") + std::strerror(head.Error));
    case PictureHead::Kind::CannotExamine:
      return fail(std::string("cannot read it: ") + std::strerror(head.Error));
    case PictureHead::Kind::NotRegular:
      return fail("it is not a regular file");
    case PictureHead::Kind::Jpeg:
    case PictureHead::Kind::Png:
    case PictureHead::Kind::Gif:
      return head.Size;
    case PictureHead::Kind::CannotRead:
    case PictureHead::Kind::Other:
      break;
  }
  return fail("it is no JPEG picture");
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
