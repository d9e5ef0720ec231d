#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <locale.h>
#include <optional>

#include "album/AlbumMaker.h"
#include "album/ExifOrientation.h"
#include "album/PictureFiles.h"
#include "tests/album/AlbumReading.h"
#include "tests/album/TestJpeg.h"
#include "tests/support/TempDir.h"
#include "tests/support/VantorRegistration.h"

using namespace swftest;

// Found by GoogleTest through the type's namespace.
void PrintTo(const AlbumProgress& progress, std::ostream* out) {
  *out << "{" << progress.PagesDone << " of " << progress.Pages << (progress.Writing ? ", writing}" : "}");
}

namespace {

const std::string kImages = PICTAVO_IMAGES;
const std::vector<std::string> kStyles = {"", "arrow", "round", "square"};

struct Message {
  std::string text;
  MessageIcon icon;
  bool operator==(const Message&) const = default;
};

void PrintTo(const Message& message, std::ostream* out) {
  *out << "{\"" << message.text << "\", icon " << static_cast<int>(message.icon) << "}";
}

class RecordingInterface : public UserInterface {
 public:
  void ShowMessage(const std::string& text, MessageIcon icon) override { messages.push_back({text, icon}); }
  void SetBusy(bool busy) override { this->busy.push_back(busy); }
  void ShowProgress(const AlbumProgress& step) override { progress.push_back(step); }
  bool CancelRequested() override { return cancelAt && progress.back() == *cancelAt; }
  std::vector<Message> messages;
  std::vector<bool> busy;
  std::vector<AlbumProgress> progress;
  // The step at which the user cancels.
  std::optional<AlbumProgress> cancelAt;
};

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

class AlbumMakerTest : public ::testing::Test {
 protected:
  AlbumMakerTest() {
    // Distinct pictures: the fixture with a mark after its end of image.
    const Bytes base = ReadFileBytes(std::string(FIXTURES_DIR) + "/quadrants.jpg");
    for (int i = 1; i <= 4; ++i) {
      Bytes bytes = base;
      bytes.push_back(static_cast<uint8_t>('0' + i));
      known_["p" + std::to_string(i)] = bytes;
      WriteBytes(Picture(i), bytes);
    }
    for (size_t style = 1; style < kStyles.size(); ++style)
      for (int arrow = 0; arrow < 4; ++arrow) {
        static const char* const kArrowNames[] = {"first", "previous", "next", "last"};
        known_[kStyles[style] + "." + kArrowNames[arrow]] =
            ReadFileBytes(kImages + kStyles[style] + std::to_string(arrow) + ".jpg");
      }
  }

  std::string Picture(int i) const { return dir_.File("p" + std::to_string(i) + ".jpg"); }

  // A project of pictures 1..n, each with `style` and a title.
  PictureList Project(int n, const std::string& style = "1") const {
    PictureList list;
    list.Record(1) = {1, Picture(1), "Title 1", style};
    for (int i = 2; i <= n; ++i) {
      list.Insert(i, Picture(i));
      list.Record(i).Title = "Title " + std::to_string(i);
      list.Record(i).ButtonStyle = style;
    }
    return list;
  }

  AlbumRequest Request(const PictureList& list, bool autoplay = true) const {
    return AlbumRequest{&list, kStyles, autoplay, album_, kImages};
  }

  Album Read() const { return ReadAlbum(album_, known_); }

  TempDir dir_;
  std::string album_ = dir_.File("album.swf");
  std::map<std::string, Bytes> known_;  // the pictures p1..p4 and the arrows
  RecordingInterface ui_;
  AlbumMaker maker_{ui_};
};

TEST_F(AlbumMakerTest, FramesAndButtonTargets) {
  using Buttons = std::vector<std::string>;
  using Names = std::vector<std::string>;
  const struct {
    int n;
    std::vector<Buttons> frames;  // frame by frame
  } cases[] = {
      {1, {{}}},
      {2, {{"arrow.next@5600->2", "arrow.last@5700->2"}, {}, {"arrow.first@5400->1", "arrow.previous@5500->1"}}},
      {3,
       {{"arrow.next@5600->2", "arrow.last@5700->3"},
        {},
        {"arrow.first@5400->1", "arrow.previous@5500->1", "arrow.next@5600->3", "arrow.last@5700->3"},
        {"arrow.first@5400->1", "arrow.previous@5500->2"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.n);
    const PictureList list = Project(c.n);
    ASSERT_TRUE(maker_.Create(Request(list)));
    const Album album = Read();
    EXPECT_EQ(album.file.frameCount, static_cast<int>(c.frames.size()));
    ASSERT_EQ(album.frames.size(), c.frames.size());
    for (size_t f = 0; f < c.frames.size(); ++f) {
      EXPECT_EQ(album.frames[f].buttons, c.frames[f]) << "frame " << f;
      // Position 1 on frames 0 and 1 (placed once), position k on frame k.
      const bool empty = f == 1;
      const std::string picture = "p" + std::to_string(f == 0 ? 1 : f);
      EXPECT_EQ(album.frames[f].pictures, empty ? Names{} : Names{picture});
      EXPECT_EQ(album.frames[f].titles, empty ? 0 : 1);
    }
    EXPECT_EQ(album.file.frameSize.xmax, 6000);
    EXPECT_EQ(album.file.frameSize.ymax, 4000);
    EXPECT_EQ(album.file.frameRate, 1);
  }
  // A success is the caller's to tell.
  EXPECT_EQ(ui_.messages, std::vector<Message>());
  EXPECT_EQ(ui_.busy, (std::vector<bool>{true, false, true, false, true, false}));
}

TEST_F(AlbumMakerTest, WithoutAutoplayTheFirstFrameStopsBeforeItsPicture) {
  const PictureList list = Project(2);
  ASSERT_TRUE(maker_.Create(Request(list, false)));
  Album album = Read();
  EXPECT_EQ(album.frames[0].actions, (std::vector<std::vector<uint8_t>>{{0x07}}));
  EXPECT_TRUE(album.frames[0].beforePicture);
  EXPECT_TRUE(album.frames[2].actions.empty());
  // White background on frame 0.
  const auto first = album.file.Frame(0);
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(first[0].Is(swf::TagCode::SetBackgroundColor)) << first[0].code;
  EXPECT_EQ(first[0].body, (Bytes{255, 255, 255}));

  ASSERT_TRUE(maker_.Create(Request(list, true)));
  album = Read();
  for (const AlbumFrame& frame : album.frames) EXPECT_TRUE(frame.actions.empty());
}

TEST_F(AlbumMakerTest, NoButtonsWithoutAStyle) {
  for (const char* style : {"", "0", " 0 "}) {
    const PictureList list = Project(3, style);
    ASSERT_TRUE(maker_.Create(Request(list)));
    for (const AlbumFrame& frame : Read().frames) EXPECT_TRUE(frame.buttons.empty()) << '"' << style << '"';
  }
}

// The whole title is one glyph: its outline shows what was drawn.
TEST_F(AlbumMakerTest, TitleOfSpacesShowsTheDateAndOtherTitlesKeepTheirSpaces) {
  const auto glyph = [&](const std::string& title) {
    PictureList list = Project(1);
    list.Record(1).Title = title;
    EXPECT_TRUE(maker_.Create(Request(list)));
    const Album album = Read();
    EXPECT_EQ(album.fonts.size(), 1u);
    return album.fonts.at(0).glyphs.at(0).size();
  };
  const auto now = [] {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    char text[128] = "";
    locale_t user = newlocale(LC_ALL_MASK, "", nullptr);
    strftime_l(text, sizeof text, "%x %X", &local, user ? user : LC_GLOBAL_LOCALE);
    if (user) freelocale(user);
    return std::string(text);
  };
  // Within one second, so that both read the same time.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const std::string before = now();
    const size_t spaces = glyph("   ");
    if (now() != before) continue;
    EXPECT_GT(spaces, 10u);
    EXPECT_EQ(spaces, glyph(before));
    break;
  }
  PictureList list = Project(1);
  list.Record(1).Title = "  x";
  ASSERT_TRUE(maker_.Create(Request(list)));
  const auto padded = Read().fonts.at(0).glyphs.at(0);
  list.Record(1).Title = "x";
  ASSERT_TRUE(maker_.Create(Request(list)));
  const auto plain = Read().fonts.at(0).glyphs.at(0);
  ASSERT_FALSE(padded.empty());
  ASSERT_FALSE(plain.empty());
  EXPECT_NE(padded[0].moveX, plain[0].moveX);
}

TEST_F(AlbumMakerTest, EveryFrameFollowsItsOwnPicturesStyle) {
  PictureList list;
  list.Record(1) = {1, Picture(1), "one", "1"};
  list.Insert(2, Picture(2));
  list.Record(2).ButtonStyle = "0";
  list.Insert(3, Picture(3));
  list.Record(3).ButtonStyle = "2";
  list.SwapOrders(1, 3);
  ASSERT_TRUE(maker_.Create(Request(list)));
  const Album album = Read();
  ASSERT_EQ(album.frames.size(), 4u);
  EXPECT_EQ(album.frames[0].pictures, std::vector<std::string>{"p3"});
  EXPECT_EQ(album.frames[0].buttons, (std::vector<std::string>{"round.next@5600->2", "round.last@5700->3"}));
  EXPECT_EQ(album.frames[2].pictures, std::vector<std::string>{"p2"});
  EXPECT_TRUE(album.frames[2].buttons.empty());
  EXPECT_EQ(album.frames[3].pictures, std::vector<std::string>{"p1"});
  EXPECT_EQ(album.frames[3].buttons, (std::vector<std::string>{"arrow.first@5400->1", "arrow.previous@5500->2"}));
}

TEST_F(AlbumMakerTest, TwoRunsWriteTheSameFile) {
  const PictureList list = Project(3);
  ASSERT_TRUE(maker_.Create(Request(list)));
  const Bytes first = ReadFileBytes(album_);
  ASSERT_TRUE(maker_.Create(Request(list)));
  EXPECT_EQ(ReadFileBytes(album_), first);
}

// A run that fails tells why, names the file, and leaves the album at the save
// path as it was.
TEST_F(AlbumMakerTest, FailuresWriteNothing) {
  WriteBytes(dir_.File("text.jpg"), {'h', 'i', '\n'});
  WriteBytes(dir_.File("arithmetic.jpg"), {0xFF, 0xD8, 0xFF, 0xC9, 0x00, 0x11, 8, 1, 0xE0, 2, 0x80});
  const struct {
    const char* name;
    std::function<void(PictureList&, AlbumRequest&)> change;
    std::string expected;  // found in the message
  } cases[] = {
      {"only the placeholder", [](PictureList& l, AlbumRequest&) { l.Reset(); }, "Please add image!"},
      {"no save path", [](PictureList&, AlbumRequest& r) { r.SavePath = ""; }, "Please set the save file!"},
      {"missing picture", [&](PictureList& l, AlbumRequest&) { l.Record(2).Path = dir_.File("gone.jpg"); },
       dir_.File("gone.jpg")},
      {"not a picture", [&](PictureList& l, AlbumRequest&) { l.Record(2).Path = dir_.File("text.jpg"); },
       dir_.File("text.jpg")},
      {"no frame header", [&](PictureList& l, AlbumRequest&) { l.Record(2).Path = dir_.File("arithmetic.jpg"); },
       dir_.File("arithmetic.jpg")},
      {"missing arrow", [](PictureList&, AlbumRequest& r) { r.StyleEntries[1] = "nosuch"; }, kImages + "nosuch2.jpg"},
      {"style not in the list", [](PictureList& l, AlbumRequest&) { l.Record(1).ButtonStyle = "7"; }, "7"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(album_, {'o', 'l', 'd'});
    PictureList list = Project(2);
    AlbumRequest request = Request(list);
    c.change(list, request);
    ui_.messages.clear();
    ui_.busy.clear();
    EXPECT_FALSE(maker_.Create(request));
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_NE(ui_.messages[0].text.find(c.expected), std::string::npos) << ui_.messages[0].text;
    EXPECT_EQ(ui_.messages[0].icon, MessageIcon::None);
    EXPECT_EQ(ui_.busy, (std::vector<bool>{true, false}));
    EXPECT_EQ(ReadFileBytes(album_), (Bytes{'o', 'l', 'd'}));
  }
  // Nothing but the files the test made is left in the folder.
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 4u + 3u);
}

TEST_F(AlbumMakerTest, ReportsEachPageAndThenTheWriting) {
  const PictureList list = Project(3);
  ASSERT_TRUE(maker_.Create(Request(list)));
  EXPECT_EQ(ui_.progress, (std::vector<AlbumProgress>{{0, 3}, {1, 3}, {2, 3}, {3, 3, true}}));
}

// A run cancelled at any step says so and leaves the save path as it was: an album
// there stays, and neither a file nor the save folder appears.
TEST_F(AlbumMakerTest, CancelledRunsWriteNothing) {
  const std::string folder = dir_.File("new-folder");
  for (const AlbumProgress step : {AlbumProgress{0, 2}, AlbumProgress{1, 2}, AlbumProgress{2, 2, true}}) {
    for (const bool existing : {false, true}) {
      SCOPED_TRACE(testing::PrintToString(step) + (existing ? " over an album" : " in a new folder"));
      PictureList list = Project(2);
      AlbumRequest request = Request(list);
      if (existing) {
        WriteBytes(album_, {'o', 'l', 'd'});
      } else {
        request.SavePath = folder + "/album.swf";
        request.CreateSaveFolder = true;
      }
      RecordingInterface ui;
      ui.cancelAt = step;
      EXPECT_FALSE(AlbumMaker(ui).Create(request));
      EXPECT_EQ(ui.progress.back(), step);
      EXPECT_EQ(ui.messages, (std::vector<Message>{{AlbumMaker::kCancelledMessage, MessageIcon::Information}}));
      EXPECT_EQ(ui.busy, (std::vector<bool>{true, false}));
      if (existing) {
        EXPECT_EQ(ReadFileBytes(album_), (Bytes{'o', 'l', 'd'}));
      }
      EXPECT_FALSE(std::filesystem::exists(folder));
    }
  }
  size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir_.Path())) files += entry.is_regular_file();
  EXPECT_EQ(files, 4u + 1u);

  // The maker goes on to the next run as if none had been cancelled.
  const PictureList list = Project(2);
  ASSERT_TRUE(maker_.Create(Request(list)));
  EXPECT_EQ(Read().frames.size(), 3u);
}

TEST_F(AlbumMakerTest, UnwritableSavePathIsReported) {
  const PictureList list = Project(1);
  AlbumRequest request = Request(list);
  request.SavePath = dir_.File("missing-folder/album.swf");
  EXPECT_FALSE(maker_.Create(request));
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_NE(ui_.messages[0].text.find("missing-folder/album.swf"), std::string::npos) << ui_.messages[0].text;
  EXPECT_EQ(ui_.messages[0].icon, MessageIcon::None);
}

// A save path that is a picture or an arrow of the album, under any name, is refused
// before any work; a picture not in the album is no clash.
TEST_F(AlbumMakerTest, RefusesToSaveOverItsOwnPicturesAndArrows) {
  std::filesystem::create_directories(dir_.File("image"));
  for (int arrow = 0; arrow < 4; ++arrow) {
    const std::string name = "round" + std::to_string(arrow) + ".jpg";
    std::filesystem::copy_file(kImages + name, dir_.File("image/" + name));
  }
  const std::string roundNext = dir_.File("image/round2.jpg");
  std::filesystem::create_hard_link(Picture(2), dir_.File("hard.swf"));
  std::filesystem::create_symlink(roundNext, dir_.File("soft.swf"));
  const struct {
    std::string savePath;
    std::string says;
  } cases[] = {
      {Picture(2), "it is the picture '" + Picture(2) + "' of the album."},
      {dir_.File("hard.swf"), "it is the picture '" + Picture(2) + "' of the album."},
      {dir_.File("image/../image/round0.jpg"),
       "it is the arrow picture '" + dir_.File("image/") + "round0.jpg' of the style round."},
      {dir_.File("soft.swf"), "it is the arrow picture '" + roundNext + "' of the style round."},
  };
  const PictureList list = Project(2, "2");  // round
  for (const auto& c : cases) {
    SCOPED_TRACE(c.savePath);
    const Bytes before = ReadFileBytes(c.savePath);
    AlbumRequest request = Request(list);
    request.SavePath = c.savePath;
    request.ImageFolder = dir_.File("image/");
    ui_.messages.clear();
    EXPECT_FALSE(maker_.Create(request));
    EXPECT_EQ(ui_.messages, (std::vector<Message>{{"Cannot save the album as '" + c.savePath + "': " + c.says,
                                                   MessageIcon::None}}));
    EXPECT_EQ(ReadFileBytes(c.savePath), before);
  }

  AlbumRequest request = Request(list);
  request.SavePath = Picture(3);
  EXPECT_TRUE(maker_.Create(request));
}

TEST_F(AlbumMakerTest, TheSaveFolderIsMadeOnlyWhenTheAlbumIsWritten) {
  PictureList list = Project(1);
  AlbumRequest request = Request(list);
  request.SavePath = dir_.File("Pictavo/album.swf");
  request.CreateSaveFolder = true;
  list.Record(1).Path = dir_.File("missing.jpg");
  EXPECT_FALSE(maker_.Create(request));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("Pictavo")));
  list.Record(1).Path = Picture(1);
  ASSERT_TRUE(maker_.Create(request));
  ASSERT_TRUE(maker_.Create(Request(list)));
  EXPECT_EQ(ReadFileBytes(request.SavePath), ReadFileBytes(album_));
}

::testing::Environment* const registration = ::testing::AddGlobalTestEnvironment(new VantorRegistration);

}  // namespace

// Kept proportions: the picture fits inside the stage, centred, white beside it; without
// them it is stretched to the stage, and a picture of the stage's proportions fills it
// either way.
TEST_F(AlbumMakerTest, KeepProportionsFitsEachPictureInsideTheStage) {
  struct Case {
    const char* name;
    Bytes picture;
    int32_t xmin, ymin, xmax, ymax;
  };
  const Case cases[] = {
      {"portrait", MakeJpeg(24, 48), 2000, 0, 4000, 4000},
      {"4:3", known_["p1"], 333, 0, 5667, 4000},  // 32 x 24
      {"wide", MakeJpeg(64, 16), 0, 1250, 6000, 2750},
      {"stage", MakeJpeg(48, 32), 0, 0, 6000, 4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(Picture(1), c.picture);
    PictureList list = Project(1, "");
    AlbumRequest request = Request(list);
    request.KeepProportions = true;
    ASSERT_TRUE(maker_.Create(request));
    const Album fitted = Read();
    ASSERT_EQ(fitted.frames[0].placements.size(), 1u);
    const RectRecord& place = fitted.frames[0].placements[0];
    EXPECT_EQ((std::array{place.xmin, place.ymin, place.xmax, place.ymax}), (std::array{c.xmin, c.ymin, c.xmax, c.ymax}));

    ASSERT_TRUE(maker_.Create(Request(list)));
    const RectRecord stretched = Read().frames[0].placements.at(0);
    EXPECT_EQ((std::array{stretched.xmin, stretched.ymin, stretched.xmax, stretched.ymax}),
              (std::array{0, 0, 6000, 4000}));
  }
}

// A camera picture turned a quarter fits as it is shown: a 4:3 picture stored on its
// side stands 3:4 in the middle of the stage. Its shape lies centred on the origin, its
// stored width along the stage's height, and the placement turns it there.
TEST_F(AlbumMakerTest, KeepProportionsFitsATurnedPictureAsItIsShown) {
  Bytes turned = MakeJpeg(64, 48);
  AddExifOrientation(turned, 6);
  WriteBytes(Picture(1), turned);
  PictureList list = Project(1, "");
  AlbumRequest request = Request(list);
  request.KeepProportions = true;
  ASSERT_TRUE(maker_.Create(request));
  const RectRecord fitted = Read().frames[0].placements.at(0);
  EXPECT_EQ((std::array{fitted.xmin, fitted.ymin, fitted.xmax, fitted.ymax}), (std::array{-2000, -1500, 2000, 1500}));
  ASSERT_TRUE(maker_.Create(Request(list)));
  const RectRecord stretched = Read().frames[0].placements.at(0);
  EXPECT_EQ((std::array{stretched.xmin, stretched.ymin, stretched.xmax, stretched.ymax}),
            (std::array{-2000, -3000, 2000, 3000}));
}

// A small album stores a large picture decoded at a reduced scale, still at least twice
// the stage, and its reduced copy goes with the run; a small picture stays as it is.
TEST_F(AlbumMakerTest, SmallAlbumReducesLargePicturesOnly) {
  // The reduced copies go where TMPDIR says, here a folder of the test's own.
  TempDir temporary;
  struct Variable {
    explicit Variable(const std::string& value) { setenv("TMPDIR", value.c_str(), 1); }
    ~Variable() { unsetenv("TMPDIR"); }
  } tmpdir(temporary.Path());
  Bytes large = MakeJpeg(2400, 1600);
  AddExifOrientation(large, 6);
  WriteBytes(Picture(1), large);
  known_["large"] = large;
  const PictureList list = Project(2, "");

  ASSERT_TRUE(maker_.Create(Request(list)));
  const Bytes plain = ReadFileBytes(album_);
  EXPECT_EQ(Read().frames[0].pictures, std::vector<std::string>{"large"});

  AlbumRequest request = Request(list);
  request.Small = true;
  ASSERT_TRUE(maker_.Create(request)) << ui_.messages.back().text;
  const Bytes small = ReadFileBytes(album_);
  EXPECT_LT(small.size() * 4, plain.size());
  const Album album = Read();
  const Bytes reduced = JpegInBitmap(album.frames[0].pictureData.at(0));
  const JpegDimensions size = DecodedSize(reduced);
  EXPECT_GE(size.width, 600);
  EXPECT_GE(size.height, 400);
  EXPECT_LE(size.width, 1200);
  EXPECT_LE(size.height, 800);
  WriteBytes(dir_.File("reduced.jpg"), reduced);
  const auto head = ReadPictureSize(dir_.File("reduced.jpg"));
  ASSERT_TRUE(head);
  EXPECT_EQ(head->Orientation, 6);
  EXPECT_EQ(album.frames[2].pictures, std::vector<std::string>{"p2"});
  EXPECT_TRUE(std::filesystem::is_empty(temporary.Path()));
}
