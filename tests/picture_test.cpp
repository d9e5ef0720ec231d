#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <thread>

#include "swf/core/CharacterIds.h"
#include "swf/movie/Movie.h"
#include "swf/shapes/DefineBitsJpeg2Tag.h"
#include "swf/shapes/JpegValidation.h"
#include "swf/shapes/OvalShape.h"
#include "swf/shapes/PictureShape.h"
#include "swf/shapes/RectangleShape.h"
#include "tests/support/BufferBytes.h"
#include "tests/support/MovieFixture.h"
#include "tests/support/TagNames.h"

using namespace swf;

namespace {

const std::string kQuadrants = std::string(FIXTURES_DIR) + "/quadrants.jpg";

class Pictures : public swftest::MovieFixture {
 protected:
  void SetUp() override {
    MovieFixture::SetUp();
    ASSERT_TRUE(ReadJpegFile(kQuadrants, jpeg_).ok());
  }

  JpegBytes jpeg_;
};

TEST_F(Pictures, BitmapTagWrapsTheFileUnchanged) {
  const std::vector<uint8_t> bytes(1000, 0x5A);
  auto data = std::make_shared<const platform::FileBytes>(bytes);
  const auto tag = swftest::Written(DefineBitsJpeg2Tag(data));
  EXPECT_EQ(swftest::NameOf(tag), "DefineBitsJPEG2");
  EXPECT_TRUE(tag.longHeader);
  ASSERT_EQ(tag.body.size(), 1008u);
  EXPECT_EQ(swftest::Hex(std::span(tag.body).first(6)), "01 00 FF D9 FF D8");
  EXPECT_EQ(std::vector<uint8_t>(tag.body.begin() + 6, tag.body.end() - 2), bytes);
  EXPECT_EQ(swftest::Hex(std::span(tag.body).last(2)), "FF D9");

  SwfBuffer buffer;
  DefineBitsJpeg2Tag(data).Write(buffer);
  EXPECT_EQ(swftest::Hex(buffer.Bytes().first(6)), "7F 05 F0 03 00 00");
  EXPECT_EQ(buffer.Length(), 14u);  // the file's bytes stay outside the buffer
}

TEST_F(Pictures, PictureIsAStretchedClippedBitmapWithoutOutline) {
  std::unique_ptr<PictureShape> picture;
  ASSERT_TRUE(PictureShape::Make(5400, 3800, 5500, 3900, 20, 20, jpeg_, picture).ok());
  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(*picture).ok());
  ASSERT_TRUE(movie_.GetFrame(1)->AddObject(*picture).ok());
  const auto file = WriteAndRead();

  EXPECT_EQ(swftest::TagNames(file),
            (swftest::TagNameList{"DefineBitsJPEG2", "DefineShape3", "PlaceObject2", "ShowFrame", "PlaceObject2",
                                  "ShowFrame"}));
  const auto bitmap = swftest::DecodeDefineBitsJpeg2(file.tags[0]);
  const auto shape = swftest::DecodeDefineShape3(file.tags[1]);
  EXPECT_LT(bitmap.id, shape.id);
  EXPECT_EQ(bitmap.imageData.size(), jpeg_->size() + 6);
  const swftest::Bytes fixture = swftest::ReadFileBytes(kQuadrants);
  EXPECT_TRUE(std::equal(fixture.begin(), fixture.end(), bitmap.imageData.begin() + 4));

  ASSERT_EQ(shape.fills.size(), 2u);
  EXPECT_EQ(shape.fills[0].type, 0x41);
  EXPECT_EQ(shape.fills[0].bitmapId, 0xFFFF);
  EXPECT_EQ(shape.fills[0].matrix.scaleX, 0xA0000);
  EXPECT_EQ(shape.fills[1].type, 0x41);
  EXPECT_EQ(shape.fills[1].bitmapId, bitmap.id);
  EXPECT_EQ(shape.fills[1].matrix.scaleX, 330956);
  EXPECT_EQ(shape.fills[1].matrix.scaleY, 330956);
  EXPECT_EQ(shape.fills[1].matrix.translateX, 5400);
  EXPECT_EQ(shape.fills[1].matrix.translateY, 3800);
  EXPECT_TRUE(shape.lines.empty());
  EXPECT_EQ(shape.records[0].fill1, 2u);
  EXPECT_EQ(shape.records[1].dx, 101);
}

TEST_F(Pictures, IdsFollowTheOrderObjectsWereMade) {
  for (int i = 0; i < 4; ++i) NextCharacterId();
  std::unique_ptr<PictureShape> picture;
  ASSERT_TRUE(PictureShape::Make(0, 0, 10, 10, 1, 1, jpeg_, picture).ok());
  RectangleShape other(0, 0, 10, 10);
  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(other).ok());
  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(*picture).ok());
  const auto file = WriteAndRead();
  EXPECT_EQ(swftest::DecodeDefineShape3(file.tags[0]).id, 6);
  EXPECT_EQ(swftest::DecodeDefineBitsJpeg2(file.tags[2]).id, 5);
  EXPECT_EQ(swftest::DecodeDefineShape3(file.tags[3]).id, 7);
}

TEST_F(Pictures, BitmapFillOfACircleKeepsItsOutline) {
  CircleShape circle(100, 100, 50);
  ASSERT_TRUE(circle.SetBitmapFill(32, 24, jpeg_).ok());
  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(circle).ok());
  const auto file = WriteAndRead();
  EXPECT_EQ(swftest::TagNames(file),
            (swftest::TagNameList{"DefineBitsJPEG2", "DefineShape3", "PlaceObject2", "ShowFrame"}));
  const auto shape = swftest::DecodeDefineShape3(file.tags[1]);
  EXPECT_EQ(shape.lines.size(), 1u);
  EXPECT_EQ(shape.fills[1].matrix.scaleX, 101 * 65536 / 32);
  EXPECT_EQ(shape.records[1].kind, swftest::ShapeRecord::kCurved);
}

TEST_F(Pictures, RedefinedPictureEmbedsTheBitmapAgain) {
  std::unique_ptr<PictureShape> picture;
  ASSERT_TRUE(PictureShape::Make(0, 0, 100, 100, 32, 24, jpeg_, picture).ok());
  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(*picture).ok());
  ASSERT_TRUE(picture->SetLineWidth(40).ok());
  ASSERT_TRUE(movie_.GetFrame(1)->AddObject(*picture).ok());
  const auto file = WriteAndRead();
  EXPECT_EQ(swftest::TagNames(file),
            (swftest::TagNameList{"DefineBitsJPEG2", "DefineShape3", "PlaceObject2", "ShowFrame", "DefineBitsJPEG2",
                                  "DefineShape3", "PlaceObject2", "ShowFrame"}));
  const auto bitmap = swftest::DecodeDefineBitsJpeg2(file.tags[4]);
  const auto shape = swftest::DecodeDefineShape3(file.tags[5]);
  EXPECT_LT(bitmap.id, shape.id);
  EXPECT_EQ(shape.fills[1].bitmapId, bitmap.id);
  EXPECT_EQ(shape.lines[0].width, 40);
}

TEST_F(Pictures, BadInputIsRefusedAndChangesNothing) {
  JpegBytes none;
  const Status missing = ReadJpegFile(dir_.File("missing.jpg"), none);
  EXPECT_FALSE(missing.ok());
  EXPECT_NE(missing.Message().find("missing.jpg"), std::string::npos);
  EXPECT_EQ(none, nullptr);
  EXPECT_FALSE(ReadJpegFile(dir_.Path(), none).ok());  // a folder

  std::unique_ptr<PictureShape> picture;
  EXPECT_FALSE(PictureShape::Make(0, 0, 10, 10, 0, 20, jpeg_, picture).ok());
  EXPECT_FALSE(PictureShape::Make(0, 0, 10, 10, 20, -1, jpeg_, picture).ok());
  EXPECT_EQ(picture, nullptr);

  RectangleShape rect(0, 0, 10, 10);
  EXPECT_FALSE(rect.SetBitmapFill(0, 0, jpeg_).ok());
  ASSERT_TRUE(movie_.GetFrame(1)->AddObject(rect).ok());
  const auto kept = swftest::DecodeDefineShape3(swftest::Written(*movie_.GetFrame(1)->Tags().at(0)));
  EXPECT_EQ(kept.fills.at(0).type, 0);  // still the solid fill

  // A picture stretched past the matrix fields is refused when it is added.
  ASSERT_TRUE(rect.SetBitmapFill(1, 1, jpeg_).ok());
  RectangleShape wide(0, 0, 1 << 16, 10);
  ASSERT_TRUE(wide.SetBitmapFill(1, 1, jpeg_).ok());
  EXPECT_FALSE(movie_.GetFrame(0)->AddObject(wide).ok());
  EXPECT_TRUE(movie_.GetFrame(0)->Tags().empty());
}

// A JPEG file of about `size` bytes: the fixture with comment segments of `fill`
// after its start-of-image marker.
swftest::Bytes JpegOfSize(size_t size, uint8_t fill) {
  const swftest::Bytes fixture = swftest::ReadFileBytes(kQuadrants);
  swftest::Bytes jpeg(fixture.begin(), fixture.begin() + 2);
  while (jpeg.size() + fixture.size() < size) {
    const size_t length = std::min<size_t>(size - jpeg.size() - fixture.size() + 2, 0xFFFF);
    jpeg.insert(jpeg.end(), {0xFF, 0xFE, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)});
    jpeg.insert(jpeg.end(), std::max<size_t>(length, 2) - 2, fill);
  }
  jpeg.insert(jpeg.end(), fixture.begin() + 2, fixture.end());
  return jpeg;
}

void WriteFile(const std::string& path, const swftest::Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// The bytes of a movie that shows each picture on a frame of its own, written to
// `path` by the calling thread.
swftest::Bytes MovieOf(const std::vector<JpegBytes>& jpegs, const std::string& path) {
  ResetCharacterIds();
  Movie movie;
  std::vector<std::unique_ptr<PictureShape>> pictures(jpegs.size());
  for (size_t i = 0; i < jpegs.size(); ++i) {
    if (!PictureShape::Make(0, 0, 100, 100, 16, 16, jpegs[i], pictures[i]).ok() ||
        !movie.GetFrame(static_cast<int32_t>(i))->AddObject(*pictures[i]).ok()) {
      return {};
    }
  }
  if (!movie.Write(path).ok()) return {};
  return swftest::ReadFileBytes(path);
}

JpegBytes MadeFrom(const std::string& path) {
  JpegBytes jpeg;
  return ReadJpegFile(path, jpeg).ok() ? jpeg : nullptr;
}

// A test run in a forked child, which reports by its exit status.
std::string ChildOutcome(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child) return "lost";
  if (WIFSIGNALED(status)) return std::string("killed by ") + strsignal(WTERMSIG(status));
  return WEXITSTATUS(status) == 0 ? "" : "failed at step " + std::to_string(WEXITSTATUS(status));
}

// A picture embeds its file as it was when the picture was made, even if the file
// is rewritten, replaced or removed before the movie is written: a file that can be
// leased is read at the write, unless it was opened for writing meanwhile, and one
// that cannot (here: open for writing elsewhere) is copied at once.
TEST_F(Pictures, APictureKeepsTheBytesItWasMadeFrom) {
  const std::string path = dir_.File("picture.jpg");
  const auto rewrite = [&] { WriteFile(path, JpegOfSize(std::filesystem::file_size(path), 'b')); };
  const auto replace = [&] {
    WriteFile(path + ".new", JpegOfSize(std::filesystem::file_size(path), 'b'));
    std::filesystem::rename(path + ".new", path);
  };
  const auto remove = [&] { std::filesystem::remove(path); };
  const struct {
    const char* name;
    std::function<void()> change;  // null: the file stays as it was
    bool written;                  // opened for writing, which ends a lease
  } changes[] = {{"unchanged", nullptr, false},
                 {"rewritten", rewrite, true},
                 {"replaced", replace, false},
                 {"removed", remove, false}};
  for (size_t size : {size_t{2000}, size_t{300000}}) {
    for (bool leasable : {true, false}) {
      for (const auto& change : changes) {
        SCOPED_TRACE(std::to_string(size) + (leasable ? " leasable " : " not leasable ") + change.name);
        const swftest::Bytes original = JpegOfSize(size, 'a');
        WriteFile(path, original);
        JpegBytes jpeg;
        {
          // A writer keeps the kernel from leasing the file.
          std::ofstream writer;
          if (!leasable) writer.open(path, std::ios::binary | std::ios::app);
          ASSERT_TRUE(ReadJpegFile(path, jpeg).ok());
        }
        std::unique_ptr<PictureShape> picture;
        ASSERT_TRUE(PictureShape::Make(0, 0, 100, 100, 16, 16, jpeg, picture).ok());
        // Only a file written meanwhile, or one that could not be leased, is copied.
        if (change.change) change.change();
        EXPECT_EQ(jpeg->Kept()->Stored().Fd >= 0, !leasable || change.written);
        jpeg.reset();
        ASSERT_TRUE(movie_.GetFrame(0)->AddObject(*picture).ok());
        picture.reset();

        const auto file = WriteAndRead();
        swftest::Bytes expected = {0xFF, 0xD9, 0xFF, 0xD8};
        expected.insert(expected.end(), original.begin(), original.end());
        expected.insert(expected.end(), {0xFF, 0xD9});
        EXPECT_TRUE(swftest::DecodeDefineBitsJpeg2(file.tags.at(0)).imageData == expected);
      }
    }
  }
}

// One file made into pictures again and again while it is unchanged is kept once;
// changed, it is kept anew, and each picture shows its own bytes.
TEST_F(Pictures, PicturesOfOneUnchangedFileShareItsKeeping) {
  const std::string path = dir_.File("arrow.jpg"), moved = dir_.File("moved.jpg");
  WriteFile(path, JpegOfSize(3000, 'a'));
  const JpegBytes first = MadeFrom(path), second = MadeFrom(path);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->Kept(), second->Kept());
  std::filesystem::copy_file(path, moved);
  EXPECT_NE(MadeFrom(moved)->Kept(), first->Kept());  // another file of the same bytes

  WriteFile(path, JpegOfSize(3000, 'b'));
  const JpegBytes changed = MadeFrom(path);
  ASSERT_TRUE(changed);
  EXPECT_NE(changed->Kept(), first->Kept());
  // Another file put in its place, not the one kept under that name.
  std::filesystem::rename(moved, path);
  EXPECT_NE(MadeFrom(path)->Kept(), changed->Kept());
  const swftest::Bytes movie = MovieOf({first, changed, second}, MoviePath());
  const auto read = swftest::ParseSwf(movie);
  std::vector<swftest::Bytes> pictures;
  for (const auto& tag : read.tags) {
    if (swftest::NameOf(tag) == "DefineBitsJPEG2") pictures.push_back(swftest::DecodeDefineBitsJpeg2(tag).imageData);
  }
  ASSERT_EQ(pictures.size(), 3u);  // each picture defines its bitmap, as always
  EXPECT_TRUE(pictures[0] == pictures[2]);
  EXPECT_FALSE(pictures[0] == pictures[1]);
}

// Past a quarter of the process's descriptors pictures are copied rather than held
// open, so that an album of many pictures never runs out of them, even when the
// limit is lowered after the first pictures were made; run in a forked child, since
// the limit holds for the whole process.
TEST_F(Pictures, ManyPicturesLeaveTheProcessItsFileDescriptors) {
  constexpr int kPictures = 200;
  std::vector<std::string> paths;
  for (int i = 0; i < kPictures; ++i) {
    paths.push_back(dir_.File("p" + std::to_string(i) + ".jpg"));
    WriteFile(paths.back(), JpegOfSize(2000 + i, 'a'));
  }
  for (size_t madeBefore : {size_t{0}, size_t{12}}) {
    SCOPED_TRACE(std::to_string(madeBefore) + " pictures made before the limit was lowered");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::vector<JpegBytes> jpegs;
      const rlimit limit{64, 64};
      for (const std::string& path : paths) {
        if (jpegs.size() == madeBefore && setrlimit(RLIMIT_NOFILE, &limit) != 0) _exit(1);
        jpegs.push_back(MadeFrom(path));
        if (!jpegs.back()) _exit(2);
      }
      int open = 0;
      for (int fd = 0; fd < 64; ++fd) open += fcntl(fd, F_GETFD) != -1;
      if (open > 64 / 4 + 16) _exit(3);
      const swftest::Bytes movie = MovieOf(jpegs, MoviePath());
      if (movie.empty()) _exit(4);
      int found = 0;
      for (const auto& tag : swftest::ParseSwf(movie).tags) {
        if (swftest::NameOf(tag) != "DefineBitsJPEG2") continue;
        const auto image = swftest::DecodeDefineBitsJpeg2(tag).imageData;
        const swftest::Bytes file = swftest::ReadFileBytes(paths.at(static_cast<size_t>(found)));
        if (image.size() != file.size() + 6 || !std::equal(file.begin(), file.end(), image.begin() + 4)) _exit(5);
        ++found;
      }
      _exit(found == kPictures ? 0 : 6);
    }
    EXPECT_EQ(ChildOutcome(child), "");
  }
}

// Small JPEG files built segment by segment: 8 x 8 grey pictures of one component, whose
// image data is a few bits of the one-code tables below.
swftest::Bytes Segment(uint8_t marker, std::initializer_list<uint8_t> body) {
  const size_t length = body.size() + 2;
  swftest::Bytes segment = {0xFF, marker, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)};
  segment.insert(segment.end(), body);
  return segment;
}

swftest::Bytes Cat(std::initializer_list<swftest::Bytes> parts) {
  swftest::Bytes out;
  for (const swftest::Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

const swftest::Bytes kSoi = {0xFF, 0xD8};
const swftest::Bytes kEoi = {0xFF, 0xD9};
swftest::Bytes Quantisation() {
  swftest::Bytes dqt = Segment(0xDB, {0});
  dqt.insert(dqt.end(), 64, 1);
  dqt[3] += 64;
  return dqt;
}
swftest::Bytes Frame(uint8_t marker, uint8_t height = 8, uint8_t width = 8) {
  return Segment(marker, {8, 0, height, 0, width, 1, 1, 0x11, 0});
}
// A table of class 0 (DC) or 1 (AC) with one code of one bit, for the value 0.
swftest::Bytes Huffman(uint8_t tableClass) {
  return Segment(0xC4, {static_cast<uint8_t>(tableClass << 4), 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
}
swftest::Bytes Scan(uint8_t component, uint8_t spectralStart, uint8_t spectralEnd) {
  return Segment(0xDA, {1, component, 0x00, spectralStart, spectralEnd, 0});
}
const swftest::Bytes kBaselineData = {0x3F};  // DC difference 0, end of block
const swftest::Bytes kHalfData = {0x7F};      // a progressive scan's one code
// A progressive picture: its DC scan, then the AC table and the AC scan.
const swftest::Bytes kProgressiveHead = Cat({kSoi, Quantisation(), Frame(0xC2), Huffman(0), Scan(1, 0, 0), kHalfData});
const swftest::Bytes kProgressiveTail = Cat({Scan(1, 1, 63), kHalfData, kEoi});
const swftest::Bytes kBaselineHead = Cat({kSoi, Quantisation(), Frame(0xC0), Huffman(0), Huffman(1), Scan(1, 0, 63)});

TEST(JpegCheck, KeepsEveryKindOfPictureAndRefusesWhatIsNoneWithItsReason) {
  const swftest::Bytes real = swftest::ReadFileBytes(kQuadrants);
  constexpr size_t kFrameHeaderAt = 158;  // the file's SOF0 marker
  const auto cut = [&](size_t n) { return swftest::Bytes(real.begin(), real.begin() + n); };
  swftest::Bytes sosFirst = cut(kFrameHeaderAt);
  for (uint8_t b : {0xFF, 0xDA, 0x00, 0x02}) sosFirst.push_back(b);
  swftest::Bytes badComponents = real;
  badComponents[kFrameHeaderAt + 9] = 2;  // component count 2 in a header sized for 3
  const swftest::Bytes baseline = Cat({kBaselineHead, kBaselineData, kEoi});
  const swftest::Bytes acTable = Huffman(1);
  const swftest::Bytes motionJpegMark = Segment(0xE0, {'A', 'V', 'I', '1', 0, 0, 0, 0, 0, 0, 0, 0});
  const swftest::Bytes restartInterval = Segment(0xDD, {0, 1});
  swftest::Bytes shortTable = Huffman(1);
  shortTable[5] = 2;  // two codes of one bit, but one value
  const struct {
    const char* name;
    swftest::Bytes bytes;
    const char* reason;  // found in the message; none for a file that is kept
  } cases[] = {
      {"real", real, nullptr},
      {"baseline", baseline, nullptr},
      {"without its end-of-image marker", Cat({kBaselineHead, kBaselineData}), nullptr},
      {"progressive, a table between its scans", Cat({kProgressiveHead, acTable, kProgressiveTail}), nullptr},
      {"fill bytes before markers", Cat({kSoi, {0xFF, 0xFF}, Quantisation(), Frame(0xC2), {0xFF}, Huffman(0),
                                         Huffman(1), Scan(1, 0, 0), kHalfData, {0xFF}, kProgressiveTail}),
       nullptr},
      {"restart markers", Cat({kSoi, Quantisation(), Frame(0xC0, 8, 16), Huffman(0), Huffman(1), restartInterval,
                               Scan(1, 0, 63), {0x3F, 0xFF, 0xD0, 0x3F}, kEoi}),
       nullptr},
      {"fill bytes inside the image data and before its end",
       Cat({kBaselineHead, {0x3F, 0xFF, 0xFF, 0x00, 0xFF, 0xFF, 0xFF}, kEoi}), nullptr},
      {"Motion-JPEG frame on the standard Huffman tables",
       Cat({kSoi, motionJpegMark, Quantisation(), Frame(0xC0), Scan(1, 0, 63), {0x2B}, kEoi}), nullptr},
      {"arithmetic coding needs no Huffman tables",
       Cat({kSoi, Quantisation(), Frame(0xC9), Scan(1, 0, 63), {0x12, 0x34}, kEoi}), nullptr},
      {"lossless needs no quantisation and no AC tables",
       Cat({kSoi, Frame(0xC3), Huffman(0), Segment(0xDA, {1, 1, 0x00, 1, 0, 0}), kHalfData, kEoi}), nullptr},
      {"data after the end of the image", Cat({baseline, baseline, {0, 1, 2}}), nullptr},
      {"empty", {}, "does not start with the start-of-image marker"},
      {"png", {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 0x0D}, "does not start with"},
      {"text", {'h', 'e', 'l', 'l', 'o'}, "does not start with"},
      {"start only", {0xFF, 0xD8}, "it ends before its frame header"},
      {"cut inside the frame header", cut(kFrameHeaderAt + 10), "it ends before its frame header"},
      {"scan before the frame header", sosFirst, "it has no frame header before its image data"},
      {"damaged frame header", badComponents, "its frame header is damaged"},
      {"bytes between segments before the frame header", Cat({kSoi, {0}, Quantisation(), Frame(0xC0)}),
       "a segment before its frame header is damaged"},
      {"tables in an image of their own", Cat({kSoi, Quantisation(), Huffman(0), kEoi, baseline}),
       "it ends before its frame header"},
      {"header only, 30000 x 30000", Cat({kSoi, Quantisation(), Segment(0xC0, {8, 0x75, 0x30, 0x75, 0x30, 1, 1, 0x11, 0}),
                                          Huffman(0), Huffman(1), kEoi}),
       "it ends before its image data"},
      {"cut after the scan header", kBaselineHead, "it ends before its image data"},
      {"cut in a marker in the image data", Cat({kBaselineHead, {0x3F, 0xFF}}), "it ends inside its image data"},
      {"cut inside a table between scans", Cat({kProgressiveHead, swftest::Bytes(acTable.begin(), acTable.end() - 1)}),
       "it ends inside its image data"},
      {"cut after a table between scans", Cat({kProgressiveHead, acTable}), "it ends inside its image data"},
      {"bytes between segments after the frame header", Cat({kSoi, Quantisation(), Frame(0xC0), {0}, Huffman(0)}),
       "a segment after its frame header is damaged"},
      {"no Huffman tables without the Motion-JPEG mark",
       Cat({kSoi, Quantisation(), Frame(0xC0), Scan(1, 0, 63), {0x2B}, kEoi}), "a Huffman table it does not define"},
      {"progressive AC scan without an AC table", Cat({kProgressiveHead, kProgressiveTail}),
       "a Huffman table it does not define"},
      {"no quantisation table", Cat({kSoi, Frame(0xC0), Huffman(0), Huffman(1), Scan(1, 0, 63), kBaselineData, kEoi}),
       "a quantisation table it does not define"},
      {"scan of a component the frame lacks",
       Cat({kSoi, Quantisation(), Frame(0xC0), Huffman(0), Huffman(1), Scan(2, 0, 63), kBaselineData, kEoi}),
       "its scan header is damaged"},
      {"Huffman table shorter than its counts",
       Cat({kSoi, Quantisation(), Frame(0xC0), Huffman(0), shortTable, Scan(1, 0, 63), kBaselineData, kEoi}),
       "a Huffman table segment is damaged"},
  };
  for (const auto& c : cases) {
    const Status status = CheckJpeg(c.bytes);
    EXPECT_EQ(status.ok(), c.reason == nullptr) << c.name << ": " << status.Message();
    if (c.reason) {
      EXPECT_NE(status.Message().find(c.reason), std::string::npos) << c.name << ": " << status.Message();
    }
  }
}

// A real file cut after every byte: what it lacks is told, and only image data running to the
// end, with no marker cut in half, is kept (it lacks only the end-of-image marker).
TEST(JpegCheck, FileCutAnywhereIsRefusedUnlessOnlyTheEndMarkerIsMissing) {
  const swftest::Bytes real = swftest::ReadFileBytes(kQuadrants);
  constexpr size_t kFrameHeaderEnd = 177;  // after the SOF0 segment
  constexpr size_t kScanDataAt = 623;      // after the SOS segment, whose data holds FF 00 pairs
  for (size_t n = 2; n <= real.size(); ++n) {
    const Status status = CheckJpeg(std::span(real).first(n));
    const char* reason = n < kFrameHeaderEnd ? "it ends before its frame header"
                         : n <= kScanDataAt  ? "it ends before its image data"
                         : real[n - 1] == 0xFF ? "it ends inside its image data"
                                               : nullptr;
    EXPECT_EQ(status.ok(), reason == nullptr) << n << ": " << status.Message();
    if (reason) {
      EXPECT_NE(status.Message().find(reason), std::string::npos) << n << ": " << status.Message();
    }
  }
}

// A picture is read a window at a time: markers, segments, FF 00 pairs, restart markers
// and fill bytes lying across the windows' edges are read as where they lie whole. The
// table between the two scans starts at every offset near the first few multiples of
// 64 KiB, after image data of plain bytes, of FF 00 pairs, of restart markers or of
// fill; cut right after that table the picture is refused.
TEST(JpegCheck, PictureLargerThanAWindowIsReadAcrossItsEdges) {
  const swftest::Bytes acTable = Huffman(1);
  const std::array<uint8_t, 2> pairs[] = {{0x3F, 0x3F}, {0xFF, 0x00}, {0xFF, 0xD0}, {0xFF, 0xFF}};
  for (size_t edge = 1 << 16; edge <= 1 << 18; edge <<= 1) {
    for (size_t tableAt = edge - acTable.size() - 3; tableAt <= edge + 3; ++tableAt) {
      for (const std::array<uint8_t, 2>& pair : pairs) {
        swftest::Bytes head = kProgressiveHead;
        const size_t dataSize = tableAt - head.size();
        if (dataSize % 2) head.push_back(0x3F);  // no FF before the pairs
        while (head.size() < tableAt) head.insert(head.end(), pair.begin(), pair.end());
        SCOPED_TRACE("table at " + std::to_string(tableAt) + ", pairs of " + std::to_string(pair[0]) + " " +
                     std::to_string(pair[1]));
        const Status kept = CheckJpeg(Cat({head, acTable, kProgressiveTail}));
        EXPECT_TRUE(kept.ok()) << kept.Message();
        const Status cut = CheckJpeg(Cat({head, acTable}));
        EXPECT_NE(cut.Message().find("it ends inside its image data"), std::string::npos) << cut.Message();
      }
    }
  }
}

// Image data is passed over many bytes at a time: what lies at any offset among plain
// bytes is told apart. FF 00, a restart marker and fill before either are data, so a
// last byte FF after them is half a marker; a marker ends the data.
TEST(JpegCheck, ImageDataIsToldApartFromAMarkerAtEveryOffset) {
  const swftest::Bytes acTable = Huffman(1);
  constexpr const char* kCutInHalf = "it ends inside its image data";
  const struct {
    const char* name;
    swftest::Bytes piece;
    const char* reason;         // of the picture whose image data holds the piece; none when kept
    const char* reasonWhenCut;  // of the same data ending in FF instead of the rest of the picture
  } pieces[] = {
      {"FF 00", {0xFF, 0x00}, nullptr, kCutInHalf},
      {"a restart marker", {0xFF, 0xD7}, nullptr, kCutInHalf},
      {"fill before FF 00", {0xFF, 0xFF, 0xFF, 0x00}, nullptr, kCutInHalf},
      {"fill before a restart marker", {0xFF, 0xFF, 0xD0}, nullptr, kCutInHalf},
      {"the end of the image after fill", {0xFF, 0xFF, 0xD9}, nullptr, nullptr},
      {"a marker without a length", {0xFF, 0x01}, "a segment after its frame header is damaged",
       "a segment after its frame header is damaged"},
  };
  const auto expect = [](const Status& status, const char* reason) {
    EXPECT_EQ(status.ok(), reason == nullptr) << status.Message();
    if (reason) {
      EXPECT_NE(status.Message().find(reason), std::string::npos) << status.Message();
    }
  };
  for (const auto& p : pieces) {
    for (size_t at = 0; at < 300; ++at) {
      SCOPED_TRACE(std::string(p.name) + " at " + std::to_string(at));
      swftest::Bytes data(at, 0x3F);
      data.insert(data.end(), p.piece.begin(), p.piece.end());
      data.insert(data.end(), 300 - at, 0x3F);
      expect(CheckJpeg(Cat({kProgressiveHead, data, acTable, kProgressiveTail})), p.reason);
      expect(CheckJpeg(Cat({kProgressiveHead, data, {0xFF}})), p.reasonWhenCut);
    }
  }
}

// Bytes that cannot be read are refused with the read's reason, not as a damaged picture.
TEST(JpegCheck, AReadThatFailsGivesItsReason) {
  class Failing final : public platform::ByteSource {
   public:
    explicit Failing(swftest::Bytes bytes, uint64_t from) : bytes_(std::move(bytes)), from_(from) {}
    uint64_t Size() const override { return bytes_.size(); }
    Status Read(uint64_t offset, std::span<uint8_t> into) override {
      if (offset + into.size() > from_) return Status::UnreadableFile("cannot read 'p.jpg': Input/output error");
      return platform::MemorySource(bytes_).Read(offset, into);
    }

   private:
    swftest::Bytes bytes_;
    uint64_t from_;
  };
  swftest::Bytes large = kBaselineHead;
  large.resize(large.size() + 300000, 0x3F);
  large.insert(large.end(), kEoi.begin(), kEoi.end());
  for (uint64_t from : {uint64_t{0}, uint64_t{1000}, uint64_t{200000}, uint64_t{large.size() - 1}}) {
    Failing source(large, from);
    const Status status = CheckJpeg(source);
    EXPECT_EQ(status.Kind(), ErrorKind::UnreadableFile) << from;
    EXPECT_EQ(status.Message(), "cannot read 'p.jpg': Input/output error") << from;
  }
}

TEST_F(Pictures, FileThatIsNoJpegIsRefusedWithItsName) {
  const std::string path = dir_.File("empty.jpg");
  std::fclose(std::fopen(path.c_str(), "wb"));
  JpegBytes empty;
  const Status status = ReadJpegFile(path, empty);
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.Message().find(path), std::string::npos) << status.Message();
  EXPECT_NE(status.Message().find("start-of-image"), std::string::npos) << status.Message();
}

// After a fork parent and child share the store's file: each makes and drops
// pictures of its own, and neither spoils the pictures of the other, those made
// before the fork included.
TEST_F(Pictures, AForkedChildAndItsParentKeepEachOthersPictures) {
  const std::string ofBoth[] = {dir_.File("parent's.jpg"), dir_.File("child's.jpg")};
  const std::string ofParent = dir_.File("parent.jpg"), ofChild = dir_.File("child.jpg");
  WriteFile(ofBoth[0], JpegOfSize(300000, 'a'));
  WriteFile(ofBoth[1], JpegOfSize(310000, 'b'));
  WriteFile(ofParent, JpegOfSize(200000, 'p'));
  WriteFile(ofChild, JpegOfSize(250000, 'c'));
  // Each side keeps one of the pictures made before the fork and drops the other.
  JpegBytes parents = MadeFrom(ofBoth[0]), childs = MadeFrom(ofBoth[1]);
  ASSERT_TRUE(parents && childs);
  const swftest::Bytes expectedOfParent = MovieOf({parents, MadeFrom(ofParent)}, dir_.File("expected.swf"));
  const swftest::Bytes expectedOfChild = MovieOf({childs, MadeFrom(ofChild)}, dir_.File("expected.swf"));
  ASSERT_FALSE(expectedOfParent.empty() || expectedOfChild.empty());

  // Turns taken through two pipes: the parent makes its picture and drops the
  // child's, then the child makes its picture and drops the parent's, then each
  // writes its movie.
  int toChild[2], toParent[2];
  ASSERT_EQ(pipe(toChild), 0);
  ASSERT_EQ(pipe(toParent), 0);
  const auto pass = [](int fd) { return write(fd, "x", 1) == 1; };
  const auto await = [](int fd) {
    char c;
    return read(fd, &c, 1) == 1;
  };
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    JpegBytes own;
    int failed = 0;
    if (!await(toChild[0])) {
      failed = 1;
    } else if (!(own = MadeFrom(ofChild))) {
      failed = 2;
    } else if (parents.reset(), !pass(toParent[1])) {
      failed = 3;
    } else if (MovieOf({childs, own}, dir_.File("child.swf")) != expectedOfChild) {
      failed = 4;
    }
    _exit(failed);
  }
  JpegBytes own = MadeFrom(ofParent);
  ASSERT_TRUE(own);
  childs.reset();
  ASSERT_TRUE(pass(toChild[1]));
  ASSERT_TRUE(await(toParent[0]));
  EXPECT_TRUE(MovieOf({parents, own}, dir_.File("parent.swf")) == expectedOfParent);
  EXPECT_EQ(ChildOutcome(child), "");
  for (int fd : {toChild[0], toChild[1], toParent[0], toParent[1]}) close(fd);
}

// Room given back between pictures still alive is handed out again, and the
// store's file ends where its last live picture ends.
TEST_F(Pictures, TheStoreFillsRoomGivenBackBetweenLivePictures) {
  const std::string paths[] = {dir_.File("first.jpg"), dir_.File("middle.jpg"), dir_.File("last.jpg")};
  const swftest::Bytes before = JpegOfSize(300000, 'a'), after = JpegOfSize(300000, 'b');
  for (const std::string& path : paths) WriteFile(path, before);
  // Files open for writing elsewhere cannot be leased: they are copied.
  std::ofstream writers[3];
  for (int i = 0; i < 3; ++i) writers[i].open(paths[i], std::ios::binary | std::ios::app);
  JpegBytes first = MadeFrom(paths[0]), middle = MadeFrom(paths[1]), last = MadeFrom(paths[2]);
  ASSERT_TRUE(first && first->Kept()->Stored().Fd >= 0 && middle && middle->Kept()->Stored().Fd >= 0 && last &&
              last->Kept()->Stored().Fd >= 0);
  const auto storeSize = [&first] {
    struct stat store;
    return fstat(first->Kept()->Stored().Fd, &store) == 0 ? store.st_size : -1;
  };
  const auto bytesOf = [](const JpegBytes& jpeg) {
    swftest::Bytes bytes(jpeg->size());
    return jpeg->Kept()->Read(0, bytes).ok() ? bytes : swftest::Bytes{};
  };
  const off_t threePictures = storeSize();

  middle.reset();
  WriteFile(paths[1], after);
  const JpegBytes again = MadeFrom(paths[1]);
  ASSERT_TRUE(again && again->Kept()->Stored().Fd >= 0);
  EXPECT_EQ(storeSize(), threePictures);
  last.reset();
  EXPECT_LT(storeSize(), threePictures);
  EXPECT_TRUE(bytesOf(first) == before);
  EXPECT_TRUE(bytesOf(again) == after);
}

// The store hands out again the room of pictures dropped, so that a process that
// keeps a picture while it makes movie after movie of others stays within a file
// size limit, and it never grows past the limit; run in a forked child, since the
// limit holds for the whole process.
TEST_F(Pictures, TheStoreReusesRoomAndStaysWithinTheFileSizeLimit) {
  constexpr size_t kPictureSize = 4700000;
  constexpr rlim_t kLimit = 12 << 20;
  const std::string kept = dir_.File("kept.jpg");
  const std::string made[] = {dir_.File("b.jpg"), dir_.File("c.jpg")};
  WriteFile(kept, JpegOfSize(kPictureSize, 'k'));
  WriteFile(made[0], JpegOfSize(kPictureSize, 'b'));
  WriteFile(made[1], JpegOfSize(kPictureSize, 'c'));
  // Files open for writing elsewhere cannot be leased: they are copied.
  std::ofstream writers[] = {std::ofstream(kept, std::ios::app), std::ofstream(made[0], std::ios::app),
                             std::ofstream(made[1], std::ios::app)};
  const swftest::Bytes expected[] = {MovieOf({MadeFrom(made[0])}, MoviePath()),
                                     MovieOf({MadeFrom(made[1])}, MoviePath())};
  ASSERT_FALSE(expected[0].empty() || expected[1].empty());
  ASSERT_LT(expected[0].size(), kLimit);

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlimit limit{kLimit, kLimit};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(1);
    const JpegBytes keep = MadeFrom(kept);
    if (!keep || keep->Kept()->Stored().Fd < 0) _exit(2);
    for (int i = 0; i < 200; ++i) {
      const JpegBytes jpeg = MadeFrom(made[i % 2]);
      struct stat store;
      if (!jpeg || fstat(jpeg->Kept()->Stored().Fd, &store) != 0) _exit(3);
      // The two pictures alive, each on whole pages.
      if (static_cast<size_t>(store.st_size) > 2 * (kPictureSize + 4096)) _exit(4);
      if (MovieOf({jpeg}, MoviePath()) != expected[i % 2]) _exit(5);
    }
    // A picture that the store could only hold past the limit is held in memory.
    const JpegBytes second = MadeFrom(made[0]), third = MadeFrom(made[1]);
    if (!second || second->Kept()->Stored().Fd < 0 || !third || third->Kept()->Stored().Fd >= 0) _exit(6);
    if (MovieOf({third}, MoviePath()) != expected[1]) _exit(7);
    _exit(0);
  }
  EXPECT_EQ(ChildOutcome(child), "");
}

// A fork while another thread copies a picture's file into the store waits for the
// copy: the child finds the file kept whole and makes pictures of it, and the
// parent's picture is whole too. The child is ended by an alarm should it hang.
TEST_F(Pictures, AForkWhileAFileIsBeingKeptLeavesTheChildItsPictures) {
  const std::string small = dir_.File("small.jpg"), large = dir_.File("large.jpg");
  const swftest::Bytes original = JpegOfSize(48 << 20, 'a');
  WriteFile(small, JpegOfSize(3000, 's'));
  WriteFile(large, original);
  // Files open for writing elsewhere cannot be leased: they are copied.
  std::ofstream writers[] = {std::ofstream(small, std::ios::app), std::ofstream(large, std::ios::app)};
  const JpegBytes first = MadeFrom(small);
  ASSERT_TRUE(first && first->Kept()->Stored().Fd >= 0);
  const int store = first->Kept()->Stored().Fd;
  const auto storeSize = [store] {
    struct stat now;
    return fstat(store, &now) == 0 ? now.st_size : -1;
  };
  const auto whole = [&original](const JpegBytes& jpeg) {
    swftest::Bytes bytes(original.size());
    return jpeg && jpeg->size() == original.size() && jpeg->Kept()->Read(0, bytes).ok() && bytes == original;
  };
  const off_t before = storeSize();

  JpegBytes kept;
  std::atomic<bool> done{false};
  std::thread keeper([&] {
    kept = MadeFrom(large);
    done = true;
  });
  // Forks once the copy has begun.
  while (!done && storeSize() <= before) {
  }
  const bool copying = !done;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    alarm(20);
    _exit(whole(MadeFrom(large)) ? 0 : 1);
  }
  keeper.join();
  EXPECT_TRUE(copying) << "the copy ended before the fork";
  EXPECT_EQ(ChildOutcome(child), "");
  EXPECT_TRUE(whole(kept));
}

}  // namespace
