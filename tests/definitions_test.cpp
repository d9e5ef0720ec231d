// Every file a movie writes defines each character it uses, once, under an id of
// its own: also for objects shared between movies or kept across a write.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <optional>
#include <string>

#include "swf/core/CharacterIds.h"
#include "swf/interactive/ButtonObject.h"
#include "swf/movie/Movie.h"
#include "swf/shapes/PictureShape.h"
#include "swf/shapes/RectangleShape.h"
#include "swf/sound/SoundObject.h"
#include "swf/text/EditTextObject.h"
#include "swf/text/FontObject.h"
#include "swf/text/TextObject.h"
#include "tests/support/FakeObject.h"
#include "tests/support/SwfReader.h"
#include "tests/support/TagNames.h"
#include "tests/support/TempDir.h"
#include "tests/support/TinyGlyph.h"
#include "tests/support/WavFile.h"

using namespace swf;

namespace {

const std::string kQuadrants = std::string(FIXTURES_DIR) + "/quadrants.jpg";

uint16_t FirstUI16(const swftest::Tag& tag) { return static_cast<uint16_t>(tag.body[0] | tag.body[1] << 8); }

bool DefinesCharacter(const swftest::Tag& tag) {
  const std::string name = swftest::NameOf(tag);
  for (const char* kind : {"DefineFont", "DefineSound", "DefineBitsJPEG2", "DefineShape3", "DefineText2",
                           "DefineButton2", "DefineEditText"}) {
    if (name == kind) return true;
  }
  return false;
}

// Checks what a reader needs: ids defined once, and every id a tag uses defined
// before it, by a definition of the right kind; texts use glyphs their font has.
void ExpectSelfContained(const swftest::SwfFile& file) {
  EXPECT_EQ(file.fileLength, file.actualSize);  // pictures and sounds counted
  std::map<uint16_t, std::string> kinds;  // id -> the tag that defines it
  std::map<uint16_t, size_t> glyphCounts;
  for (const swftest::Tag& tag : file.tags) {
    const std::string name = swftest::NameOf(tag);
    const auto uses = [&](uint16_t id, std::optional<std::string> wantedKind, const char* what) {
      const auto found = kinds.find(id);
      ASSERT_NE(found, kinds.end()) << what << " in " << name << " uses undefined character " << id;
      if (wantedKind) {
        EXPECT_EQ(found->second, *wantedKind) << what << " uses character " << id;
      }
    };
    if (name == "PlaceObject2") {
      uses(swftest::DecodePlaceObject2(tag).characterId, std::nullopt, "a placement");
    } else if (name == "StartSound") {
      uses(FirstUI16(tag), "DefineSound", "a start");
    } else if (name == "DefineShape3") {
      for (const auto& fill : swftest::DecodeDefineShape3(tag).fills) {
        if ((fill.type & 0x40) && fill.bitmapId != 0xFFFF) uses(fill.bitmapId, "DefineBitsJPEG2", "a bitmap fill");
      }
    } else if (name == "DefineText2") {
      for (const auto& record : swftest::DecodeDefineText2(tag).records) {
        if (!(record.flags & 0x08)) continue;
        uses(record.fontId, "DefineFont", "a text");
        for (const auto& [index, advance] : record.glyphs) EXPECT_LT(index, glyphCounts[record.fontId]);
      }
    } else if (name == "DefineButton2") {
      for (const auto& record : swftest::DecodeDefineButton2(tag).records) {
        uses(record.characterId, std::nullopt, "a button state");
      }
    }
    if (DefinesCharacter(tag)) {
      const uint16_t id = FirstUI16(tag);
      EXPECT_NE(id, 0);
      EXPECT_TRUE(kinds.emplace(id, name).second) << "character " << id << " is defined twice";
      if (name == "DefineFont") glyphCounts[id] = swftest::DecodeDefineFont(tag).glyphs.size();
    }
  }
}

// One object of every kind that defines a character.
struct Cast {
  Cast() {
    EXPECT_TRUE(ReadJpegFile(kQuadrants, jpeg).ok());
    EXPECT_TRUE(PictureShape::Make(0, 0, 100, 100, 32, 24, jpeg, picture).ok());
    EXPECT_TRUE(font->AddGlyphEntry(swftest::TinyGlyph(), 'A', 500).ok());
    text = std::make_shared<TextObject>("A", font);
    button = std::make_unique<ButtonObject>(std::make_shared<RectangleShape>(0, 0, 50, 50),
                                            ButtonObject::ColorOffset{}, ButtonObject::ColorOffset{});
    const auto wav = swftest::WavFile().Format(1, 11025, 16).Data16({0, 100, 200, 300}).Bytes();
    EXPECT_TRUE(SoundObject::Make(wav, sound).ok());
  }
  std::vector<DisplayObject*> All() {
    return {rectangle.get(), picture.get(), text.get(), button.get(), sound.get(), field.get()};
  }

  JpegBytes jpeg;
  std::shared_ptr<RectangleShape> rectangle = std::make_shared<RectangleShape>(0, 0, 10, 10);
  std::unique_ptr<PictureShape> picture;
  std::shared_ptr<FontObject> font = std::make_shared<FontObject>("Test");
  std::shared_ptr<TextObject> text;
  std::unique_ptr<ButtonObject> button;
  std::unique_ptr<SoundObject> sound;
  std::unique_ptr<EditTextObject> field = std::make_unique<EditTextObject>(0, 0, 100, 20, "x");
};

class Definitions : public ::testing::Test {
 protected:
  void SetUp() override { ResetCharacterIds(); }

  swftest::SwfFile WriteAndRead(Movie& movie, const std::string& name) {
    const std::string path = dir_.File(name);
    const Status status = movie.Write(path);
    EXPECT_TRUE(status.ok()) << status.Message();
    return swftest::ReadSwf(path);
  }

  static void AddAll(Movie& movie, Cast& cast, int frame = 0) {
    for (DisplayObject* object : cast.All()) ASSERT_TRUE(movie.GetFrame(frame)->AddObject(*object).ok());
  }

  swftest::TempDir dir_;
};

TEST_F(Definitions, EveryMovieDefinesWhatItUses) {
  Cast cast;
  Movie first, second;
  AddAll(first, cast);
  AddAll(second, cast);  // built side by side
  AddAll(first, cast, 1);
  const auto firstFile = WriteAndRead(first, "first.swf");
  AddAll(first, cast);  // the same movie after its write
  AddAll(second, cast, 1);
  const auto secondFile = WriteAndRead(second, "second.swf");
  const auto again = WriteAndRead(first, "again.swf");
  for (const auto* file : {&firstFile, &secondFile, &again}) {
    ExpectSelfContained(*file);
    EXPECT_EQ(file->Frame(0).size(), firstFile.Frame(0).size());
  }
  // Added to a movie that defines it already, an object is only placed: four
  // placements, the sound's start, and the field, which defines itself every time.
  EXPECT_EQ(firstFile.Frame(1).size(), 7u);
}

TEST_F(Definitions, IdsDrawnBeforeAWriteDoNotCollideAfterIt) {
  Cast cast;  // the picture, font and sound draw their ids now
  Movie movie;
  ASSERT_TRUE(movie.GetFrame(0)->AddObject(*cast.rectangle).ok());
  ASSERT_TRUE(movie.Write(dir_.File("before.swf")).ok());
  RectangleShape fresh(0, 0, 5, 5);  // draws 1 again
  ASSERT_TRUE(movie.GetFrame(0)->AddObject(fresh).ok());
  AddAll(movie, cast);
  ExpectSelfContained(WriteAndRead(movie, "after.swf"));
}

TEST_F(Definitions, OrdinaryFlowKeepsItsIds) {
  Cast cast;  // font 1, bitmap 2, sound 3
  Movie movie;
  AddAll(movie, cast);
  const auto file = WriteAndRead(movie, "movie.swf");
  std::vector<uint16_t> ids;
  for (const auto& tag : file.tags) {
    if (DefinesCharacter(tag)) ids.push_back(FirstUI16(tag));
  }
  // Rectangle 4; bitmap 2 and picture 5; font 1 and text 6; button state 7 and
  // button 8; sound 3; field 9.
  EXPECT_EQ(ids, (std::vector<uint16_t>{4, 2, 5, 1, 6, 7, 8, 3, 9}));
  ExpectSelfContained(file);
}

TEST_F(Definitions, TextsReferToAFontDefinitionHoldingTheirGlyphs) {
  auto font = std::make_shared<FontObject>("Test");
  ASSERT_TRUE(font->AddGlyphEntry(swftest::TinyGlyph(), 'A', 500).ok());
  TextObject first("A", font);
  Movie movie;
  ASSERT_TRUE(movie.GetFrame(0)->AddObject(first).ok());
  ASSERT_TRUE(font->AddGlyphEntry(swftest::TinyGlyph(), 'B', 500).ok());  // after the font's definition
  TextObject second("AB", font);
  ASSERT_TRUE(movie.GetFrame(0)->AddObject(second).ok());
  ASSERT_TRUE(movie.GetFrame(1)->AddObject(first).ok());  // defined: placed only
  const auto file = WriteAndRead(movie, "movie.swf");
  EXPECT_EQ(swftest::TagNames(file),
            (swftest::TagNameList{"DefineFont", "DefineFontInfo", "DefineText2", "PlaceObject2", "DefineFont",
                                  "DefineFontInfo", "DefineText2", "PlaceObject2", "ShowFrame", "PlaceObject2",
                                  "ShowFrame"}));
  EXPECT_EQ(swftest::DecodeDefineFont(file.tags[4]).glyphs.size(), 2u);
  ExpectSelfContained(file);
}

TEST_F(Definitions, MovieWithMoreCharactersThanIdsIsRefusedAtTheAdditionAndTheFileKept) {
  const std::string path = dir_.File("movie.swf");
  {
    Movie small;
    ASSERT_TRUE(small.Write(path).ok());
  }
  const auto before = swftest::ReadFileBytes(path);

  Movie movie;
  std::vector<swftest::FakeObject> objects(65537);
  for (auto& object : objects) object.SetInButton();  // defined, never placed
  for (size_t i = 0; i < 65535; ++i) ASSERT_TRUE(movie.GetFrame(0)->AddObject(objects[i]).ok());
  // The addition past the last id is refused, and so is the next, which is not
  // even defined; the write gives the same reason.
  const Status added = movie.GetFrame(0)->AddObject(objects[65535]);
  const Status next = movie.GetFrame(1)->AddObject(objects[65536]);
  EXPECT_FALSE(objects[65536].DefinedIn(movie));
  const Status refused = movie.Write(path);
  for (const Status& status : {added, next, refused}) {
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.Message(), refused.Message());
  }
  EXPECT_NE(refused.Message().find("65535"), std::string::npos) << refused.Message();
  EXPECT_EQ(swftest::ReadFileBytes(path), before);
  objects.pop_back();

  // 65535 characters fit, each under its own id.
  for (size_t i = 1; i < objects.size(); ++i) ASSERT_TRUE(movie.GetFrame(0)->AddObject(objects[i]).ok());
  ExpectSelfContained(WriteAndRead(movie, "full.swf"));
}

TEST_F(Definitions, MovieWithMorePlacementsThanDepthsIsRefusedAtTheAdditionAndTheFileKept) {
  const std::string path = dir_.File("movie.swf");
  swftest::FakeObject object;
  Movie movie;
  for (int i = 0; i < 65536; ++i) ASSERT_TRUE(movie.GetFrame(0)->AddObject(object).ok());
  const auto full = WriteAndRead(movie, "movie.swf");
  EXPECT_EQ(swftest::DecodePlaceObject2(full.tags[full.tags.size() - 2]).depth, 65535);  // before ShowFrame
  const auto before = swftest::ReadFileBytes(path);

  for (int i = 0; i < 65536; ++i) ASSERT_TRUE(movie.GetFrame(0)->AddObject(object).ok());
  // The placement past the last depth is refused, and so is every addition after
  // it, with the reason the write gives.
  swftest::FakeObject other;
  const Status added = movie.GetFrame(0)->AddObject(object);
  const Status next = movie.GetFrame(1)->AddObject(other);
  EXPECT_FALSE(other.DefinedIn(movie));
  const Status refused = movie.Write(path);
  for (const Status& status : {added, next, refused}) {
    EXPECT_FALSE(status.ok());
    EXPECT_EQ(status.Message(), refused.Message());
  }
  EXPECT_NE(refused.Message().find("65537"), std::string::npos) << refused.Message();
  EXPECT_EQ(swftest::ReadFileBytes(path), before);
}

TEST(MovieSettings, ValuesTheHeaderCannotHoldAreRefused) {
  const struct {
    int32_t width, height, rate;
    bool accepted;
  } cases[] = {
      {0, 0, 0, true},          {65535, 65535, 255, true}, {70000, 100, 12, false}, {100, 65536, 12, false},
      {-1, 100, 12, false},     {100, 100, 256, false},    {100, 100, -1, false},
  };
  swftest::TempDir dir;
  const std::string path = dir.File("settings.swf");
  for (const auto& c : cases) {
    Movie fresh;
    const bool sizeOk = fresh.SetSize(c.width, c.height).ok();
    const bool rateOk = fresh.SetFrameRate(c.rate).ok();
    EXPECT_EQ(sizeOk && rateOk, c.accepted) << c.width << " x " << c.height << " at " << c.rate;
    // A refused value leaves the one before it in the header.
    const Status written = fresh.Write(path);
    ASSERT_TRUE(written.ok()) << written.Message();
    const auto file = swftest::ReadSwf(path);
    EXPECT_EQ(file.frameSize.xmax, sizeOk ? c.width : 11000) << c.width;
    EXPECT_EQ(file.frameSize.ymax, sizeOk ? c.height : 8000) << c.height;
    EXPECT_EQ(file.frameRate, rateOk ? c.rate : 12) << c.rate;
  }
}

}  // namespace
