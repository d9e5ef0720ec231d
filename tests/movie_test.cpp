#include <gtest/gtest.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>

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
  std::vector<uint8_t> WriteBytes() {
    EXPECT_TRUE(movie_.Write(MoviePath()).ok());
    return swftest::ReadFileBytes(MoviePath());
  }

  Frame& F(int index) { return *movie_.GetFrame(index); }
};

TEST_F(MovieTest, EmptyMovieIsHeaderAndEndTag) {
  EXPECT_EQ(Hex(WriteBytes()),
            "46 57 53 05 18 00 00 00 88 00 00 55 F0 00 00 0F A0 00 00 0C 00 00 00 00");
}

TEST_F(MovieTest, HeaderCarriesStageRateAndFrameCount) {
  ASSERT_TRUE(movie_.SetSize(6000, 4000).ok());
  ASSERT_TRUE(movie_.SetFrameRate(1).ok());
  movie_.GetFrame(0);
  const auto bytes = WriteBytes();
  EXPECT_EQ(Hex(bytes), "46 57 53 05 1A 00 00 00 88 00 00 2E E0 00 00 07 D0 00 00 01 01 00 40 00 00 00");
}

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

TEST_F(MovieTest, GetFrameCountsTheFrameAndRefusesOutOfRange) {
  movie_.GetFrame(0);
  EXPECT_EQ(movie_.FrameCount(), 1);
  EXPECT_EQ(movie_.GetFrame(-1), nullptr);
  EXPECT_EQ(movie_.GetFrame(Movie::kMaxFrames), nullptr);
  EXPECT_EQ(movie_.FrameCount(), 1);
}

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

// The depths a reader sees for each PlaceObject2, in file order.
std::vector<int> PlacedDepths(const swftest::SwfFile& file) {
  std::vector<int> depths;
  for (const auto& tag : file.tags)
    if (tag.Is(TagCode::PlaceObject2)) depths.push_back(swftest::DecodePlaceObject2(tag).depth);
  return depths;
}

// Depths follow the objects' depth keys, then their character ids, then the order of
// placement; a key changed between placements is merged behind the records of equal
// keys, then all are sorted stably.
TEST_F(MovieTest, DepthsFollowKeysThenCharacterThenPlacementOrder) {
  // Object 0, 1 or 2 (character ids in that order) added to a frame, its depth key set
  // first unless it is 0 (an object's key starts at 1).
  struct Placement {
    int frame, object, key;
  };
  const struct {
    const char* name;
    std::vector<Placement> placements;
    std::vector<int> depths;
  } cases[] = {
      {"keys, then character, then placement order", {{0, 0, 5}, {0, 1, 2}, {0, 2, 0}, {1, 2, 0}, {2, 2, 0}},
       {4, 3, 0, 1, 2}},
      {"equal keys are numbered by character id", {{0, 0, 0}, {0, 1, 0}, {0, 0, 0}}, {0, 2, 1}},
      // Merged: 1, 0(2), 0(1); sorted: 1, 0(1), 0(2).
      {"changed keys are merged, then stably sorted", {{0, 0, 2}, {0, 1, 0}, {1, 0, 1}}, {2, 0, 1}},
      // Merged: 0(2), 0(1), 1(2) behind the 0 of the same key; sorted: 0(1), 0(2), 1(2).
      {"merged records go behind equal keys", {{0, 0, 2}, {1, 0, 1}, {1, 1, 2}}, {1, 0, 2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeObject objects[3];
    for (const Placement& p : c.placements) {
      if (p.key != 0) objects[p.object].SetDepth(p.key);
      ASSERT_TRUE(F(p.frame).AddObject(objects[p.object]).ok());
    }
    EXPECT_EQ(PlacedDepths(WriteAndRead()), c.depths);
  }
}

TEST_F(MovieTest, RemovalTakesTheDepthOfItsPlacement) {
  FakeObject a, b;
  b.SetDepth(0);
  ASSERT_TRUE(F(0).AddObject(a).ok());
  ASSERT_TRUE(F(0).AddObject(b).ok());
  F(2).RemoveObject(a);
  const auto file = WriteAndRead();
  ASSERT_EQ(file.Frame(2).size(), 1u);
  const auto removal = swftest::DecodeRemoveObject(file.Frame(2)[0]);
  EXPECT_EQ(removal.characterId, 1);
  EXPECT_EQ(removal.depth, 1);
}

TEST_F(MovieTest, RemovalLinksByCallOrderNotFrameOrder) {
  FakeObject a, other;
  other.SetDepth(0);
  ASSERT_TRUE(F(0).AddObject(other).ok());
  ASSERT_TRUE(F(0).AddObject(a).ok());
  ASSERT_TRUE(F(3).AddObject(a).ok());
  F(1).RemoveObject(a);  // linked to the frame 3 placement, the latest one
  const auto file = WriteAndRead();
  EXPECT_EQ(swftest::DecodeRemoveObject(file.Frame(1)[0]).depth,
            swftest::DecodePlaceObject2(file.Frame(3)[0]).depth);
  EXPECT_EQ(swftest::DecodePlaceObject2(file.Frame(3)[0]).depth, 2);
}

TEST_F(MovieTest, RemovalOfAnUnplacedObjectKeepsItsDepth) {
  FakeObject never;
  never.SetDepth(7);
  F(0).RemoveObject(never);
  const auto file = WriteAndRead();
  const auto removal = swftest::DecodeRemoveObject(file.tags[0]);
  EXPECT_EQ(removal.characterId, 0xFFFF);
  EXPECT_EQ(removal.depth, 7);
}

TEST_F(MovieTest, DepthSortingIsTraced) {
  static std::vector<std::string> texts;
  texts.clear();
  SetTraceHook([](const char* text) { texts.push_back(text); });
  FakeObject a;
  ASSERT_TRUE(F(0).AddObject(a).ok());
  WriteAndRead();
  SetTraceHook(nullptr);
  EXPECT_EQ(texts, (std::vector<std::string>{"Depth sorting: 1 shapes\n", "Depth sorting: complete\n"}));
}

TEST_F(MovieTest, FailedWriteReportsAndKeepsTheMovieForAnotherPath) {
  FakeObject a, b;
  b.SetDepth(0);
  ASSERT_TRUE(F(0).AddObject(a).ok());
  ASSERT_TRUE(F(1).AddObject(b).ok());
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
  EXPECT_EQ(movie_.FrameCount(), 0);
}

// A tag whose payload is `count` blobs of `size` bytes from one mapping that is
// never touched, so that a movie past 4 GiB costs no memory.
class HugeTag : public Tag {
 public:
  HugeTag(const uint8_t* data, uint32_t size, int count) : data_(data), size_(size), count_(count) {}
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
  constexpr uint32_t kBlob = 1u << 30;
  void* mapping = mmap(nullptr, kBlob, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  ASSERT_NE(mapping, MAP_FAILED);
  const std::string path = MoviePath();
  { std::ofstream(path) << "keep me"; }
  F(0).Append(std::make_unique<HugeTag>(static_cast<const uint8_t*>(mapping), kBlob, 4));
  const Status status = movie_.Write(path);
  munmap(mapping, kBlob);
  EXPECT_FALSE(status.ok());
  EXPECT_NE(status.Message().find("4294967295"), std::string::npos) << status.Message();
  EXPECT_EQ(Hex(swftest::ReadFileBytes(path)), Hex(std::vector<uint8_t>{'k', 'e', 'e', 'p', ' ', 'm', 'e'}));
  EXPECT_EQ(swftest::FolderEntries(dir_.Path()), std::vector<std::string>{"movie.swf"});
}

TEST_F(MovieTest, FailedWriteLeavesAnExistingFileUntouched) {
  const std::string path = dir_.File("movie.swf");
  { std::ofstream(path) << "keep me"; }
  // A file size limit makes the write itself fail part way, as a full disk would.
  movie_.GetFrame(0)->SetBackground(0);
  auto writeWithSmallFileLimit = [this, &path] {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit{};
    limit.rlim_cur = limit.rlim_max = 10;
    setrlimit(RLIMIT_FSIZE, &limit);
    _exit(movie_.Write(path).ok() ? 1 : 0);
  };
  ASSERT_EXIT(writeWithSmallFileLimit(), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(swftest::FileContents(path), "keep me");
  // No temporary file left behind.
  EXPECT_EQ(swftest::FolderEntries(dir_.Path()), std::vector<std::string>{"movie.swf"});
}

TEST_F(MovieTest, WritingOverAFolderFails) {
  std::filesystem::create_directory(dir_.File("taken"));
  EXPECT_FALSE(movie_.Write(dir_.File("taken")).ok());
  EXPECT_TRUE(std::filesystem::is_directory(dir_.File("taken")));
}

TEST_F(MovieTest, ReplacingKeepsTheModeOfTheExistingFile) {
  const std::string path = dir_.File("movie.swf");
  { std::ofstream(path) << "old"; }
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_read);
  ASSERT_TRUE(movie_.Write(path).ok());
  EXPECT_EQ(std::filesystem::status(path).permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
  EXPECT_EQ(swftest::ReadSwf(path).signature, "FWS");
}

}  // namespace
