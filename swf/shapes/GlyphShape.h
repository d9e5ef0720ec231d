#pragma once

#include "swf/shapes/ShapeRecords.h"

namespace swf {

// SHAPE without styles: a font glyph's outline. The font that holds it gives the
// index widths when it writes the glyph.
class GlyphShape {
 public:
  void AddRecord(std::unique_ptr<ShapeRecord> record) { records_.push_back(std::move(record)); }

  // The widths, then the records. No alignment of its own: the end record aligns.
  void Write(SwfBuffer& buffer, const ShapeWriteContext& widths) const;

 private:
  ShapeRecordList records_;
};

}  // namespace swf
