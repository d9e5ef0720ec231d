/*
 * Writes a glyph outline: the font's fill and line index widths, four bits each, then each record
 * through std::visit on its variant.
 */
#include "swf/shapes/GlyphShape.h"

#include "swf/core/SwfBuffer.h"

namespace swf {

void GlyphShape::Write(SwfBuffer& buffer, const ShapeWriteContext& widths) const {
  WriteWidths(buffer, widths);
  for (const auto& record : records_) std::visit([&](const auto& r) { r.Write(buffer, widths); }, record);
}

void GlyphShape::WriteWidths(SwfBuffer& buffer, const ShapeWriteContext& widths) {
  buffer.WriteBits(widths.NumFillBits, 4);
  buffer.WriteBits(widths.NumLineBits, 4);
}

}  // namespace swf
