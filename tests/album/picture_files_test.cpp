#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>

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
  Bytes segment = {0xFF, 0xE1, 0xFF, 0xFF};
  segment.resize(2 + 0xFFFF, 0xAB);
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
      {"segments longer than a block", Cat({kSoi, LongSegment(), LongSegment(), Sof(0xC2)}), vga},
      {"marker across two blocks", Cat({kSoi, {0xFF, 0xE1, 0xFF, 0xFB}, Bytes(0xFFF9, 0xAB), Sof(0xC0)}), vga},
      {"arithmetic coding only", Cat({kSoi, kApp0, Sof(0xC9)}), std::pair(0, 0)},
      {"no frame header", Cat({kSoi, kApp0, {0xFF, 0xD9}}), std::pair(0, 0)},
      {"none looked for in the image data", Cat({kSoi, kApp0, {0xFF, 0xDA, 0x00, 0x02}, Sof(0xC0)}), std::pair(0, 0)},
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
    if (length <= sof + 1) {
      EXPECT_EQ(*size, std::pair(0, 0)) << length;
    }
    if (length >= sof + 9) {
      EXPECT_EQ(*size, std::pair(640, 480)) << length;
    }
  }
  // The height is there, the width is not.
  EXPECT_EQ(Size(Bytes(full.begin(), full.begin() + sof + 7)), std::pair(0, 480));
}

TEST_F(PictureSizes, MissingFileOrFolderHasNone) {
  EXPECT_FALSE(ReadPictureSize(dir_.File("missing.jpg")));
  EXPECT_FALSE(ReadPictureSize(dir_.Path()));
}

void Put(Bytes& out, bool little, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) out.push_back(static_cast<uint8_t>(value >> 8 * (little ? i : size - 1 - i)));
}

// A TIFF block whose first IFD holds a date entry, then the orientation entry of `type`,
// `count` and `value` (a short, stored in the first two bytes of the value field).
Bytes Tiff(bool little, uint32_t value, uint32_t type = 3, uint32_t count = 1) {
  Bytes out = {static_cast<uint8_t>(little ? 'I' : 'M'), static_cast<uint8_t>(little ? 'I' : 'M')};
  Put(out, little, 42, 2);
  Put(out, little, 8, 4);
  Put(out, little, 2, 2);
  Put(out, little, 0x0132, 2);  // a date: no string
  Put(out, little, 2, 2);
  Put(out, little, 0, 4);
  Put(out, little, 0, 4);
  Put(out, little, 0x0112, 2);
  Put(out, little, type, 2);
  Put(out, little, count, 4);
  Put(out, little, value, 2);
  Put(out, little, 0, 2);
  Put(out, little, 0, 4);  // no next IFD
  return out;
}

Bytes App1(const Bytes& payload) {
  return Cat({{0xFF, 0xE1, static_cast<uint8_t>((payload.size() + 2) >> 8), static_cast<uint8_t>(payload.size() + 2)},
              payload});
}

Bytes Exif(const Bytes& tiff) { return App1(Cat({{'E', 'x', 'i', 'f', 0, 0}, tiff})); }

// The orientation read from a JPEG whose head holds `segments` before a 640 x 480 frame
// header; the size must stay the stored one.
TEST_F(PictureSizes, OrientationFromExif) {
  const auto orientation = [&](const Bytes& segments) -> int {
    const std::string path = dir_.File("camera.jpg");
    WriteFile(path, Cat({kSoi, segments, Sof(0xC0)}));
    const auto size = ReadPictureSize(path);
    if (!size) return -1;
    EXPECT_EQ((std::pair<int, int>(size->Width, size->Height)), std::pair(640, 480));
    return size->Orientation;
  };
  for (const bool little : {true, false}) {
    SCOPED_TRACE(little ? "II" : "MM");
    for (uint32_t value = 1; value <= 8; ++value) {
      EXPECT_EQ(orientation(Exif(Tiff(little, value))), static_cast<int>(value)) << value;
      EXPECT_EQ(orientation(Cat({kApp0, Exif(Tiff(little, value))})), static_cast<int>(value)) << value;
    }
    Bytes farIfd = Tiff(little, 6);
    farIfd[little ? 4 : 7] = 0xF0;
    Bytes moreEntries = Tiff(little, 6);
    moreEntries[little ? 8 : 9] = 9;
    moreEntries.resize(moreEntries.size() - 16);  // the orientation entry is cut, and no more follow
    const struct {
      const char* name;
      Bytes segments;
      int orientation;
    } cases[] = {
        {"no EXIF", kApp0, 1},
        {"value 0", Exif(Tiff(little, 0)), 1},
        {"value 9", Exif(Tiff(little, 9)), 1},
        {"a long, not a short", Exif(Tiff(little, 6, 4)), 1},
        {"two values", Exif(Tiff(little, 6, 3, 2)), 1},
        {"no orientation entry", Exif([&] {
           Bytes t = Tiff(little, 6);
           t[little ? 22 : 23] = 0x13;
           return t;
         }()), 1},
        {"IFD beyond the block", Exif(farIfd), 1},
        {"entries beyond the block", Exif(moreEntries), 1},
        {"not TIFF's 42", Exif([&] {
           Bytes t = Tiff(little, 6);
           t[little ? 2 : 3] = 43;
           return t;
         }()), 1},
        {"XMP first, then EXIF", Cat({App1({'h', 't', 't', 'p', ':', 0}), Exif(Tiff(little, 8))}), 8},
        {"the first EXIF counts", Cat({Exif(Tiff(little, 3)), Exif(Tiff(little, 6))}), 3},
        {"EXIF in the wrong segment", [&] {
           Bytes s = Exif(Tiff(little, 6));
           s[1] = 0xE2;
           return s;
         }(), 1},
    };
    for (const auto& c : cases) EXPECT_EQ(orientation(c.segments), c.orientation) << c.name;
    // Cut short anywhere before the value's end, the block gives 1; the walk goes on after it.
    const Bytes whole = Tiff(little, 6);
    for (size_t length = 0; length < whole.size() - 6; ++length)
      EXPECT_EQ(orientation(Exif(Bytes(whole.begin(), whole.begin() + length))), 1) << length;
  }
  EXPECT_EQ(orientation({0xFF, 0xE1, 0x00, 0x04, 'E', 'x'}), 1);
  EXPECT_EQ(orientation(Exif({'I', 'M', 42, 0, 8, 0, 0, 0})), 1);
}

// The read system calls the process has made so far, or nullopt where the kernel does not count them.
// A count of this process's reads from /proc/self/io: "syscr:" the calls, "rchar:" the bytes.
std::optional<uint64_t> ReadCount(const std::string& field) {
  std::ifstream io("/proc/self/io");
  std::string name;
  uint64_t value = 0;
  while (io >> name >> value) {
    if (name == field) return value;
  }
  return std::nullopt;
}

std::optional<uint64_t> ReadCalls() { return ReadCount("syscr:"); }

// A long file that starts like a JPEG and holds no marker after its first segment is read
// once, front to back in large blocks; the holes of a sparse one are not read at all. Bytes
// between segments are passed over as ever, so a frame header at the very end is found.
TEST_F(PictureSizes, LongFileIsReadInLargeBlocks) {
  constexpr uint64_t kBlock = 64 * 1024;
  const struct {
    const char* name;
    uint64_t size;
    bool sparse;  // all but the head is a hole
    uint64_t mostReads;
  } cases[] = {
      {"written", 8 << 20, false, (8 << 20) / kBlock + 4},
      {"sparse, 2 GB", uint64_t{2} << 30, true, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_.File(std::string(c.name) + ".jpg");
    WriteFile(path, Cat({kSoi, kApp0, Bytes(c.sparse ? 0 : c.size - 20, 0xAB)}));
    ASSERT_EQ(truncate(path.c_str(), static_cast<off_t>(c.size)), 0);
    const std::optional<uint64_t> before = ReadCalls();
    if (!before) GTEST_SKIP() << "the kernel does not count read calls";
    const auto size = ReadPictureSize(path);
    const uint64_t reads = *ReadCalls() - *before;
    ASSERT_TRUE(size);
    EXPECT_EQ((std::pair<int, int>(size->Width, size->Height)), std::pair(0, 0));
    EXPECT_LE(reads, c.mostReads);

    const Bytes sof = Sof(0xC0);
    const int fd = open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(pwrite(fd, sof.data(), sof.size(), static_cast<off_t>(c.size - kBlock - 1)),
              static_cast<ssize_t>(sof.size()));
    close(fd);
    const auto found = ReadPictureSize(path);
    ASSERT_TRUE(found);
    EXPECT_EQ((std::pair<int, int>(found->Width, found->Height)), std::pair(640, 480));
  }
}

// A picture's head lies in its first page: reading it costs one small read, not a block,
// however large the picture.
TEST_F(PictureSizes, HeadIsReadInOnePage) {
  const std::string path = dir_.File("large.jpg");
  WriteFile(path, Cat({kSoi, kApp0, Sof(0xC0), kHuffman, {0xFF, 0xDA, 0x00, 0x02}, Bytes(1 << 20, 0xAB), {0xFF, 0xD9}}));
  const std::optional<uint64_t> start = ReadCount("rchar:");
  if (!start) GTEST_SKIP() << "the kernel does not count bytes read";
  // Reading the count costs bytes of its own.
  const uint64_t before = *ReadCount("rchar:");
  const uint64_t counting = before - *start;
  const auto size = ReadPictureSize(path);
  const uint64_t bytes = *ReadCount("rchar:") - before - counting;
  ASSERT_TRUE(size);
  EXPECT_EQ((std::pair<int, int>(size->Width, size->Height)), std::pair(640, 480));
  EXPECT_TRUE(size->HasImageData);
  EXPECT_LE(bytes, 4096u);
}

// Opening a FIFO named like a picture must not wait for a writer that never comes.
TEST_F(PictureSizes, FifoIsRefusedAtOnce) {
  const std::string path = dir_.File("x.jpg");
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  auto size = std::async(std::launch::async, [&] { return ReadPictureSize(path); });
  if (size.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    ADD_FAILURE() << "reading a FIFO waits for a writer";
    close(open(path.c_str(), O_WRONLY | O_NONBLOCK));  // lets the reader go
  }
  EXPECT_FALSE(size.get());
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
