#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// An entry that a folder scan left out, and why ("it is not a regular file").
struct SkippedEntry {
  std::string Path;
  std::string Reason;
  bool operator==(const SkippedEntry&) const = default;
};

// Appends the paths of the files under `folder` (depth first) whose folder matches
// `folderPattern` and whose name matches `namePattern`. Patterns know only '*' (any
// run of characters); letters match their own case only. `folder` gets a trailing
// '/' in place. Each folder's entries are taken in NaturalOrder under the user's
// collation (IMG_2 before IMG_10). Only regular files and
// links to them are taken. Returns, in the same order, what the scan left out: the
// folders it cannot read, the links to folders (not followed) and, among the entries
// the patterns name, broken links, links it cannot follow and anything that is no
// regular file (pipes, sockets, devices).
std::vector<SkippedEntry> FindFiles(std::string& folder, std::string_view folderPattern, std::string_view namePattern,
                                    std::vector<std::string>& collection);

// True for a name ending in .jpg or .jpeg, letters in any case ("IMG_0001.JPG"), as
// cameras name their pictures.
bool IsJpegName(std::string_view name);

// FindFiles for the JPEG pictures under `folder`: the files whose names IsJpegName takes.
std::vector<SkippedEntry> FindPictureFiles(std::string& folder, std::vector<std::string>& collection);

// The text up to its first NUL.
std::string TrimAtNul(std::string_view text);

struct PictureSize {
  uint16_t Width = 0;
  uint16_t Height = 0;
  // The EXIF orientation 1..8: how the stored pixels are turned or mirrored to be shown
  // upright (1 as stored; 5..8 show Height x Width).
  uint8_t Orientation = 1;
  // False for a JPEG that ends (or whose image ends) after its frame header but before
  // any image data: it is cut.
  bool HasImageData = true;
};

// What one read of a file's head finds: what the file is and, for a picture, its size.
struct PictureHead {
  enum class Kind { CannotOpen, CannotExamine, NotRegular, CannotRead, Jpeg, Png, Gif, Other };
  Kind FileKind = Kind::Other;
  // The errno of CannotOpen, CannotExamine and CannotRead.
  int Error = 0;
  // Of a JPEG, PNG or GIF picture.
  PictureSize Size;
  // The first bytes, 0 past the end.
  uint8_t Magic[4] = {};
};

// Opens the file without blocking (a FIFO does not hold the call) and reads the head of a
// regular file only; a JPEG's head up to the start of its image data (see ReadPictureSize).
PictureHead ReadPictureHead(const std::string& path);

// The pixel size from the head of a PNG, GIF or JPEG file; nullopt for any other file,
// one that cannot be opened, and anything but a regular file (a FIFO does not hold the
// call). A JPEG without a SOF0..SOF3 frame header before its image data gives 0 x 0.
// A JPEG's head is read up to the start of its image data.
// A JPEG's orientation comes from the first EXIF segment before its frame header; a
// missing, malformed or out-of-range tag gives 1. Without a size, `whyNot` (when given)
// says why ("cannot open it: No such file or directory", "it is no JPEG picture").
std::optional<PictureSize> ReadPictureSize(const std::string& path, std::string* whyNot = nullptr);

// True for a regular file (a folder answers false).
bool FileExists(const std::string& path);
