#include "album/PictureFiles.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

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

// By name with letters folded, ties by bytes.
bool NameBefore(const std::string& a, const std::string& b) {
  const bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                 [](char x, char y) { return Fold(x) < Fold(y); });
  const bool greater = std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(),
                                                    [](char x, char y) { return Fold(x) < Fold(y); });
  return less || (!greater && a < b);
}

// Reads bytes of a file by offset; a byte past the end or that cannot be read is 0.
class ByteReader {
 public:
  explicit ByteReader(std::FILE* file) : file_(file) {
    if (std::fseek(file_, 0, SEEK_END) == 0) {
      const long length = std::ftell(file_);
      length_ = length > 0 ? static_cast<uint64_t>(length) : 0;
    }
  }

  uint64_t Length() const { return length_; }

  uint8_t operator[](uint64_t offset) {
    if (offset >= length_) return 0;
    if (offset < blockStart_ || offset >= blockStart_ + blockSize_) Load(offset);
    return offset < blockStart_ + blockSize_ ? block_[offset - blockStart_] : 0;
  }

 private:
  void Load(uint64_t offset) {
    blockStart_ = offset;
    blockSize_ = 0;
    if (std::fseek(file_, static_cast<long>(offset), SEEK_SET) == 0)
      blockSize_ = std::fread(block_.data(), 1, block_.size(), file_);
  }

  std::FILE* file_;
  uint64_t length_ = 0;
  std::array<uint8_t, 4096> block_{};
  uint64_t blockStart_ = 0;
  size_t blockSize_ = 0;
};

uint16_t Word(uint8_t high, uint8_t low) { return static_cast<uint16_t>(high << 8 | low); }

// Walks the JPEG markers to the first SOF0..SOF3 frame header: 0 x 0 without one.
PictureSize JpegSize(ByteReader& bytes) {
  const uint64_t length = bytes.Length();
  uint64_t o = 2;
  PictureSize size;
  bool found = false;
  do {
    bool marker;
    do {
      marker = bytes[o] == 255 && bytes[o + 1] != 255;
      ++o;
    } while (!marker && o < length);
    const uint8_t m = bytes[o];
    const uint16_t segmentLength = Word(bytes[o + 1], bytes[o + 2]);
    if (m >= 192 && m <= 195) {
      size.Height = Word(bytes[o + 4], bytes[o + 5]);
      size.Width = Word(bytes[o + 6], bytes[o + 7]);
      found = true;
    } else {
      o += segmentLength + 1u;
    }
  } while (o + 1 < length && !found);
  return size;
}

}  // namespace

namespace {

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
  ScanEntry entry{std::move(name)};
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

void Scan(std::string& folder, std::string_view folderPattern, std::string_view namePattern,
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
  std::sort(entries.begin(), entries.end(),
            [](const ScanEntry& a, const ScanEntry& b) { return NameBefore(a.name, b.name); });

  const bool folderMatches = Matches(folder, folderPattern);
  for (const ScanEntry& entry : entries) {
    const bool sought = folderMatches && Matches(entry.name, namePattern);
    if (!entry.skipReason.empty()) {
      // A folder left out may hold what is sought, whatever its name.
      if (sought || entry.isFolder) skipped.push_back({folder + entry.name, entry.skipReason});
    } else if (entry.isFolder) {
      std::string sub = folder + entry.name;
      Scan(sub, folderPattern, namePattern, collection, skipped);
    } else if (sought) {
      collection.push_back(folder + entry.name);
    }
  }
}

}  // namespace

std::vector<SkippedEntry> FindFiles(std::string& folder, std::string_view folderPattern, std::string_view namePattern,
                                    std::vector<std::string>& collection) {
  std::vector<SkippedEntry> skipped;
  Scan(folder, folderPattern, namePattern, collection, skipped);
  return skipped;
}

std::string TrimAtNul(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }

std::optional<PictureSize> ReadPictureSize(const std::string& path) {
  const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
  if (!file) return std::nullopt;
  ByteReader bytes(file.get());
  const uint8_t head[4] = {bytes[0], bytes[1], bytes[2], bytes[3]};
  if (head[0] == 137 && head[1] == 80 && head[2] == 78 && head[3] == 71)
    return PictureSize{Word(bytes[18], bytes[19]), Word(bytes[22], bytes[23])};
  if (head[0] == 71 && head[1] == 73 && head[2] == 70 && head[3] == 56)
    return PictureSize{Word(bytes[7], bytes[6]), Word(bytes[9], bytes[8])};
  if (head[0] == 255 && head[1] == 216 && head[2] == 255) return JpegSize(bytes);
  return std::nullopt;
}

bool FileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}
