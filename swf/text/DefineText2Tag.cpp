/*
 * Writes DefineText2 tags. Style records switch the font, colour and height, and glyph records
 * hold index and advance fields whose widths are chosen once across the whole tag.
 */
#include "swf/text/DefineText2Tag.h"

#include <algorithm>

#include "swf/core/BitCount.h"
#include "swf/core/Matrix.h"
#include "swf/core/SwfBuffer.h"

namespace swf {

void TextStyleRecord::Write(SwfBuffer& buffer) const {
  // The flags fill exactly one byte, so the fields after them start on a byte.
  buffer.WriteBits(1, 1);  // TextRecordType
  buffer.WriteBits(0, 3);  // StyleFlagsReserved
  buffer.WriteBits(HasFont, 1);
  buffer.WriteBits(HasColor, 1);
  buffer.WriteBits(0, 1);  // HasYOffset
  buffer.WriteBits(0, 1);  // HasXOffset
  if (HasFont) buffer.WriteUI16(FontId);
  if (HasColor) {
    Color rgba = TextColor;
    // DefineText2 carries colours as RGBA, so alpha is turned on whatever the caller set.
    rgba.HasAlpha = true;
    rgba.Write(buffer);
  }
  if (HasFont) buffer.WriteUI16(TextHeight);
}

void TextGlyphRecord::Write(SwfBuffer& buffer, int glyphBits, int advanceBits) const {
  buffer.WriteBits(0, 1);  // TextRecordType
  // The count field is 7 bits wide, so it can express at most 127 entries.
  buffer.WriteBits(static_cast<uint32_t>(Entries.size()), 7);
  for (const GlyphEntry& entry : Entries) {
    buffer.WriteBits(entry.GlyphIndex, glyphBits);
    buffer.WriteSignedBits(entry.GlyphAdvance, advanceBits);
  }
}

void DefineText2Tag::Write(SwfBuffer& buffer) const {
  int glyphBits = 0, advanceBits = 0;
  // First pass: finds the widest index and advance any glyph entry needs, because the header fixes
  // both widths for every record.
  for (const TextRecord& record : records_) {
    if (const auto* glyphs = std::get_if<TextGlyphRecord>(&record)) {
      for (const GlyphEntry& entry : glyphs->Entries) {
        glyphBits = std::max(glyphBits, BitCount(entry.GlyphIndex, 1));
        advanceBits = std::max(advanceBits, BitCount(MaxMagnitude(entry.GlyphAdvance, 0, 0, 0), 1));
      }
    }
  }

  SwfBuffer body;
  body.WriteUI16(CharacterId());
  bounds_.Write(body);
  Matrix::Identity().Write(body);
  body.WriteUI8(glyphBits);
  body.WriteUI8(advanceBits);
  for (const TextRecord& record : records_) {
    if (const auto* style = std::get_if<TextStyleRecord>(&record)) {
      style->Write(body);
    } else {
      std::get<TextGlyphRecord>(record).Write(body, glyphBits, advanceBits);
      // Readers start every record on a byte: this matters when a long text needs
      // several glyph records.
      body.Align();
    }
  }
  // The end flag must start on a byte.
  body.Align();
  body.WriteUI8(0);  // EndOfRecordsFlag
  buffer.WriteTag(TagCode::DefineText2, body);
}

}  // namespace swf
