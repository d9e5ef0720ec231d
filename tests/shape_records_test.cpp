/*
 * Checks the bit layouts written by shape records, by DefineShape3 style arrays and by glyph
 * shapes, comparing hex output with bit strings spelled out field by field. RecordHex writes one
 * record under the given fill and line index widths, and AfterThreeBits writes one after three
 * pending bits; both then align to a byte. SignedBits builds the two's-complement fields that the
 * expected strings contain.
 */
#include <gtest/gtest.h>

#include "swf/shapes/DefineShape3Tag.h"
#include "swf/shapes/GlyphShape.h"
#include "swf/shapes/ShapeRecords.h"
#include "tests/support/BufferBytes.h"
#include "tests/support/TinyGlyph.h"

using namespace swf;
using swftest::BitsToHex;
using swftest::HexWritten;

namespace {

std::string RecordHex(const ShapeRecord& record, int fillBits = 0, int lineBits = 0) {
  return HexWritten([&](SwfBuffer& b) {
    record.Write(b, ShapeWriteContext{fillBits, lineBits});
    b.Align();
  });
}

// The record written after the bits 101.
std::string AfterThreeBits(const ShapeRecord& record) {
  // Writing 101 first puts the record off a byte boundary, so its fields straddle the buffer's
  // words differently.
  return HexWritten([&](SwfBuffer& b) {
    b.WriteBits(5, 3);
    record.Write(b, ShapeWriteContext{});
    b.Align();
  });
}

// The low `count` bits of a signed value, most significant first.
std::string SignedBits(int32_t value, int count) {
  std::string bits;
  // Casting to unsigned makes the shift yield the two's-complement bits of negative values; for
  // example, -4 in 4 bits is 1100.
  for (int bit = count - 1; bit >= 0; --bit) bits += ((static_cast<uint32_t>(value) >> bit) & 1) ? '1' : '0';
  return bits;
}

TEST(ShapeRecords, EdgeEncodings) {
  // The largest magnitude, 41, needs 7 signed bits, so every field is 7 wide and the width field
  // holds 7 - 2 = 5.
  std::string curveBits = "1 0 0101";
  for (int32_t v : {-29, 29, -41, 0}) curveBits += SignedBits(v, 7);
  // Records longer than 32 bits, with fields across the boundaries.
  std::string longestCurveBits = "1 0 1111";
  // 65535 and -65535 each need 17 signed bits, the widest edge field, so the width field holds 15.
  for (int32_t v : {65535, -65535, 1, -1}) longestCurveBits += SignedBits(v, 17);

  // The width field holds the field width minus 2. 101 needs 8 bits and is stored as 0110; -51
  // needs 7 and is stored as 0101; 3 and -4 need 4 and are stored as 0010. A straight edge with
  // one zero delta writes a single field after its vertical flag.
  const struct {
    const char* name;
    std::string hex;
    std::string bits;
  } cases[] = {
      {"zero edge", RecordHex(StraightEdgeRecord(0, 0)), "1 1 0000 0 1 00"},
      {"horizontal", RecordHex(StraightEdgeRecord(101, 0)), "1 1 0110 0 0 01100101"},
      {"vertical", RecordHex(StraightEdgeRecord(0, -51)), "1 1 0101 0 1 1001101"},
      {"general", RecordHex(StraightEdgeRecord(3, -4)), "1 1 0010 1 0011 1100"},
      {"curve", RecordHex(CurvedEdgeRecord(-29, 29, -41, 0)), curveBits},
      // NumBits 2 at least: 1 would be stored as 15 in UB[4] and read as 17.
      {"zero curve", RecordHex(CurvedEdgeRecord(0, 0, 0, 0)), "1 0 0000 00 00 00 00"},
      {"longest edge", RecordHex(StraightEdgeRecord(65535, 0)), "1 1 1111 0 0 0 1111111111111111"},
      {"longest general edge", RecordHex(StraightEdgeRecord(-65535, 65535)),
       "1 1 1111 1 " + SignedBits(-65535, 17) + SignedBits(65535, 17)},
      {"longest curve", RecordHex(CurvedEdgeRecord(65535, -65535, 1, -1)), longestCurveBits},
      // After bits pending in the buffer: the record's runs and those bits share words.
      {"longest curve after three bits", AfterThreeBits(CurvedEdgeRecord(65535, -65535, 1, -1)),
       "101 " + longestCurveBits},
      {"long move after three bits", AfterThreeBits(*StyleChangeRecord::MoveTo(0x1FFFFFF, -0x1FFFFFF)),
       "101 0 0 0 0 0 1 11010 " + SignedBits(0x1FFFFFF, 26) + SignedBits(-0x1FFFFFF, 26)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.hex, BitsToHex(c.bits)) << c.name;
}

// The style indexes follow the move, each as wide as the fill and line widths passed in.
TEST(ShapeRecords, StyleChangeUsesTheIndexWidths) {
  StyleChangeRecord::Fields start;
  start.StateLineStyle = start.StateFillStyle1 = start.StateMoveTo = true;
  start.FillStyle1 = 1;
  start.LineStyle = 1;
  EXPECT_EQ(RecordHex(StyleChangeRecord(start), 1, 1), BitsToHex("0 0 1 1 0 1 00001 0 0 1 1"));
  // Width 0 writes no index bits at all.
  EXPECT_EQ(RecordHex(StyleChangeRecord(start), 0, 0), BitsToHex("0 0 1 1 0 1 00001 0 0"));
  // No style flags are set, so widths 2 and 1 add no bits. 500 needs 10 signed bits, so the move
  // width field is 01010.
  EXPECT_EQ(RecordHex(*StyleChangeRecord::MoveTo(500, 500), 2, 1),
            BitsToHex("0 0 0 0 0 1 01010 0111110100 0111110100"));
  // -100000 needs 18 bits, giving a move width of 10010. Fill index 1 and line index 1 then take 3
  // bits and 2 bits.
  start.MoveDeltaX = -100000;
  start.MoveDeltaY = 70000;
  EXPECT_EQ(RecordHex(StyleChangeRecord(start), 3, 2),
            BitsToHex("0 0 1 1 0 1 10010 " + SignedBits(-100000, 18) + SignedBits(70000, 18) + "001 01"));
  EXPECT_EQ(RecordHex(EndShapeRecord()), "00");
}

TEST(ShapeRecords, StyleArraysAndIndexWidths) {
  // The tag has a line style but no fill styles, and the widths written follow the counts: 0 for
  // fills and 1 for lines.
  DefineShape3Tag noFill(Rect{});
  noFill.AddLineStyle(20, Color::Rgb(0, 0, 0));
  noFill.FinishStyles();
  noFill.AddRecord(std::make_unique<EndShapeRecord>());
  // id, RECT, fill count 0, one line style (always RGBA), widths 0 and 1, end record.
  const auto tag = swftest::Written(noFill);
  EXPECT_EQ(swftest::Hex(tag.body).substr(6), "08 00 00 01 14 00 00 00 00 FF 01 00");

  DefineShape3Tag many(Rect{});
  // 255 fill styles need the escaped count form, a 0xFF byte followed by a 16-bit count.
  for (int i = 0; i < 255; ++i) many.AddFillStyle(std::make_unique<SolidFill>(Color::Rgba(1, 2, 3, 4)));
  many.FinishStyles();
  const auto written = swftest::Written(many);
  EXPECT_EQ(swftest::Hex(std::span(written.body).subspan(4, 3)), "FF FF 00");
}

TEST(ShapeRecords, GlyphShapeWritesItsWidthsAndRecords) {
  const auto glyph = swftest::TinyGlyph();
  // The glyph writes its two 4-bit widths before its records.
  EXPECT_EQ(HexWritten([&](SwfBuffer& b) { glyph->Write(b, {1, 0}); }),
            BitsToHex("0001 0000 0 0 0 1 0 1 00001 0 0 1 000000"));
  // The same records under other widths: the index takes two bits.
  EXPECT_EQ(HexWritten([&](SwfBuffer& b) { glyph->Write(b, {2, 1}); }),
            BitsToHex("0010 0001 0 0 0 1 0 1 00001 0 0 01 000000"));
}

}  // namespace
