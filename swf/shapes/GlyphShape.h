#pragma once

#include <variant>
#include <vector>

#include "swf/shapes/ShapeRecords.h"

namespace swf {

// The records of a glyph put together record by record, kept by value.
using GlyphRecord = std::variant<StyleChangeRecord, StraightEdgeRecord, CurvedEdgeRecord, EndShapeRecord>;

// SHAPE without styles: a font glyph's outline. The font that holds it gives the
// index widths when it writes the glyph.
class GlyphShape {
 public:
  void AddRecord(const GlyphRecord& record) { records_.push_back(record); }

  // The widths, then the records. No alignment of its own: the end record aligns.
  void Write(SwfBuffer& buffer, const ShapeWriteContext& widths) const;
  // What a glyph starts with: the style index widths its records are written with.
  static void WriteWidths(SwfBuffer& buffer, const ShapeWriteContext& widths);

 private:
  std::vector<GlyphRecord> records_;
};

}  // namespace swf
