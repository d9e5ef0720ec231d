#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "album/PictureCheck.h"
#include "tests/support/SwfReader.h"
#include "tests/support/TempDir.h"

using namespace swftest;

namespace {

// quadrants.jpg: its SOF0 segment ends at 177, its SOS segment at 623, then image data.
constexpr size_t kFrameHeaderEnd = 177;
constexpr size_t kScanDataAt = 623;

// What the check says of each kind of file: only what Create Album refuses is named.
TEST(PictureCheck, NamesWhyAnAlbumCannotHoldAPicture) {
  TempDir dir;
  const Bytes jpeg = ReadFileBytes(std::string(FIXTURES_DIR) + "/quadrants.jpg");
  const auto first = [&](size_t n) { return Bytes(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(n)); };
  const Bytes png = {137, 'P', 'N', 'G', 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 4, 0, 0, 0, 4};
  const struct {
    const char* name;
    Bytes bytes;
    const char* problem;
  } cases[] = {
      {"whole.jpg", jpeg, ""},
      // Image data without its end is what a player shows, and the album keeps.
      {"cut-in-data.jpg", first(kScanDataAt + 40), ""},
      {"cut-after-scan-header.jpg", first(kScanDataAt), "it is cut: it ends before its image data"},
      {"cut-after-frame-header.jpg", first(kFrameHeaderEnd + 10), "it is cut: it ends before its image data"},
      {"cut-before-frame-header.jpg", first(kFrameHeaderEnd - 20),
       "its size cannot be read: its frame header is missing or comes after its image data"},
      {"drawing.jpg", png, "it is a PNG picture, not a JPEG"},
      {"animation.jpg", {'G', 'I', 'F', '8', '9', 'a', 4, 0, 4, 0}, "it is a GIF picture, not a JPEG"},
      {"notes.jpg", {'h', 'e', 'l', 'l', 'o'}, "it is not a JPEG picture"},
      {"empty.jpg", {}, "it is not a JPEG picture"},
  };
  for (const auto& c : cases) {
    const std::string path = dir.File(c.name);
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(c.bytes.data()), c.bytes.size());
    EXPECT_EQ(PictureProblem(path), c.problem) << c.name;
  }
  EXPECT_EQ(PictureProblem(dir.File("missing.jpg")), "it cannot be found");
  std::filesystem::create_directory(dir.File("folder.jpg"));
  EXPECT_EQ(PictureProblem(dir.File("folder.jpg")), "it is not a regular file");
  // A pipe is never opened, so it never holds the check.
  ASSERT_EQ(mkfifo(dir.File("pipe.jpg").c_str(), 0644), 0);
  EXPECT_EQ(PictureProblem(dir.File("pipe.jpg")), "it is not a regular file");
}

}  // namespace
