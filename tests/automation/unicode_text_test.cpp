#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/VantorInterfaces.h"
#include "platform/runtime/Bstr.h"
#include "platform/system/CodePage.h"
#include "tests/support/Creation.h"
#include "tests/support/SwfReader.h"
#include "tests/support/TempDir.h"

using namespace swftest;
using platform::Bstr;

namespace {

// Texts through the classes with the process in UTF-8 (code page 65001).
class UnicodeTexts : public ::testing::Test {
 protected:
  UnicodeTexts() { EXPECT_TRUE(platform::SetAnsiCodePage(platform::kUtf8CodePage)); }
  ~UnicodeTexts() override { platform::SetAnsiCodePage(1252); }

  ComPtr<IswfObject> Object() { return Create<IswfObject>(u"Vantor.swfObject", IID_IswfObject); }

  static std::string ErrorText() {
    Bstr text;
    GetErrorDescription(text.Out());
    return platform::WideToUtf8(text.View());
  }

  // A glyph's records in short, to tell two glyphs apart.
  static std::string Outline(const std::vector<ShapeRecord>& records) {
    std::string text;
    for (const ShapeRecord& r : records) {
      text += std::to_string(r.kind) + ":" + std::to_string(r.moveX) + "," + std::to_string(r.moveY) + "," +
              std::to_string(r.dx) + "," + std::to_string(r.dy) + "," + std::to_string(r.ax) + "," +
              std::to_string(r.ay) + " ";
    }
    return text;
  }

  TempDir dir_;
  ComPtr<IswfMovie> movie_ = Create<IswfMovie>(u"Vantor.swfMovie", IID_IswfMovie);
};

// Each character becomes a glyph of its own under its Unicode code, and the title
// made of them finds every one: none is the question mark.
TEST_F(UnicodeTexts, GreekAndChineseTitlesKeepTheirCharacters) {
  const struct {
    const char* name;
    std::u16string title;
    std::vector<uint16_t> codes;  // the distinct characters, in order
  } cases[] = {
      {"Greek", u"\u0395\u03bb\u03bb\u03ac\u03b4\u03b1", {0x395, 0x3BB, 0x3AC, 0x3B4, 0x3B1}},
      {"Chinese", u"\u4e2d\u6587\u6807\u9898", {0x4E2D, 0x6587, 0x6807, 0x9898}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto movie = Create<IswfMovie>(u"Vantor.swfMovie", IID_IswfMovie);
    auto font = Object();
    const Bstr arial = Bstr::FromUtf8("Arial");
    ASSERT_EQ(font->MakeFont(arial), S_OK);
    for (uint16_t code : c.codes) {
      ASSERT_EQ(font->AddGlyph(arial, Bstr(std::u16string(1, static_cast<char16_t>(code))), code), S_OK)
          << ErrorText();
    }
    ASSERT_EQ(font->AddGlyph(arial, Bstr::FromUtf8("?"), '?'), S_OK);
    auto text = Object();
    ASSERT_EQ(text->MakeText(Bstr(c.title), font.get()), S_OK);
    ASSERT_EQ(movie->AddObject(text.get()), S_OK);
    const std::string path = dir_.File(std::string(c.name) + ".swf");
    ASSERT_EQ(movie->WriteMovie(kWriteMovieGuard, Bstr::FromUtf8(path)), S_OK) << ErrorText();

    const SwfFile file = ReadSwf(path);
    ASSERT_GE(file.tags.size(), 3u);
    const auto glyphs = DecodeDefineFont(file.tags[0]).glyphs;
    const auto info = DecodeDefineFontInfo(file.tags[1]);
    EXPECT_EQ(info.flags, 0x01);  // WideCodes
    std::vector<uint16_t> codes = c.codes;
    codes.push_back('?');
    EXPECT_EQ(info.wideCodes, codes);
    EXPECT_TRUE(info.codes.empty());
    const auto record = DecodeDefineText2(file.tags[2]).records.at(0);
    ASSERT_EQ(record.glyphs.size(), c.title.size());
    const std::string questionMark = Outline(glyphs.back());
    for (const auto& [index, advance] : record.glyphs) {
      ASSERT_LT(index, c.codes.size());
      EXPECT_NE(Outline(glyphs[index]), questionMark) << "glyph " << index;
      EXPECT_GT(advance, 100);
    }
  }
}

// A character that no installed font has fails the member, named; nothing is drawn
// in its place.
TEST_F(UnicodeTexts, ACharacterNoFontCanDrawIsReportedByName) {
  auto font = Object();
  ASSERT_EQ(font->MakeFont(Bstr::FromUtf8("Arial")), S_OK);
  EXPECT_TRUE(FAILED(font->AddGlyph(Bstr::FromUtf8("Arial"), Bstr::FromUtf8("a\u16a0b"), 'a')));
  EXPECT_EQ(ErrorText(), "no installed font can draw U+16A0 in 'a\u16a0b'");
  EXPECT_TRUE(FAILED(font->AddGlyphEx(Bstr::FromUtf8("Arial"), Bstr::FromUtf8("\u16a0"), 'a', 500)));
  auto text = Object();
  EXPECT_TRUE(FAILED(text->MakeTextSimple(Bstr::FromUtf8("Arial"), Bstr::FromUtf8("x \u16a0"), 0, 0, 100)));
  EXPECT_EQ(ErrorText(), "no installed font can draw U+16A0 in 'x \u16a0'");
  // A control character is drawn as in any code page, and the font keeps working.
  EXPECT_EQ(font->AddGlyph(Bstr::FromUtf8("Arial"), Bstr::FromUtf8("a\tb"), 'a'), S_OK);
}

}  // namespace
