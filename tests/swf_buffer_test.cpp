/*
 * Checks SwfBuffer's bit and byte writers, tag headers and blob handling by comparing hex dumps
 * and lengths. Table-driven cases run each writer lambda on a fresh buffer. The blob tests check
 * that attached payloads count in TotalLength but not in Length, move to the target on Append, and
 * come out in their place through WriteToFile, both into a memory file and into a file on disk.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <functional>

#include "platform/system/FileBytes.h"
#include "platform/system/SnapshotFile.h"
#include "swf/core/SwfBuffer.h"
#include "tests/support/BufferBytes.h"
#include "tests/support/TempDir.h"

using swf::SwfBuffer;
using swf::TagCode;
using swftest::FileBytes;
using swftest::HexOf;

namespace {

// One table row: a writer run on a fresh buffer, the expected hex and the expected Length.
struct BitCase {
  const char* name;
  std::function<void(SwfBuffer&)> write;
  const char* hex;
  uint32_t length;
};

TEST(SwfBuffer, WritesBitsAndIntegers) {
  // Example: 101, then 1, then alignment gives 1011 0000, which is B0. After 3 bits and 0xFF,
  // Length is 1 with 3 bits still pending, and Align flushes them as E0. Unaligned integers keep
  // little-endian byte order: 1, then 34 12 gives 1 00110100 00010010, padded to 9A 09 00.
  const BitCase cases[] = {
      {"bits then align", [](SwfBuffer& b) { b.WriteBits(5, 3); b.WriteBits(1, 1); b.Align(); }, "B0", 1},
      {"UI16", [](SwfBuffer& b) { b.WriteUI16(0x1234); }, "34 12", 2},
      {"UI32", [](SwfBuffer& b) { b.WriteUI32(0x1234); }, "34 12 00 00", 4},
      {"negative in 3 bits", [](SwfBuffer& b) { b.WriteBits(static_cast<uint32_t>(-1), 3); b.Align(); }, "E0", 1},
      {"wider value truncated", [](SwfBuffer& b) { b.WriteBits(0x1FF, 8); }, "FF", 1},
      {"byte across the cursor", [](SwfBuffer& b) { b.WriteBits(5, 3); b.WriteUI8(0xFF); }, "BF", 1},
      {"then align", [](SwfBuffer& b) { b.WriteBits(5, 3); b.WriteUI8(0xFF); b.Align(); }, "BF E0", 2},
      {"align when aligned", [](SwfBuffer& b) { b.WriteUI8(1); b.Align(); }, "01", 1},
      {"align when empty", [](SwfBuffer& b) { b.Align(); }, "", 0},
      {"32 bits", [](SwfBuffer& b) { b.WriteBits(1, 1); b.WriteBits(0x80000001u, 32); b.Align(); }, "C0 00 00 00 80", 5},
      {"count 0", [](SwfBuffer& b) { b.WriteBits(7, 0); }, "", 0},
      {"a run of 56 bits across the cursor",
       [](SwfBuffer& b) { b.WriteBits(1, 3); b.WriteBitRun(0xFF00FF00FF00FF, 56); b.Align(); },
       "3F E0 1F E0 1F E0 1F E0", 8},
      {"an empty run", [](SwfBuffer& b) { b.WriteBits(5, 3); b.WriteBitRun(0, 0); b.WriteBits(1, 5); }, "A1", 1},
      {"emptied, then written again", [](SwfBuffer& b) { b.WriteUI16(7); b.WriteBits(5, 3); b.Clear(); b.WriteBits(1, 1); b.Align(); },
       "80", 1},
      {"string", [](SwfBuffer& b) { b.WriteString("ab", true); b.WriteString("c", false); }, "61 62 00 63", 4},
      {"UI16 across the cursor", [](SwfBuffer& b) { b.WriteBits(1, 1); b.WriteUI16(0x1234); b.Align(); }, "9A 09 00", 3},
      {"UI32 across the cursor", [](SwfBuffer& b) { b.WriteBits(1, 1); b.WriteUI32(0x12345678); b.Align(); },
       "BC 2B 1A 09 00", 5},
      {"string across the cursor", [](SwfBuffer& b) { b.WriteBits(5, 3); b.WriteString("a", true); b.Align(); },
       "AC 20 00", 3},
  };
  for (const BitCase& c : cases) {
    SwfBuffer buffer;
    c.write(buffer);
    EXPECT_EQ(HexOf(buffer), c.hex) << c.name;
    EXPECT_EQ(buffer.Length(), c.length) << c.name;
  }
}

// The header is code<<6 | length in a UI16. PlaceObject2 (26) with length 62 gives 0x6BE, written
// BE 06. Length 63 or more writes 0x3F in the length field and then a 32-bit length.
TEST(SwfBuffer, WritesTagHeadersInShortAndLongForm) {
  const struct {
    TagCode code;
    uint32_t length;
    const char* hex;
  } cases[] = {
      {TagCode::ShowFrame, 0, "40 00"},
      {TagCode::SetBackgroundColor, 3, "43 02"},
      {TagCode::PlaceObject2, 62, "BE 06"},
      {TagCode::PlaceObject2, 63, "BF 06 3F 00 00 00"},
      {static_cast<TagCode>(0x3FF), 0, "C0 FF"},
  };
  for (const auto& c : cases) {
    SwfBuffer buffer;
    buffer.WriteTagHeader(c.code, c.length);
    EXPECT_EQ(HexOf(buffer), c.hex) << static_cast<int>(c.code) << "/" << c.length;
  }
}

TEST(SwfBuffer, SplicesBlobsOnlyWhenAppendedOrWritten) {
  std::vector<uint8_t> payload(1000);
  // i*7 wraps at 256, so the payload's bytes vary and a misplaced byte shows.
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i * 7);

  SwfBuffer body;
  // An attached blob counts only in TotalLength; Length stays the count of bytes written in
  // memory.
  body.AttachBlob(payload.data(), 1000);
  EXPECT_EQ(body.Length(), 0u);
  EXPECT_EQ(body.TotalLength(), 1000u);

  SwfBuffer movie;
  for (int i = 0; i < 5; ++i) movie.WriteUI8(i);
  movie.Append(body);
  EXPECT_EQ(movie.Length(), 5u);  // the payload is still outside the bytes
  EXPECT_EQ(movie.TotalLength(), 1005u);
  EXPECT_EQ(body.TotalLength(), 0u);  // its blob moved

  // A second append of the same source adds only its bytes.
  movie.Append(body);
  EXPECT_EQ(movie.TotalLength(), 1005u);

  // FileBytes goes through WriteToFile, which splices the payload after the five bytes.
  const auto bytes = FileBytes(movie);
  ASSERT_EQ(bytes.size(), 1005u);
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 5), (std::vector<uint8_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 5, bytes.end()), payload);
}

TEST(SwfBuffer, WritesBlobsBetweenBytesInOrder) {
  const uint8_t first[] = {0xAA, 0xAB};
  const uint8_t last[] = {0xEE};
  SwfBuffer body;
  body.WriteUI8(1);
  body.AttachBlob(first, 2);
  body.WriteUI8(2);
  body.AttachBlob(last, 1);  // at the very end
  SwfBuffer movie;
  movie.WriteUI8(0);
  // The header length 5 counts both written bytes and the 3 blob bytes: 12<<6 | 5 is 0x305,
  // written 05 03.
  movie.WriteTag(swf::TagCode::DoAction, body);
  EXPECT_EQ(swftest::Hex(FileBytes(movie)), "00 05 03 01 AA AB 02 EE");

  SwfBuffer empty;
  EXPECT_TRUE(FileBytes(empty).empty());
}

// A kept blob is copied by the kernel, in its place between the bytes, into a file
// on its own file system and into any other file.
TEST(SwfBuffer, WritesStoredBlobsInOrderToAnyFile) {
  swftest::TempDir dir;
  std::vector<uint8_t> payload(100000);
  // The i/256 term shifts the pattern in each 256-byte block, so no block repeats the one before.
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<uint8_t>(i * 13 + i / 256);
  std::ofstream(dir.File("payload"), std::ios::binary)
      .write(reinterpret_cast<const char*>(payload.data()), static_cast<std::streamsize>(payload.size()));
  platform::FileBytes stored;
  ASSERT_TRUE(platform::SnapshotFile(dir.File("payload"), stored).ok());
  // The blob below is given by its size and the kept source, with a null data pointer.
  ASSERT_NE(stored.Kept(), nullptr);
  const uint8_t small[] = {0xAA};

  std::vector<uint8_t> expected = {1};
  expected.insert(expected.end(), payload.begin(), payload.end());
  expected.insert(expected.end(), {2, 0xAA, 3});
  auto build = [&](SwfBuffer& movie) {
    movie.WriteUI8(1);
    movie.AttachBlob(nullptr, static_cast<uint32_t>(stored.size()), stored.Kept());
    movie.WriteUI8(2);
    movie.AttachBlob(small, 1);
    movie.WriteUI8(3);
  };
  SwfBuffer toMemory;
  build(toMemory);
  // The same layout goes once into a memory file through FileBytes and once into a file on disk.
  EXPECT_TRUE(FileBytes(toMemory) == expected);

  SwfBuffer toFile;
  build(toFile);
  const int fd = open(dir.File("movie").c_str(), O_WRONLY | O_CREAT, 0600);
  ASSERT_EQ(toFile.WriteToFile(fd), 0);
  close(fd);
  // Reads the disk file back for a byte-for-byte comparison.
  EXPECT_TRUE(swftest::ReadFileBytes(dir.File("movie")) == expected);
}

TEST(SwfBuffer, AppendToUnalignedTargetShiftsBytes) {
  SwfBuffer source;
  source.WriteUI8(0xFF);
  SwfBuffer target;
  target.WriteBits(0, 4);
  target.Append(source);
  target.Align();
  // 0000, then FF shifted by four bits, gives 0000 1111 1111 0000.
  EXPECT_EQ(HexOf(target), "0F F0");
}

}  // namespace
