/*
 * Tests the process-wide ANSI code page setting and the conversions between 16-bit text and three
 * kinds of bytes: code page bytes, UTF-8 and file-name bytes. Tests in the CodePages fixture
 * switch the code page freely, because TearDown puts back 1252 afterwards. The plain TEST cases
 * use conversions whose expected results do not depend on that setting. Utf8ToWide replaces each
 * bad byte with U+FFFD and reports whether the input was well formed. FileNameToWide instead maps
 * each such byte to a lone surrogate, so FileNameFromWide can turn any byte string back exactly.
 */
#include <gtest/gtest.h>

#include "platform/system/CodePage.h"

using namespace platform;

namespace {

class CodePages : public ::testing::Test {
 protected:
  // The code page is shared by every later test, so restoring 1252 here stops one test's setting,
  // even after a failed ASSERT, from leaking into the next test; ASSERT_TRUE makes a failed
  // restore visible.
  void TearDown() override { ASSERT_TRUE(SetAnsiCodePage(1252)); }
};

TEST_F(CodePages, Windows1252IsTheDefaultWithItsOwnHighTable) {
  EXPECT_EQ(AnsiCodePage(), 1252u);
  // In 1252 the euro and trade mark signs have their own bytes in 0x80–0x9F, while U+0081 converts
  // straight to the byte 0x81.
  EXPECT_EQ(WideToAnsi(u"A\u00e9\u20ac\u2122\u0081"), "A\xE9\x80\x99\x81");
  // Bytes 0x9D and 0x8F come back as the control characters of the same value, so no byte is lost
  // on the way in.
  EXPECT_EQ(AnsiToWide("A\xE9\x80\x9D\x8F"), u"A\u00e9\u20ac\u009d\u008f");
  // Each character outside the page becomes one '?'; the emoji, two 16-bit units, still gives a
  // single '?'.
  EXPECT_EQ(WideToAnsi(u"\u4e2d\U0001F600x"), "??x");
  // 1252 is single-byte, so no byte leads a pair, not even 0x81, which does in 936.
  EXPECT_FALSE(IsDBCSLeadByte(0x81));
  EXPECT_EQ(AnsiCharToUnicode(0x80), U'\u20ac');
}

TEST_F(CodePages, DoubleByteCodePagesConvertThroughIconv) {
  // ASSERT, because every check below reads bytes in this page.
  ASSERT_TRUE(SetAnsiCodePage(936));
  // Each of the two characters takes two bytes, lead byte first.
  EXPECT_EQ(WideToAnsi(u"\u4e2d\u6587"), "\xD6\xD0\xCE\xC4");
  EXPECT_EQ(AnsiToWide("\xD6\xD0\xCE\xC4"), u"\u4e2d\u6587");
  EXPECT_EQ(WideToAnsi(u"\u0e01A"), "?A");  // Thai is not in code page 936
  // Lead bytes here run from 0x81 up to 0xFE, while ASCII letters never lead.
  EXPECT_TRUE(IsDBCSLeadByte(0x81));
  EXPECT_TRUE(IsDBCSLeadByte(0xFE));
  EXPECT_FALSE(IsDBCSLeadByte(0x41));
  // A double-byte character is passed as one number with the lead byte high: 0xD6D0 is the pair D6
  // D0 converted above.
  EXPECT_EQ(AnsiCharToUnicode(0xD6D0), U'\u4e2d');

  ASSERT_TRUE(SetAnsiCodePage(932));
  // In 932 the lead bytes fall in two separate ranges: 0x9F leads and 0xA0 does not, then 0xE0
  // leads again and 0xFD does not.
  EXPECT_TRUE(IsDBCSLeadByte(0x9F));
  EXPECT_FALSE(IsDBCSLeadByte(0xA0));
  EXPECT_TRUE(IsDBCSLeadByte(0xE0));
  EXPECT_FALSE(IsDBCSLeadByte(0xFD));
  EXPECT_EQ(WideToAnsi(u"\u65e5"), "\x93\xFA");

  // An unknown page is refused and leaves the previous setting, 932, in force.
  EXPECT_FALSE(SetAnsiCodePage(77777));
  EXPECT_EQ(AnsiCodePage(), 932u);
}

// UTF-8 holds every character: nothing becomes '?', and a code is its code point.
TEST_F(CodePages, Utf8KeepsEveryCharacter) {
  // kUtf8CodePage is the number 65001, as the next line checks.
  ASSERT_TRUE(SetAnsiCodePage(kUtf8CodePage));
  EXPECT_EQ(AnsiCodePage(), 65001u);
  EXPECT_EQ(WideToAnsi(u"\u0395\u4e2d\u00e9\U0001F600"), "\xCE\x95\xE4\xB8\xAD\xC3\xA9\xF0\x9F\x98\x80");
  EXPECT_EQ(AnsiToWide("\xCE\x95\xE4\xB8\xAD" "A"), u"\u0395\u4e2dA");
  // UTF-8 is not treated as double-byte, so even 0xE4, which starts a three-byte sequence, reports
  // no lead byte.
  EXPECT_FALSE(IsDBCSLeadByte(0xE4));
  // Under UTF-8 the number passed is the code point itself, not its encoded bytes, and it may
  // exceed 16 bits.
  EXPECT_EQ(AnsiCharToUnicode(0x4E2D), U'\u4e2d');
  EXPECT_EQ(AnsiCharToUnicode(0x1F600), U'\U0001F600');
  EXPECT_EQ(AnsiCharToUnicode(0xD800), 0u);  // a surrogate is no character
}

TEST_F(CodePages, JohabHasItsLeadBytes) {
  ASSERT_TRUE(SetAnsiCodePage(1361));
  // The Hangul syllable becomes D0 65, whose trail byte lies in the ASCII range, yet the 'A' after
  // it stays one byte.
  EXPECT_EQ(WideToAnsi(u"\ud55cA"), "\xD0\x65" "A");
  EXPECT_EQ(AnsiToWide("\xD0\x65" "A"), u"\ud55cA");
  const struct {
    uint8_t byte;
    bool lead;
  } bytes[] = {{0x41, false}, {0x83, false}, {0x84, true}, {0xD3, true}, {0xD4, false},
               {0xD8, true},  {0xDF, false}, {0xE0, true}, {0xF9, true}, {0xFA, false}};
  // The pairs sit on either side of where lead bytes start or stop in 1361: 0x83/0x84, 0xD3/0xD4,
  // 0xDF/0xE0 and 0xF9/0xFA, with 0xD8 leading again after the gap at 0xD4. The byte is printed on
  // failure.
  for (const auto& b : bytes) EXPECT_EQ(IsDBCSLeadByte(b.byte), b.lead) << int{b.byte};
  EXPECT_EQ(AnsiCharToUnicode(0xD065), U'\ud55c');
}

TEST(Utf8, SurrogatePairsJoinAndLoneOnesAreReplaced) {
  // A character beyond U+FFFF arrives as a surrogate pair and must be joined into one four-byte
  // sequence, not encoded unit by unit.
  EXPECT_EQ(WideToUtf8(u"A\u00e9\u6587\U0001F600"), "A\xC3\xA9\xE6\x96\x87\xF0\x9F\x98\x80");
  // A trail surrogate with no lead before it becomes the three bytes of U+FFFD, and the text after
  // it is kept.
  EXPECT_EQ(WideToUtf8(std::u16string(1, u'\xDC00') + u"x"), "\xEF\xBF\xBDx");
}

TEST(Utf8, DecodingReplacesEachByteThatStartsNoCharacter) {
  const struct {
    const char* name;
    std::string utf8;
    std::u16string wide;
    bool wellFormed;
  } cases[] = {
      {"ASCII, two, three and four bytes", "A\xC3\xA9\xE6\x96\x87\xF0\x9F\x98\x80", u"A\u00e9\u6587\U0001F600", true},
      {"highest code point", "\xF4\x8F\xBF\xBF", u"\U0010FFFF", true},
      {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD", false},
      {"overlong", "\xC0\xAF" "x", u"\uFFFD\uFFFDx", false},
      {"surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD", false},
      {"cut short", "a\xE6\x96", u"a\uFFFD\uFFFD", false},
      {"lone trail byte", "\x80z", u"\uFFFDz", false},
      {"code page byte", "caf\xE9", u"caf\uFFFD", false},
  };
  for (const auto& c : cases) {
    // The flag starts as the opposite of the expected value, so the check below fails unless
    // Utf8ToWide writes it.
    bool wellFormed = !c.wellFormed;
    // Each byte that cannot start a character is replaced on its own and decoding resumes after
    // it. For example, overlong C0 AF gives two U+FFFD and then 'x', and F4 90 80 80 past U+10FFFF
    // gives four.
    EXPECT_EQ(Utf8ToWide(c.utf8, &wellFormed), c.wide) << c.name;
    EXPECT_EQ(wellFormed, c.wellFormed) << c.name;
  }
}

// A file name's bytes survive the way through 16-bit text whatever they are.
TEST(FileNames, BytesThatAreNoUtf8BecomeLoneSurrogatesAndBack) {
  const struct {
    const char* name;
    std::string bytes;
    std::u16string wide;
  } cases[] = {
      {"UTF-8", "\xE6\x97\xA5/caf\xC3\xA9\xF0\x9F\x8E\xAC.jpg", u"\u65e5/caf\u00e9\U0001F3AC.jpg"},
      {"a lone 0xFF", "album\xFF.swf", u"album\xDCFF.swf"},
      {"Latin-1", "caf\xE9.jpg", u"caf\xDCE9.jpg"},
      {"overlong, byte by byte", "\xC0\xAF" "x", u"\xDCC0\xDCAFx"},
      {"cut short at the end", "a\xE6\x96", u"a\xDCE6\xDC96"},
      {"an encoded surrogate", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
      {"U+FFFD itself", "\xEF\xBF\xBD", u"\uFFFD"},
  };
  for (const auto& c : cases) {
    // Unlike Utf8ToWide, each byte outside well-formed UTF-8 becomes the lone surrogate 0xDC00
    // plus the byte, so 0xFF becomes U+DCFF and 0xE9 becomes U+DCE9.
    EXPECT_EQ(FileNameToWide(c.bytes), c.wide) << c.name;
    std::string back;
    // The way back turns those surrogates into their bytes and encodes everything else as UTF-8,
    // so a U+FFFD really in the name returns as its own three bytes.
    EXPECT_TRUE(FileNameFromWide(c.wide, back)) << c.name;
    EXPECT_EQ(back, c.bytes) << c.name;
  }
}

TEST(FileNames, LoneSurrogatesThatStandForNoByteAreRefused) {
  const struct {
    std::u16string wide;
    size_t badUnit;
  } cases[] = {
      {std::u16string(u"a") + u'\xD800' + u"b", 1},
      {std::u16string(u"ab") + u'\xDBFF', 2},
      {std::u16string(u"\xDC80") + u'\xDC7F', 1},  // below 0x80 a byte is a character itself
      {std::u16string(1, u'\xDC00'), 0},
      {std::u16string(1, u'\xDD00'), 0},
      {std::u16string(1, u'\xDFFF'), 0},
  };
  for (const auto& c : cases) {
    std::string bytes;
    size_t badUnit = 99;
    // badUnit starts at 99 so a failure that never sets it shows in the message. It counts 16-bit
    // units: only U+DC80–U+DCFF stand for bytes, so lead surrogates and U+DC00–U+DC7F are refused.
    EXPECT_FALSE(FileNameFromWide(c.wide, bytes, &badUnit)) << badUnit;
    EXPECT_EQ(badUnit, c.badUnit);
  }
}

TEST(FileNames, EveryByteStringComesBackAsItWas) {
  std::string all;
  // All 255 nonzero byte values in ascending order, as one string.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  std::string back;
  ASSERT_TRUE(FileNameFromWide(FileNameToWide(all), back));
  EXPECT_EQ(back, all);
  // Every pair and triple of the bytes that matter to UTF-8's forms.
  const std::string kinds = "a\x7F\x80\xBF\xC0\xC2\xDF\xE0\xED\xEF\xF0\xF4\xF5\xFF";
  for (char x : kinds)
    for (char y : kinds)
      for (char z : kinds) {
        // With 14 kinds this tries 14³ triples, each as a pair, a triple and a triple followed by
        // a trail byte, so a lead byte is also seen with a full-length tail.
        for (const std::string& bytes : {std::string{x, y}, std::string{x, y, z}, std::string{x, y, z, '\x80'}}) {
          ASSERT_TRUE(FileNameFromWide(FileNameToWide(bytes), back));
          ASSERT_EQ(back, bytes);
        }
      }
}

// A reason is UTF-8 when it reads as UTF-8 whole (a path from the file system), else
// text in the code page; one stray byte sends all of it to the code page.
TEST_F(CodePages, ReasonsAreUtf8WhenWellFormedElseInTheCodePage) {
  // Well-formed UTF-8 is read as UTF-8 whatever the code page.
  EXPECT_EQ(WideFromUtf8OrAnsi("caf\xC3\xA9.jpg"), u"caf\u00e9.jpg");
  // The lone E9 bytes make the whole string invalid UTF-8, so even the valid C3 A9 is read through
  // 1252 as two characters.
  EXPECT_EQ(WideFromUtf8OrAnsi("caf\xC3\xA9 \xE9t\xE9"), u"caf\u00c3\u00a9 \u00e9t\u00e9");
  ASSERT_TRUE(SetAnsiCodePage(936));
  // D6 D0 is not UTF-8 because D0 is no trail byte, so it goes through the double-byte page 936.
  EXPECT_EQ(WideFromUtf8OrAnsi("\xD6\xD0"), u"\u4e2d");
}

TEST_F(CodePages, BrokenInputBecomesQuestionMarks) {
  ASSERT_TRUE(SetAnsiCodePage(936));
  // A lone lead byte at the end, and a lead byte with an impossible trail byte.
  EXPECT_EQ(AnsiToWide("A\xD6"), u"A?");
  // Only the 'B' after the impossible pair is checked; the pair itself may convert to any number
  // of characters.
  EXPECT_EQ(AnsiToWide("\x81\x7F" "B").back(), u'B');
  // A lone surrogate has no code page byte and becomes '?'.
  EXPECT_EQ(WideToAnsi(std::u16string(1, u'\xD800')), "?");
}

}  // namespace
