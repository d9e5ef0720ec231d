#include "album/PictureFiles.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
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

void FindFiles(std::string& folder, std::string_view folderPattern, std::string_view namePattern,
               std::vector<std::string>& collection) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.c_str()), closedir);
  if (!dir) return;

  struct Entry {
    std::string name;
    bool isFolder;
  };
  std::vector<Entry> entries;
  while (const dirent* d = readdir(dir.get())) {
    std::string name = TrimAtNul(d->d_name);
    if (name == "." || name == "..") continue;
    // Links to folders are not followed, so a loop of links cannot trap the scan.
    struct stat info {};
    if (lstat((folder + name).c_str(), &info) != 0) continue;
    if (S_ISLNK(info.st_mode)) {
      if (stat((folder + name).c_str(), &info) != 0 || S_ISDIR(info.st_mode)) continue;
    }
    entries.push_back({std::move(name), S_ISDIR(info.st_mode)});
  }
  std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return NameBefore(a.name, b.name); });

  for (const Entry& entry : entries) {
    if (entry.isFolder) {
      std::string sub = folder + entry.name;
      FindFiles(sub, folderPattern, namePattern, collection);
    } else if (Matches(folder, folderPattern) && Matches(entry.name, namePattern)) {
      collection.push_back(folder + entry.name);
    }
  }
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
