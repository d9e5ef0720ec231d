#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "album/AlbumMaker.h"
#include "album/ExifOrientation.h"
#include "album/PictureFiles.h"
#include "album/ProjectAlbum.h"
#include "tests/album/AlbumReading.h"
#include "tests/album/TestJpeg.h"
#include "tests/support/FolderEntries.h"
#include "tests/support/TagNames.h"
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

  // An album of pictures 1..n, each with `style` and a title, saved at album_.
  AlbumModel Model(int n, std::optional<std::string> style = "arrow") const {
    AlbumModel model;
    for (int i = 1; i <= n; ++i) model.Pages.push_back({Picture(i), "Title " + std::to_string(i), style});
    model.Options.SavePath = album_;
    model.Options.ImageFolder = kImages;
    model.Options.BlankTitle = kBlankTitle;
    return model;
  }

  static constexpr const char* kBlankTitle = "No title";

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
    ASSERT_TRUE(maker_.Create(Model(c.n)));
    const Album album = Read();
    EXPECT_EQ(album.file.frameCount, static_cast<int>(c.frames.size()));
    ASSERT_EQ(album.frames.size(), c.frames.size());
    for (size_t f = 0; f < c.frames.size(); ++f) {
      EXPECT_EQ(album.frames[f].buttons, c.frames[f]) << "frame " << f;
      // Position 1 on frames 0 and 1 (placed once), position k on frame k.
      const bool empty = f == 1;
      const std::string picture = "p" + std::to_string(f == 0 ? 1 : f);
      EXPECT_EQ(album.frames[f].pictures, empty ? Names{} : Names{picture});
      EXPECT_EQ(album.frames[f].titles.size(), empty ? 0u : 1u);
    }
    EXPECT_EQ(album.file.frameSize.xmax, 6000);
    EXPECT_EQ(album.file.frameSize.ymax, 4000);
    EXPECT_EQ(album.file.frameRate, 1);
  }
  // A success is the caller's to tell.
  EXPECT_EQ(ui_.messages, std::vector<Message>());
  EXPECT_EQ(ui_.busy, (std::vector<bool>{true, false, true, false, true, false}));
}

// What the album shows, read back from the file: a picture that is not square lays its
// width across the stage, the title is light green at the stage's top left, and an arrow
// turns red under the pointer and purple while pressed.
TEST_F(AlbumMakerTest, PictureTitleAndArrowsAreDrawnAsDesigned) {
  WriteBytes(Picture(1), MakeJpeg(64, 16));
  ASSERT_TRUE(maker_.Create(Model(2)));
  const Album album = Read();
  // Twips a pixel: 6000 across 64 pixels, 4000 down 16.
  const MatrixRecord& fill = album.frames[0].fills.at(0);
  EXPECT_NEAR(fill.scaleX / 65536.0, 6000.0 / 64, 1);
  EXPECT_NEAR(fill.scaleY / 65536.0, 4000.0 / 16, 1);
  for (const size_t f : {0u, 2u}) {
    SCOPED_TRACE(f);
    const AlbumTitle& title = album.frames[f].titles.at(0);
    EXPECT_EQ(title.color, (RgbaRecord{100, 255, 128, 255}));
    // From x 40; its glyph's top 200 twips down, less the font's ascent.
    EXPECT_GE(title.x, 40);
    EXPECT_LT(title.x, 50);
    EXPECT_GE(title.y, 100);
    EXPECT_LT(title.y, 130);
  }
  const ArrowTint redThenPurple{{128, 34, 34, 0}, {128, -128, 0, 0}};
  EXPECT_EQ(album.frames[0].tints, std::vector<ArrowTint>(2, redThenPurple));
  EXPECT_EQ(album.frames[2].tints, std::vector<ArrowTint>(2, redThenPurple));
}

TEST_F(AlbumMakerTest, WithoutAutoplayTheFirstFrameStopsBeforeItsPicture) {
  AlbumModel model = Model(2);
  model.Options.Autoplay = false;
  ASSERT_TRUE(maker_.Create(model));
  Album album = Read();
  EXPECT_EQ(album.frames[0].actions, (std::vector<std::vector<uint8_t>>{{0x07}}));
  EXPECT_TRUE(album.frames[0].beforePicture);
  EXPECT_TRUE(album.frames[2].actions.empty());
  // White background on frame 0.
  const auto first = album.file.Frame(0);
  ASSERT_FALSE(first.empty());
  EXPECT_EQ(NameOf(first[0]), "SetBackgroundColor");
  EXPECT_EQ(first[0].body, (Bytes{255, 255, 255}));

  model.Options.Autoplay = true;
  ASSERT_TRUE(maker_.Create(model));
  album = Read();
  for (const AlbumFrame& frame : album.frames) EXPECT_TRUE(frame.actions.empty());
}

TEST_F(AlbumMakerTest, NoButtonsWithoutAStyle) {
  ASSERT_TRUE(maker_.Create(Model(3, std::nullopt)));
  for (const AlbumFrame& frame : Read().frames) EXPECT_TRUE(frame.buttons.empty());
}

// The whole title is one glyph: its outline shows what was drawn.
TEST_F(AlbumMakerTest, TitleOfSpacesShowsTheBlankTitleAndOtherTitlesKeepTheirSpaces) {
  const auto glyph = [&](const std::string& title) {
    AlbumModel model = Model(1);
    model.Pages[0].Title = title;
    EXPECT_TRUE(maker_.Create(model));
    const Album album = Read();
    EXPECT_EQ(album.fonts.size(), 1u);
    return album.frames.at(0).titles.at(0).outline;
  };
  const auto spaces = glyph("   ");
  EXPECT_GT(spaces.size(), 100u);
  EXPECT_EQ(spaces, glyph(kBlankTitle));
  EXPECT_EQ(glyph(""), spaces);
  EXPECT_NE(glyph("  x"), glyph("x"));
}

TEST_F(AlbumMakerTest, EveryFrameFollowsItsOwnPicturesStyle) {
  const std::vector<ProjectPicture> pictures = {
      {Picture(3), "", 1}, {Picture(2), "", std::nullopt}, {Picture(1), "one", 0}};
  const ProjectAlbum project = AlbumOfProject(pictures, {"arrow", "round"}, Model(0).Options);
  ASSERT_EQ(project.Problem, "");
  ASSERT_TRUE(maker_.Create(project.Album));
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
  ASSERT_TRUE(maker_.Create(Model(3)));
  const Bytes first = ReadFileBytes(album_);
  ASSERT_TRUE(maker_.Create(Model(3)));
  EXPECT_EQ(ReadFileBytes(album_), first);
}

// A run that fails tells why, names the file, and leaves the album at the save
// path as it was.
TEST_F(AlbumMakerTest, FailuresWriteNothing) {
  WriteBytes(dir_.File("text.jpg"), {'h', 'i', '\n'});
  WriteBytes(dir_.File("arithmetic.jpg"), {0xFF, 0xD8, 0xFF, 0xC9, 0x00, 0x11, 8, 1, 0xE0, 2, 0x80});
  const struct {
    const char* name;
    std::function<void(AlbumModel&)> change;
    std::string expected;  // the message
  } cases[] = {
      {"no pages", [](AlbumModel& m) { m.Pages.clear(); }, "Please add image!"},
      {"no save path", [](AlbumModel& m) { m.Options.SavePath = ""; }, "Please set the save file!"},
      {"missing picture", [&](AlbumModel& m) { m.Pages[1].Path = dir_.File("gone.jpg"); },
       "Cannot read the picture '" + dir_.File("gone.jpg") + "': cannot open it: No such file or directory."},
      {"not a picture", [&](AlbumModel& m) { m.Pages[1].Path = dir_.File("text.jpg"); },
       "Cannot read the picture '" + dir_.File("text.jpg") + "': it is no JPEG picture."},
      {"a folder", [&](AlbumModel& m) { m.Pages[1].Path = dir_.Path(); },
       "Cannot read the picture '" + dir_.Path() + "': it is not a regular file."},
      {"no frame header", [&](AlbumModel& m) { m.Pages[1].Path = dir_.File("arithmetic.jpg"); },
       "Cannot read the size of the picture '" + dir_.File("arithmetic.jpg") + "': its frame header is missing."},
      {"missing arrow", [](AlbumModel& m) { m.Pages[0].Style = "nosuch"; }, kImages + "nosuch2.jpg"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(album_, {'o', 'l', 'd'});
    AlbumModel model = Model(2);
    c.change(model);
    ui_.messages.clear();
    ui_.busy.clear();
    EXPECT_FALSE(maker_.Create(model));
    ASSERT_EQ(ui_.messages.size(), 1u);
    EXPECT_NE(ui_.messages[0].text.find(c.expected), std::string::npos) << ui_.messages[0].text;
    EXPECT_EQ(ui_.messages[0].icon, MessageIcon::None);
    EXPECT_EQ(ui_.busy, (std::vector<bool>{true, false}));
    EXPECT_EQ(ReadFileBytes(album_), (Bytes{'o', 'l', 'd'}));
  }
  // Nothing but the files the test made is left in the folder.
  EXPECT_EQ(FolderEntries(dir_.Path()).size(), 4u + 3u);
}

TEST_F(AlbumMakerTest, ReportsEachPageAndThenTheWriting) {
  ASSERT_TRUE(maker_.Create(Model(3)));
  EXPECT_EQ(ui_.progress, (std::vector<AlbumProgress>{{0, 3}, {1, 3}, {2, 3}, {3, 3, true}}));
}

// A run cancelled at any step says so and leaves the save path as it was: an album
// there stays, and neither a file nor the save folder appears.
TEST_F(AlbumMakerTest, CancelledRunsWriteNothing) {
  const std::string folder = dir_.File("new-folder");
  for (const AlbumProgress step : {AlbumProgress{0, 2}, AlbumProgress{1, 2}, AlbumProgress{2, 2, true}}) {
    for (const bool existing : {false, true}) {
      SCOPED_TRACE(testing::PrintToString(step) + (existing ? " over an album" : " in a new folder"));
      AlbumModel model = Model(2);
      if (existing) {
        WriteBytes(album_, {'o', 'l', 'd'});
      } else {
        model.Options.SavePath = folder + "/album.swf";
        model.Options.CreateSaveFolder = true;
      }
      RecordingInterface ui;
      ui.cancelAt = step;
      EXPECT_FALSE(AlbumMaker(ui).Create(model));
      EXPECT_EQ(ui.progress.back(), step);
      EXPECT_EQ(ui.messages, (std::vector<Message>{{AlbumMaker::kCancelledMessage, MessageIcon::Information}}));
      EXPECT_EQ(ui.busy, (std::vector<bool>{true, false}));
      if (existing) {
        EXPECT_EQ(ReadFileBytes(album_), (Bytes{'o', 'l', 'd'}));
      }
      EXPECT_FALSE(std::filesystem::exists(folder));
    }
  }
  EXPECT_EQ(FolderEntries(dir_.Path()).size(), 4u + 1u);

  // The maker goes on to the next run as if none had been cancelled.
  ASSERT_TRUE(maker_.Create(Model(2)));
  EXPECT_EQ(Read().frames.size(), 3u);
}

TEST_F(AlbumMakerTest, UnwritableSavePathIsReported) {
  AlbumModel model = Model(1);
  model.Options.SavePath = dir_.File("missing-folder/album.swf");
  EXPECT_FALSE(maker_.Create(model));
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
  for (const auto& c : cases) {
    SCOPED_TRACE(c.savePath);
    const Bytes before = ReadFileBytes(c.savePath);
    AlbumModel model = Model(2, "round");
    model.Options.SavePath = c.savePath;
    model.Options.ImageFolder = dir_.File("image/");
    ui_.messages.clear();
    EXPECT_FALSE(maker_.Create(model));
    EXPECT_EQ(ui_.messages, (std::vector<Message>{{"Cannot save the album as '" + c.savePath + "': " + c.says,
                                                   MessageIcon::None}}));
    EXPECT_EQ(ReadFileBytes(c.savePath), before);
  }

  AlbumModel model = Model(2, "round");
  model.Options.SavePath = Picture(3);
  EXPECT_TRUE(maker_.Create(model));
}

TEST_F(AlbumMakerTest, TheSaveFolderIsMadeOnlyWhenTheAlbumIsWritten) {
  AlbumModel model = Model(1);
  model.Options.SavePath = dir_.File("Pictavo/album.swf");
  model.Options.CreateSaveFolder = true;
  model.Pages[0].Path = dir_.File("missing.jpg");
  EXPECT_FALSE(maker_.Create(model));
  EXPECT_FALSE(std::filesystem::exists(dir_.File("Pictavo")));
  model.Pages[0].Path = Picture(1);
  ASSERT_TRUE(maker_.Create(model));
  ASSERT_TRUE(maker_.Create(Model(1)));
  EXPECT_EQ(ReadFileBytes(model.Options.SavePath), ReadFileBytes(album_));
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
    AlbumModel model = Model(1, std::nullopt);
    model.Options.KeepProportions = true;
    ASSERT_TRUE(maker_.Create(model));
    const Album fitted = Read();
    ASSERT_EQ(fitted.frames[0].placements.size(), 1u);
    const RectRecord& place = fitted.frames[0].placements[0];
    EXPECT_EQ((std::array{place.xmin, place.ymin, place.xmax, place.ymax}), (std::array{c.xmin, c.ymin, c.xmax, c.ymax}));

    ASSERT_TRUE(maker_.Create(Model(1, std::nullopt)));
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
  AlbumModel model = Model(1, std::nullopt);
  model.Options.KeepProportions = true;
  ASSERT_TRUE(maker_.Create(model));
  const RectRecord fitted = Read().frames[0].placements.at(0);
  EXPECT_EQ((std::array{fitted.xmin, fitted.ymin, fitted.xmax, fitted.ymax}), (std::array{-2000, -1500, 2000, 1500}));
  ASSERT_TRUE(maker_.Create(Model(1, std::nullopt)));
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
  AlbumModel model = Model(2, std::nullopt);

  ASSERT_TRUE(maker_.Create(model));
  const Bytes plain = ReadFileBytes(album_);
  EXPECT_EQ(Read().frames[0].pictures, std::vector<std::string>{"large"});

  model.Options.Small = true;
  ASSERT_TRUE(maker_.Create(model)) << ui_.messages.back().text;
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
