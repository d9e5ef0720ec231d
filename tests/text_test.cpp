/*
 * Tests how fonts and texts are written into a movie and read back through the dump reader. The
 * Texts fixture builds fonts from code and advance pairs using tiny glyphs. Each test adds fonts
 * or texts to frames, writes the movie, and decodes the DefineFont, DefineFontInfo and DefineText2
 * bodies. Character ids restart at 1 for each test, so the first font is id 1. Code-page tests
 * switch the process code page and restore 1252 afterwards.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/system/CodePage.h"
#include "swf/core/CharacterIds.h"
#include "swf/movie/Movie.h"
#include "swf/text/FontObject.h"
#include "swf/text/TextObject.h"
#include "tests/support/MovieFixture.h"
#include "tests/support/SwfReader.h"
#include "tests/support/TagNames.h"
#include "tests/support/TinyGlyph.h"

using namespace swf;

namespace {

class Texts : public swftest::MovieFixture {
 protected:
  // Each pair becomes a glyph whose move equals the code, keyed by that code and given that
  // advance.
  std::shared_ptr<FontObject> Font(std::vector<std::pair<int32_t, int32_t>> codesAndAdvances,
                                   std::string name = "Test") {
    auto font = std::make_shared<FontObject>(std::move(name));
    for (auto [code, advance] : codesAndAdvances) {
      EXPECT_TRUE(font->AddGlyphEntry(swftest::TinyGlyph(code), code, advance).ok());
    }
    return font;
  }
};

TEST_F(Texts, FontIsDefinedOnceWithOffsetsAndCodesAndNeverPlaced) {
  auto font = Font({{65, 500}, {300, 600}, {-23, 700}});
  // Though added to two frames, the font is defined once and never placed: the expected tags have
  // no PlaceObject2.
  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(*font).ok());
  ASSERT_TRUE(movie_.GetFrame(1)->AddObject(*font).ok());
  EXPECT_TRUE(font->AddGlyphEntry(swftest::TinyGlyph(), 66, 1).ok());  // too late to be written
  EXPECT_EQ(font->FindGlyph(66), 3);

  const auto file = WriteAndRead();
  EXPECT_EQ(swftest::TagNames(file), (swftest::TagNameList{"DefineFont", "DefineFontInfo", "ShowFrame", "ShowFrame"}));
  const auto def = swftest::DecodeDefineFont(file.tags[0]);
  EXPECT_EQ(def.id, 1);
  ASSERT_EQ(def.glyphs.size(), 3u);
  // Offsets begin at 6, past three 2-byte offsets, and step by one glyph length, so the three
  // glyphs are expected to write equal sizes.
  const uint16_t length = def.offsets[1] - def.offsets[0];
  EXPECT_EQ(def.offsets, (std::vector<uint16_t>{6, static_cast<uint16_t>(6 + length),
                                                static_cast<uint16_t>(6 + 2 * length)}));
  const auto info = swftest::DecodeDefineFontInfo(file.tags[1]);
  EXPECT_EQ(info.fontId, 1);
  EXPECT_EQ(info.name, "Test");
  EXPECT_EQ(info.flags, 0x10);
  EXPECT_EQ(info.codes, (std::vector<uint8_t>{65, 44, 0xE9}));  // low bytes: 300 is 44
}

TEST_F(Texts, EmptyAndNamelessFontsAndLongNames) {
  auto empty = Font({}, "");
  auto longName = Font({}, std::string(300, 'n'));
  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(*empty).ok());
  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(*longName).ok());
  const auto file = WriteAndRead();
  EXPECT_EQ(swftest::Hex(file.tags[0].body), "01 00");  // the id alone: no glyph
  EXPECT_TRUE(swftest::DecodeDefineFont(file.tags[0]).glyphs.empty());
  EXPECT_EQ(swftest::DecodeDefineFontInfo(file.tags[1]).name, "");
  // Each font writes DefineFont and then DefineFontInfo, so the second font's info is tags[3]; its
  // 300-character name is cut to 255.
  EXPECT_EQ(swftest::DecodeDefineFontInfo(file.tags[3]).name.size(), 255u);
}

TEST_F(Texts, GlyphsPastTheOffsetTableAreRefused) {
  FontObject font("Big");
  auto big = std::make_unique<GlyphShape>();
  // Twenty thousand edges make one glyph so long that a second glyph's 16-bit offset could not be
  // written, so that add fails and the count stays 1.
  for (int i = 0; i < 20000; ++i) big->AddRecord(StraightEdgeRecord(1000, 1000));
  big->AddRecord(EndShapeRecord());
  ASSERT_TRUE(font.AddGlyphEntry(std::move(big), 1, 1).ok());  // its offset is 2
  const Status refused = font.AddGlyphEntry(swftest::TinyGlyph(), 2, 1);
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(font.GlyphCount(), 1);
}

TEST_F(Texts, AlbumTitleShowsTheGlyphsTheFontHas) {
  auto font = Font({{72, 800}});  // "H" only
  TextObject text("Hi", font);
  // Only H has a glyph, so the width is its advance of 800 and the missing i adds nothing. The
  // height runs from -100 to 924, 1024 in all, matching the record height.
  EXPECT_EQ(text.Bounds(), (Rect{0, 800, -100, 924}));
  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(text).ok());
  ASSERT_TRUE(movie_.GetFrame(1)->AddObject(text).ok());
  const auto file = WriteAndRead();
  // The definitions come once, before the first placement; the second frame only places the text
  // again.
  EXPECT_EQ(swftest::TagNames(file),
            (swftest::TagNameList{"DefineFont", "DefineFontInfo", "DefineText2", "PlaceObject2", "ShowFrame",
                                  "PlaceObject2", "ShowFrame"}));
  const auto def = swftest::DecodeDefineText2(file.tags[2]);
  EXPECT_EQ(def.bounds.xmax, 800);
  EXPECT_EQ(def.bounds.ymin, -100);
  EXPECT_EQ(def.bounds.ymax, 924);
  EXPECT_TRUE(def.identityMatrix);
  ASSERT_EQ(def.records.size(), 1u);
  EXPECT_EQ(def.records[0].flags, 0x8C);
  EXPECT_EQ(def.records[0].fontId, 1);
  EXPECT_EQ(def.records[0].height, 1024);
  // No fill was set, so the record's color is opaque white.
  EXPECT_EQ(def.records[0].color, (swftest::RgbaRecord{255, 255, 255, 255}));
  EXPECT_EQ(def.records[0].glyphs, (std::vector<std::pair<uint32_t, int32_t>>{{0, 800}}));
}

TEST_F(Texts, GlyphRecordIsBuiltWhenTheTextIsAdded) {
  auto font = Font({});
  TextObject text("AB", font);
  // Before the glyphs exist the width is 0, yet the written record holds both glyphs, so the
  // record is built when the text is added to a frame.
  EXPECT_EQ(text.Bounds().Xmax, 0);
  ASSERT_TRUE(font->AddGlyphEntry(swftest::TinyGlyph(), 'A', 100).ok());
  ASSERT_TRUE(font->AddGlyphEntry(swftest::TinyGlyph(), 'B', 100).ok());
  text.SetSolidFill(Color::Rgba(100, 255, 128, 255));
  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(text).ok());
  const auto def = swftest::DecodeDefineText2(WriteAndRead().tags[2]);
  EXPECT_EQ(def.records[0].glyphs.size(), 2u);
  EXPECT_EQ(def.records[0].color, (swftest::RgbaRecord{100, 255, 128, 255}));
}

TEST_F(Texts, FieldWidthsAndSignedByteCodes) {
  auto font = Font({{1, 10}, {2, 10}, {3, 10}, {-23, 700}, {233, 5}});
  TextObject text("\xE9", font);  // looked up as -23
  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(text).ok());
  const auto def = swftest::DecodeDefineText2(WriteAndRead().tags[2]);
  EXPECT_EQ(def.glyphBits, 3);     // index 3
  EXPECT_EQ(def.advanceBits, 11);  // advance 700
  // The text picks the -23 entry, index 3 with advance 700, not the 233 entry with advance 5. 700
  // needs ten bits plus a sign bit, hence 11.
  EXPECT_EQ(def.records[0].glyphs, (std::vector<std::pair<uint32_t, int32_t>>{{3, 700}}));
}

TEST_F(Texts, LongTextsSpreadOverSeveralRecords) {
  auto font = Font({{'a', 10}});
  TextObject text(std::string(300, 'a'), font);
  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(text).ok());
  const auto def = swftest::DecodeDefineText2(WriteAndRead().tags[2]);
  // The 300 glyphs split into 127, 127 and 46, with each record holding at most 127. The width is
  // 300 times 10.
  ASSERT_EQ(def.records.size(), 3u);
  EXPECT_EQ(def.records[0].glyphs.size(), 127u);
  EXPECT_EQ(def.records[1].flags, 0x80);  // changes nothing
  EXPECT_EQ(def.records[2].glyphs.size(), 46u);
  EXPECT_EQ(text.Bounds().Xmax, 3000);
}

TEST_F(Texts, TextWithoutGlyphsHasAnEmptyRecord) {
  auto font = Font({});
  TextObject text("xyz", font);
  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(text).ok());
  const auto def = swftest::DecodeDefineText2(WriteAndRead().tags[2]);
  // With no glyph found, the glyph field width is 0 and the record is empty.
  EXPECT_EQ(def.glyphBits, 0);
  EXPECT_TRUE(def.records[0].glyphs.empty());
}

TEST_F(Texts, NamesAndTextsEndAtTheirFirstNul) {
  using namespace std::string_literals;
  // Name, text and AddGlyph strings each stop at their first nul. The name is written as "Ar", the
  // text measures only A (width 100), and "A\0B" draws the same glyph as "A".
  auto font = Font({{'A', 100}, {0, 100}, {'B', 100}}, "Ar\0ial"s);
  TextObject text("A\0B"s, font);
  EXPECT_EQ(text.Bounds().Xmax, 100);
  ASSERT_TRUE(font->AddGlyph("Arial", "A\0B"s, 'C').ok());
  ASSERT_TRUE(font->AddGlyph("Arial", "A", 'D').ok());
  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(text).ok());
  const auto file = WriteAndRead();
  EXPECT_EQ(swftest::DecodeDefineFontInfo(file.tags[1]).name, "Ar");
  const auto glyphs = swftest::DecodeDefineFont(file.tags[0]).glyphs;
  // Three glyphs from Font plus C and D from AddGlyph make five.
  ASSERT_EQ(glyphs.size(), 5u);
  EXPECT_EQ(glyphs[3].size(), glyphs[4].size());  // "A\0B" is drawn as "A"
  EXPECT_EQ(swftest::DecodeDefineText2(file.tags[2]).records[0].glyphs,
            (std::vector<std::pair<uint32_t, int32_t>>{{0, 100}}));
}

TEST_F(Texts, TextKeepsItsFontAliveAndMeasuresRealGlyphs) {
  auto font = std::make_shared<FontObject>("Arial");
  ASSERT_TRUE(font->AddGlyph("Arial", "Hello", 'H').ok());
  TextObject text("H", font);
  // An Arial H is wider than 1000 units. The written bounds still match this advance after the
  // caller's pointer is dropped.
  const int advance = font->GlyphAdvance(0);
  EXPECT_GT(advance, 1000);
  font.reset();  // the caller lets go; the text still holds it
  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(text).ok());
  const auto file = WriteAndRead();
  EXPECT_EQ(swftest::DecodeDefineText2(file.tags[2]).bounds.xmax, advance);
  EXPECT_GT(swftest::DecodeDefineFont(file.tags[0]).glyphs[0].size(), 10u);
}

// The written bytes of each glyph of a DefineFont tag.
std::vector<std::vector<uint8_t>> GlyphBytes(const swftest::Tag& tag) {
  const auto def = swftest::DecodeDefineFont(tag);
  std::vector<std::vector<uint8_t>> glyphs;
  for (size_t i = 0; i < def.offsets.size(); ++i) {
    // Offsets count from just after the 2-byte font id; the last glyph runs to the end of the
    // body.
    const size_t end = i + 1 < def.offsets.size() ? def.offsets[i + 1] : tag.body.size() - 2;
    glyphs.emplace_back(tag.body.begin() + 2 + def.offsets[i], tag.body.begin() + 2 + end);
  }
  return glyphs;
}

// Glyphs are drawn into room a thread keeps: each glyph is the same drawn after longer
// ones (one past what a font holds among them) as drawn alone on a thread of its own.
TEST_F(Texts, DrawnGlyphsDoNotDependOnWhatWasDrawnBefore) {
  const std::vector<std::string> texts = {"Holiday picture 0001", "jg", "X", ""};
  FontObject large("Large");
  // Drawing 3000 g's grows this thread's room before the together font draws its texts; large
  // itself is never added to the movie.
  ASSERT_TRUE(large.AddGlyph("Arial", std::string(3000, 'g'), 'g').ok());
  auto together = std::make_shared<FontObject>("Together");
  for (size_t i = 0; i < texts.size(); ++i) ASSERT_TRUE(together->AddGlyph("Arial", texts[i], 'a' + i).ok());
  std::vector<std::shared_ptr<FontObject>> alone;
  // Each alone font is drawn on a fresh thread, so its glyph comes from fresh room.
  std::thread([&] {
    for (size_t i = 0; i < texts.size(); ++i) {
      alone.push_back(std::make_shared<FontObject>("Alone"));
      EXPECT_TRUE(alone.back()->AddGlyph("Arial", texts[i], 'a').ok());
    }
  }).join();
  ASSERT_EQ(alone.size(), texts.size());

  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(*together).ok());
  for (const auto& font : alone) ASSERT_TRUE(movie_.GetFrame(0)->AddObject(*font).ok());
  const auto file = WriteAndRead();
  const auto drawnTogether = GlyphBytes(file.tags[0]);
  ASSERT_EQ(drawnTogether.size(), texts.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    // Tags 0 and 1 belong to the together font; each alone font then takes two tags, starting at
    // 2.
    const auto drawnAlone = GlyphBytes(file.tags[2 + 2 * i]);
    ASSERT_EQ(drawnAlone.size(), 1u);
    EXPECT_EQ(drawnTogether[i], drawnAlone[0]) << '"' << texts[i] << '"';
  }
}

// The process's code page for one test, then Windows-1252 again.
class CodePageForTest {
 public:
  // The constructor sets the code page; the destructor restores 1252 even when an assertion ends
  // the test early.
  explicit CodePageForTest(unsigned codePage) { EXPECT_TRUE(platform::SetAnsiCodePage(codePage)); }
  ~CodePageForTest() { platform::SetAnsiCodePage(1252); }
};

// The flags byte and the code table: UTF-8 writes 16-bit Unicode codes only for a
// font that has a code past a byte.
TEST_F(Texts, FontInfoCodesAreWideOnlyInUtf8AndOnlyWhenNeeded) {
  // Each row gives a code page, the glyphs and the expected DefineFontInfo body. Under 1252, 0x3A9
  // keeps only its low byte, A9. Under UTF-8, a font whose codes all fit a byte stays 8-bit. A
  // code past 255 changes the flags byte from 10 to 01 and writes every code as two little-endian
  // bytes.
  const struct {
    unsigned codePage;
    std::vector<std::pair<int32_t, int32_t>> glyphs;
    const char* info;
  } cases[] = {
      {1252, {{65, 1}, {0x3A9, 1}}, "01 00 04 54 65 73 74 10 41 A9"},
      {65001, {{65, 1}, {0xE9, 1}}, "01 00 04 54 65 73 74 10 41 E9"},
      {65001, {{65, 1}, {0x3A9, 1}}, "01 00 04 54 65 73 74 01 41 00 A9 03"},
      {65001, {{0x4E2D, 1}, {0xFFFF, 1}}, "01 00 04 54 65 73 74 01 2D 4E FF FF"},
  };
  for (const auto& c : cases) {
    CodePageForTest codePage(c.codePage);
    // Ids restart for each case so every font is id 1 in its own movie.
    ResetCharacterIds();
    Movie movie;
    auto font = Font(c.glyphs);
    ASSERT_TRUE(movie.GetFrame(0)->AddObject(*font).ok());
    const std::string path = dir_.File("wide.swf");
    ASSERT_TRUE(movie.Write(path).ok());
    EXPECT_EQ(swftest::Hex(swftest::ReadSwf(path).tags[1].body), c.info) << c.codePage << " " << c.info;
  }
}

TEST_F(Texts, TextsInUtf8LookUpEachCharactersCode) {
  CodePageForTest codePage(65001);
  auto font = Font({{'x', 100}, {0x3A9, 500}, {0x4E2D, 900}});
  TextObject text("\u03A9x\u4E2D\u00E9", font);  // no glyph for U+00E9
  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(text).ok());
  const auto def = swftest::DecodeDefineText2(WriteAndRead().tags[2]);
  // The UTF-8 text is decoded one character at a time: U+03A9, x and U+4E2D map to indexes 1, 0
  // and 2. U+00E9 has no glyph and is skipped, so the width is 500 + 100 + 900 = 1500.
  EXPECT_EQ(def.bounds.xmax, 1500);
  EXPECT_EQ(def.records[0].glyphs, (std::vector<std::pair<uint32_t, int32_t>>{{1, 500}, {0, 100}, {2, 900}}));
}

}  // namespace
