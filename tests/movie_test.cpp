/*
 * Tests Movie's written output: header bytes, frame counts, tag order, the depths given to
 * placements and removals, and what a failed write leaves behind. MovieFixture supplies movie_,
 * dir_, MoviePath and WriteAndRead. A successful write empties the movie and restarts character
 * ids, so each write starts from nothing. A failed write keeps the frames and ids, and a later
 * write still produces what a single write would have. The file-size-limit case runs in a
 * death-test child, because the limit applies to the whole process.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "swf/core/CharacterIds.h"
#include "swf/core/MovieFileWriter.h"
#include "swf/core/Trace.h"
#include "swf/interactive/Action.h"
#include "swf/movie/Movie.h"
#include "tests/support/FakeObject.h"
#include "tests/support/FileContents.h"
#include "tests/support/FolderEntries.h"
#include "tests/support/MovieFixture.h"
#include "tests/support/SwfReader.h"
#include "tests/support/TagNames.h"

using namespace swf;
using swftest::FakeObject;
using swftest::Hex;

namespace {

class MovieTest : public swftest::MovieFixture {
 protected:
  // EXPECT rather than ASSERT, so the bytes are still read back and compared when the write fails.
  std::vector<uint8_t> WriteBytes() {
    EXPECT_TRUE(movie_.Write(MoviePath()).ok());
    return swftest::ReadFileBytes(MoviePath());
  }

  // Dereferences without a check, so only indices in 0..kMaxFrames-1 may be passed. Asking for a
  // frame raises FrameCount to index+1, as F(3) giving 4 frames shows.
  Frame& F(int index) { return *movie_.GetFrame(index); }
};

// 0x18 is the whole length of 24 bytes. 0x88 opens the stage rectangle with 17 bits per field,
// decoding to 0..11000 by 0..8000 twips. 00 0C is a rate of 12 in 8.8 fixed point, then a frame
// count of 0 and the end tag.
TEST_F(MovieTest, EmptyMovieIsHeaderAndEndTag) {
  EXPECT_EQ(Hex(WriteBytes()),
            "46 57 53 05 18 00 00 00 88 00 00 55 F0 00 00 0F A0 00 00 0C 00 00 00 00");
}

// Here the rectangle fields decode to 6000 and 4000, the rate 00 01 is 1, the count is 01 00, and
// 40 00 is the one ShowFrame. That makes 26 bytes, 0x1A.
TEST_F(MovieTest, HeaderCarriesStageRateAndFrameCount) {
  ASSERT_TRUE(movie_.SetSize(6000, 4000).ok());
  ASSERT_TRUE(movie_.SetFrameRate(1).ok());
  movie_.GetFrame(0);
  const auto bytes = WriteBytes();
  EXPECT_EQ(Hex(bytes), "46 57 53 05 1A 00 00 00 88 00 00 2E E0 00 00 07 D0 00 00 01 01 00 40 00 00 00");
}

// Frames 0 to 2 are empty ShowFrames, and the object's definition tag is written in frame 3, the
// frame where it is first placed.
TEST_F(MovieTest, FramesAreWrittenUpToTheHighestRequested) {
  FakeObject object;
  ASSERT_TRUE(F(3).AddObject(object).ok());
  EXPECT_EQ(movie_.FrameCount(), 4);
  const auto file = WriteAndRead();
  EXPECT_EQ(file.frameCount, 4);
  EXPECT_EQ(swftest::TagNames(file),
            (swftest::TagNameList{"ShowFrame", "ShowFrame", "ShowFrame", "tag 1000", "PlaceObject2", "ShowFrame"}));
  EXPECT_EQ(file.fileLength, file.actualSize);
  EXPECT_TRUE(file.endsWithEnd);
}

// Out-of-range indices return nullptr and leave the frame count as it was.
TEST_F(MovieTest, GetFrameCountsTheFrameAndRefusesOutOfRange) {
  movie_.GetFrame(0);
  EXPECT_EQ(movie_.FrameCount(), 1);
  EXPECT_EQ(movie_.GetFrame(-1), nullptr);
  EXPECT_EQ(movie_.GetFrame(Movie::kMaxFrames), nullptr);
  EXPECT_EQ(movie_.FrameCount(), 1);
}

// The background is set after the placement, so it follows the definition and PlaceObject2 as
// tags[2]. Right after the write, NextCharacterId yields 1 again. A second write of the emptied
// movie has no frames and no tags.
TEST_F(MovieTest, WritingEmptiesTheMovieAndResetsIds) {
  FakeObject object;
  ASSERT_TRUE(F(0).AddObject(object).ok());
  F(0).SetBackground(0xFFFFFF);
  const auto first = WriteAndRead();
  EXPECT_EQ(Hex(first.tags[2].body), "FF FF FF");
  EXPECT_EQ(NextCharacterId(), 1);

  const auto second = WriteAndRead();
  EXPECT_EQ(second.frameCount, 0);
  EXPECT_TRUE(second.tags.empty());
}

// The color's low byte comes first: 0x0000FF is written FF 00 00. DoAction bodies are an action
// code (07 for stop, 06 for play) followed by the 00 end. F(5) makes six frames, and the second
// background lands just before the last ShowFrame.
TEST_F(MovieTest, BackgroundAndActionsStayWhereTheyWereCalled) {
  F(0).SetBackground(0x0000FF);
  StopAction().AppendToFrame(F(0));
  PlayAction().AppendToFrame(F(0));
  F(5).SetBackground(0x00FF00);
  const auto file = WriteAndRead();
  EXPECT_EQ(swftest::TagNames(file),
            (swftest::TagNameList{"SetBackgroundColor", "DoAction", "DoAction", "ShowFrame", "ShowFrame", "ShowFrame",
                                  "ShowFrame", "ShowFrame", "SetBackgroundColor", "ShowFrame"}));
  EXPECT_EQ(Hex(file.tags[0].body), "FF 00 00");
  EXPECT_EQ(Hex(file.tags[1].body), "07 00");
  EXPECT_EQ(Hex(file.tags[2].body), "06 00");
  EXPECT_EQ(Hex(file.tags[8].body), "00 FF 00");
}

// One step of a depth case: object 0, 1 or 2 (character ids in that order) placed on
// or removed from a frame, its depth key set first when one is given (an object's key
// starts at 1).
struct DepthStep {
  // Selects RemoveObject instead of AddObject.
  bool remove;
  // object indexes the three FakeObjects of one case.
  int frame, object;
  // Applied with SetDepth before the step, so it also holds for every later step on that object.
  std::optional<int> key;
};
DepthStep Place(int frame, int object, std::optional<int> key = std::nullopt) { return {false, frame, object, key}; }
DepthStep Remove(int frame, int object, std::optional<int> key = std::nullopt) { return {true, frame, object, key}; }

// A placement or a removal as a reader sees it.
struct DepthRecord {
  int frame;
  std::string tag;
  int characterId, depth;
  // Defaulted so whole vectors can be compared with EXPECT_EQ.
  bool operator==(const DepthRecord&) const = default;
  // Lets gtest print a mismatching record in readable form.
  friend std::ostream& operator<<(std::ostream& out, const DepthRecord& r) {
    return out << "frame " << r.frame << ": " << r.tag << " " << r.characterId << " at " << r.depth;
  }
};

// The placements and removals of a file, in file order.
std::vector<DepthRecord> DepthRecords(const swftest::SwfFile& file) {
  std::vector<DepthRecord> records;
  const auto names = swftest::TagNames(file);
  // Incremented at each ShowFrame, so a record carries the zero-based frame that holds it. Tags
  // other than placements and removals are skipped.
  int frame = 0;
  for (size_t i = 0; i < file.tags.size(); ++i) {
    if (names[i] == "ShowFrame") {
      ++frame;
    } else if (names[i] == "PlaceObject2") {
      const auto place = swftest::DecodePlaceObject2(file.tags[i]);
      records.push_back({frame, names[i], place.characterId, place.depth});
    } else if (names[i] == "RemoveObject") {
      const auto removal = swftest::DecodeRemoveObject(file.tags[i]);
      records.push_back({frame, names[i], removal.characterId, removal.depth});
    }
  }
  return records;
}

// Depths follow the objects' depth keys, then their character ids, then the order of
// placement; a key changed between placements is merged behind the records of equal
// keys, then all are sorted stably. A removal takes the depth of the latest placement
// called before it, wherever its frame lies; one of an object never placed takes the
// object's key. The sorting is traced with the number of placements.
TEST_F(MovieTest, DepthsOfPlacementsAndRemovals) {
  // First case traced: object 2 keeps its starting key 1, so its three placements take depths 0, 1
  // and 2 in placement order. Then come key 2 (character 2) at depth 3 and key 5 (character 1) at
  // depth 4.
  const struct {
    const char* name;
    std::vector<DepthStep> steps;
    std::vector<DepthRecord> records;
  } cases[] = {
      {"keys, then character, then placement order",
       {Place(0, 0, 5), Place(0, 1, 2), Place(0, 2), Place(1, 2), Place(2, 2)},
       {{0, "PlaceObject2", 1, 4},
        {0, "PlaceObject2", 2, 3},
        {0, "PlaceObject2", 3, 0},
        {1, "PlaceObject2", 3, 1},
        {2, "PlaceObject2", 3, 2}}},
      {"equal keys are numbered by character id",
       {Place(0, 0), Place(0, 1), Place(0, 0)},
       {{0, "PlaceObject2", 1, 0}, {0, "PlaceObject2", 2, 2}, {0, "PlaceObject2", 1, 1}}},
      // Merged: 1, 0(2), 0(1); sorted: 1, 0(1), 0(2).
      {"changed keys are merged, then stably sorted",
       {Place(0, 0, 2), Place(0, 1), Place(1, 0, 1)},
       {{0, "PlaceObject2", 1, 2}, {0, "PlaceObject2", 2, 0}, {1, "PlaceObject2", 1, 1}}},
      // Merged: 0(2), 0(1), 1(2) behind the 0 of the same key; sorted: 0(1), 0(2), 1(2).
      {"merged records go behind equal keys",
       {Place(0, 0, 2), Place(1, 0, 1), Place(1, 1, 2)},
       {{0, "PlaceObject2", 1, 1}, {1, "PlaceObject2", 1, 0}, {1, "PlaceObject2", 2, 2}}},
      {"a removal takes the depth of its placement",
       {Place(0, 0), Place(0, 1, 0), Remove(2, 0)},
       {{0, "PlaceObject2", 1, 1}, {0, "PlaceObject2", 2, 0}, {2, "RemoveObject", 1, 1}}},
      {"a removal links by call order, not frame order",
       {Place(0, 0, 0), Place(0, 1), Place(3, 1), Remove(1, 1)},
       {{0, "PlaceObject2", 1, 0}, {0, "PlaceObject2", 2, 1}, {1, "RemoveObject", 2, 2}, {3, "PlaceObject2", 2, 2}}},
      {"a removal of an unplaced object keeps its key", {Remove(0, 0, 7)}, {{0, "RemoveObject", 0xFFFF, 7}}},
  };
  // Static so the capture-less hook lambda can reach it.
  static std::vector<std::string> traced;
  SetTraceHook([](const char* text) { traced.push_back(text); });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // All cases share the vector, so it is emptied before each case's write.
    traced.clear();
    // Each case ends with a write, which restarts ids, so every case's objects number from 1
    // again.
    FakeObject objects[3];
    int placements = 0;
    for (const DepthStep& step : c.steps) {
      if (step.key) objects[step.object].SetDepth(*step.key);
      if (step.remove) {
        F(step.frame).RemoveObject(objects[step.object]);
      } else {
        EXPECT_TRUE(F(step.frame).AddObject(objects[step.object]).ok());
        // Only placements are counted, and the trace must report exactly this count.
        ++placements;
      }
    }
    EXPECT_EQ(DepthRecords(WriteAndRead()), c.records);
    // Each write traces both lines exactly once, even when a case has no placements.
    EXPECT_EQ(traced, (std::vector<std::string>{"Depth sorting: " + std::to_string(placements) + " shapes\n",
                                               "Depth sorting: complete\n"}));
  }
  // Clears the hook so later writes no longer push into traced.
  SetTraceHook(nullptr);
}

// b's key 0 puts it below a, which keeps its starting key 1, so a rewrite must give a depth 1 and
// b depth 0.
TEST_F(MovieTest, FailedWriteReportsAndKeepsTheMovieForAnotherPath) {
  FakeObject a, b;
  b.SetDepth(0);
  ASSERT_TRUE(F(0).AddObject(a).ok());
  ASSERT_TRUE(F(1).AddObject(b).ok());
  // The folder does not exist, so the write fails, and the message must name the path.
  const Status status = movie_.Write(dir_.File("missing/movie.swf"));
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.Message().find("missing/movie.swf"), std::string::npos) << status.Message();
  EXPECT_EQ(movie_.FrameCount(), 2);
  EXPECT_EQ(NextCharacterId(), 3);  // the kept movie still holds ids 1 and 2

  // Written again, the movie is what one write would have made: depths included.
  const auto file = WriteAndRead();
  EXPECT_EQ(swftest::TagNames(file),
            (swftest::TagNameList{"tag 1000", "PlaceObject2", "ShowFrame", "tag 1000", "PlaceObject2", "ShowFrame"}));
  EXPECT_EQ(swftest::DecodePlaceObject2(file.tags[1]).depth, 1);
  EXPECT_EQ(swftest::DecodePlaceObject2(file.tags[4]).depth, 0);
  // Only this successful write empties the movie.
  EXPECT_EQ(movie_.FrameCount(), 0);
}

// The placements kept from a failed write are sorted again with those made after it.
TEST_F(MovieTest, PlacementsAfterAFailedWriteAreSortedWithTheKeptOnes) {
  // a (key 1) is placed before the failed write and b (key 0) after it, yet b still gets depth 0
  // and a depth 1.
  FakeObject a, b;
  a.SetDepth(1);
  ASSERT_TRUE(F(0).AddObject(a).ok());
  ASSERT_FALSE(movie_.Write(dir_.File("missing/movie.swf")).ok());
  b.SetDepth(0);
  ASSERT_TRUE(F(0).AddObject(b).ok());
  EXPECT_EQ(DepthRecords(WriteAndRead()),
            (std::vector<DepthRecord>{{0, "PlaceObject2", 1, 1}, {0, "PlaceObject2", 2, 0}}));
}

// A tag whose payload is `count` blobs of `size` bytes from one mapping that is
// never touched, so that a movie past 4 GiB costs no memory.
class HugeTag : public Tag {
 public:
  HugeTag(const uint8_t* data, uint32_t size, int count) : data_(data), size_(size), count_(count) {}
  // Each of the count_ blobs is attached to its own DefineBitsJPEG2 tag instead of being copied
  // into the buffer.
  void Write(SwfBuffer& buffer) const override {
    for (int i = 0; i < count_; ++i) {
      SwfBuffer body;
      body.AttachBlob(data_, size_);
      buffer.WriteTag(swf::TagCode::DefineBitsJPEG2, body);
    }
  }

 private:
  const uint8_t* data_;
  uint32_t size_;
  int count_;
};

TEST_F(MovieTest, AMoviePastFourGigabytesIsRefusedAndNothingIsWritten) {
  // Four blobs of 1 GiB come to 4 GiB plus the tag headers, past 4294967295, the largest 32-bit
  // length.
  constexpr uint32_t kBlob = 1u << 30;
  // A read-only, unreserved anonymous mapping that is never written, so it uses no memory.
  void* mapping = mmap(nullptr, kBlob, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(mapping, MAP_FAILED);
  const std::string path = MoviePath();
  { std::ofstream(path) << "keep me"; }
  F(0).Append(std::make_unique<HugeTag>(static_cast<const uint8_t*>(mapping), kBlob, 4));
  const Status status = movie_.Write(path);
  munmap(mapping, kBlob);
  EXPECT_FALSE(status.ok());
  // The message must include the 32-bit limit it exceeded.
  EXPECT_NE(status.Message().find("4294967295"), std::string::npos) << status.Message();
  EXPECT_EQ(Hex(swftest::ReadFileBytes(path)), Hex(std::vector<uint8_t>{'k', 'e', 'e', 'p', ' ', 'm', 'e'}));
  // Only the original file is left, with no temporary file beside it.
  EXPECT_EQ(swftest::FolderEntries(dir_.Path()), std::vector<std::string>{"movie.swf"});
}

TEST_F(MovieTest, FailedWriteLeavesAnExistingFileUntouched) {
  const std::string path = dir_.File("movie.swf");
  { std::ofstream(path) << "keep me"; }
  // A file size limit makes the write itself fail part way, as a full disk would.
  movie_.GetFrame(0)->SetBackground(0);
  auto writeWithSmallFileLimit = [this, &path] {
    // Ignoring SIGXFSZ makes writing past the limit fail with an error instead of killing the
    // child.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    // 10 bytes is smaller than even the header, so the write always fails partway.
    limit.rlim_cur = limit.rlim_max = 10;
    setrlimit(RLIMIT_FSIZE, &limit);
    // Exits 0 when the write fails as intended and 1 if it succeeds. _exit keeps the child from
    // running the parent's cleanup.
    _exit(movie_.Write(path).ok() ? 1 : 0);
  };
  // ASSERT_EXIT runs the lambda in a child, so the limit never reaches this process.
  ASSERT_EXIT(writeWithSmallFileLimit(), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(swftest::FileContents(path), "keep me");
  // No temporary file left behind.
  EXPECT_EQ(swftest::FolderEntries(dir_.Path()), std::vector<std::string>{"movie.swf"});
}

TEST_F(MovieTest, WritingOverAFolderFails) {
  std::filesystem::create_directory(dir_.File("taken"));
  // A folder at the path makes the write fail and leaves the folder in place.
  EXPECT_FALSE(movie_.Write(dir_.File("taken")).ok());
  EXPECT_TRUE(std::filesystem::is_directory(dir_.File("taken")));
}

TEST_F(MovieTest, ReplacingKeepsTheModeOfTheExistingFile) {
  const std::string path = dir_.File("movie.swf");
  { std::ofstream(path) << "old"; }
  // Mode 0640, which the replacement must keep.
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_read);
  ASSERT_TRUE(movie_.Write(path).ok());
  EXPECT_EQ(std::filesystem::status(path).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
  // The replacement is a complete movie whose uncompressed signature is FWS.
  EXPECT_EQ(swftest::ReadSwf(path).signature, "FWS");
}

}  // namespace
