#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "album/ButtonStyles.h"
#include "album/PictureFiles.h"
#include "tests/support/TempDir.h"

using namespace swftest;

namespace {

using Bytes = std::vector<uint8_t>;

void WriteFile(const std::string& path, const Bytes& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

const Bytes kSoi = {0xFF, 0xD8};
// An application segment of length 16.
const Bytes kApp0 = {0xFF, 0xE0, 0x00, 0x10, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
// A frame header of marker `code` for 640 x 480.
Bytes Sof(uint8_t code) { return {0xFF, code, 0x00, 0x11, 8, 0x01, 0xE0, 0x02, 0x80, 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1}; }
const Bytes kHuffman = {0xFF, 0xC4, 0x00, 0x05, 0x00, 0x01, 0x02};
// A segment longer than the reader's block, before the frame header.
Bytes LongSegment() {
  Bytes segment = {0xFF, 0xE1, 0x27, 0x10};
  segment.resize(2 + 0x2710, 0xAB);
  return segment;
}

struct SizeCase {
  const char* name;
  Bytes bytes;
  std::optional<std::pair<int, int>> size;
};

class PictureSizes : public ::testing::Test {
 protected:
  std::optional<std::pair<int, int>> Size(const Bytes& bytes) {
    const std::string path = dir_.File("picture");
    WriteFile(path, bytes);
    const auto size = ReadPictureSize(path);
    if (!size) return std::nullopt;
    return std::pair<int, int>(size->Width, size->Height);
  }
  TempDir dir_;
};

TEST_F(PictureSizes, ReadFromTheFileHead) {
  Bytes png = {137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0x00, 0x01, 0x11, 0x70, 0, 0, 0, 200};
  png.resize(33, 0);
  const std::pair<int, int> vga = {640, 480};
  const SizeCase cases[] = {
      {"baseline after an application segment", Cat({kSoi, kApp0, Sof(0xC0)}), vga},
      {"extended", Cat({kSoi, Sof(0xC1)}), vga},
      {"progressive", Cat({kSoi, kApp0, Sof(0xC2)}), vga},
      {"lossless", Cat({kSoi, Sof(0xC3)}), vga},
      {"Huffman tables are skipped", Cat({kSoi, kHuffman, Sof(0xC0)}), vga},
      {"fill bytes before a marker", Cat({kSoi, {0xFF, 0xFF, 0xFF}, kApp0, {0xFF, 0xFF}, Sof(0xC0)}), vga},
      // The walk goes on just after the segment: an 0xFF at its end starts no marker.
      {"segment ending in 0xFF", Cat({kSoi, {0xFF, 0xE0, 0x00, 0x03, 0xFF, 0xC0, 0, 0x11, 8, 0, 0x10, 0, 0x20}, Sof(0xC0)}), vga},
      {"segment longer than a block", Cat({kSoi, LongSegment(), Sof(0xC2)}), vga},
      {"arithmetic coding only", Cat({kSoi, kApp0, Sof(0xC9)}), std::pair(0, 0)},
      {"no frame header", Cat({kSoi, kApp0, {0xFF, 0xD9}}), std::pair(0, 0)},
      {"segment length beyond the end", Cat({kSoi, {0xFF, 0xE0, 0xFF, 0xFF}}), std::pair(0, 0)},
      {"GIF", {'G', 'I', 'F', '8', '9', 'a', 0x2C, 0x01, 0xC8, 0x00}, std::pair(300, 200)},
      {"PNG wider than 65535 keeps the low 16 bits", png, std::pair(0x1170, 200)},
      {"text", {'h', 'e', 'l', 'l', 'o', '\n'}, std::nullopt},
      {"empty", {}, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Size(c.bytes), c.size) << c.name;
}

// Cut short anywhere, a JPEG still reads: bytes past the end count as 0.
TEST_F(PictureSizes, JpegCutShortAnywhere) {
  const Bytes full = Cat({kSoi, kApp0, kHuffman, Sof(0xC0), {0xFF, 0xD9}});
  const size_t sof = kSoi.size() + kApp0.size() + kHuffman.size();
  for (size_t length = 3; length <= full.size(); ++length) {
    const auto size = Size(Bytes(full.begin(), full.begin() + length));
    ASSERT_TRUE(size) << length;
    if (length <= sof + 1) EXPECT_EQ(*size, std::pair(0, 0)) << length;
    if (length >= sof + 9) EXPECT_EQ(*size, std::pair(640, 480)) << length;
  }
  // The height is there, the width is not.
  EXPECT_EQ(Size(Bytes(full.begin(), full.begin() + sof + 7)), std::pair(0, 480));
}

TEST_F(PictureSizes, MissingFileOrFolderHasNone) {
  EXPECT_FALSE(ReadPictureSize(dir_.File("missing.jpg")));
  EXPECT_FALSE(ReadPictureSize(dir_.Path()));
}

TEST(FindFiles, DepthFirstInNameOrderWithCaseSensitivePatterns) {
  TempDir dir;
  for (const char* name : {"pics/b.jpg", "pics/a.jpg", "pics/c.JPG", "pics/d.jpeg", "pics/sub/b.jpg", "pics/Sub2/e.jpg",
                           "pics/x.jpg", "pics/X.jpg", "pics/aa.jpg", "pics/sub/deeper/f.jpg", "pics/y.jpg"})
    WriteFile(dir.File(name), {1});
  std::vector<std::string> found = {"kept"};
  std::string folder = dir.File("pics");
  FindFiles(folder, "*", "*.jpg", found);
  const std::string p = dir.File("pics/");
  EXPECT_EQ(folder, p);
  const std::vector<std::string> expected = {"kept",          p + "a.jpg",   p + "aa.jpg",  p + "b.jpg",
                                             p + "sub/b.jpg", p + "sub/deeper/f.jpg", p + "Sub2/e.jpg",
                                             p + "X.jpg",     p + "x.jpg",   p + "y.jpg"};
  EXPECT_EQ(found, expected);

  std::vector<std::string> inSub;
  FindFiles(folder, "*/sub/", "*", inSub);
  EXPECT_EQ(inSub, std::vector<std::string>{p + "sub/b.jpg"});

  std::vector<std::string> none;
  std::string missing = dir.File("missing");
  FindFiles(missing, "*", "*", none);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(missing, dir.File("missing/"));
}

TEST(FindFiles, ButtonStylesAreNamedAfterTheirPreviousArrow) {
  TempDir dir;
  for (const char* name : {"round0.jpg", "round1.jpg", "arrow1.jpg", "arrow10.jpg", "pictavo2004.jpg", "sub/x1.png", "noext1"})
    WriteFile(dir.File(name), {1});
  EXPECT_EQ(FindButtonStyles(dir.Path()), (std::vector<std::string>{"arrow", "round", "x"}));
  EXPECT_EQ(ArrowPicturePath(dir.Path(), "round", 3), dir.File("round3.jpg"));
}

TEST(FileExists, OnlyRegularFiles) {
  TempDir dir;
  WriteFile(dir.File("a.jpg"), {});
  EXPECT_TRUE(FileExists(dir.File("a.jpg")));
  EXPECT_FALSE(FileExists(dir.Path()));
  EXPECT_FALSE(FileExists(dir.File("b.jpg")));
}

TEST(TrimAtNul, CutsAtTheFirstNul) {
  using namespace std::string_view_literals;
  EXPECT_EQ(TrimAtNul("name\0rest\0"sv), "name");
  EXPECT_EQ(TrimAtNul("\0name"sv), "");
  EXPECT_EQ(TrimAtNul("name"sv), "name");
}

}  // namespace
