#pragma once

#include "swf/shapes/ShapeRecords.h"

namespace swf {

// SHAPE without styles: a font glyph's outline. Its owner sets the index widths.
class GlyphShape {
 public:
  void SetNumFillBits(int bits) { numFillBits_ = bits; }
  void SetNumLineBits(int bits) { numLineBits_ = bits; }
  void AddRecord(std::unique_ptr<ShapeRecord> record) { records_.push_back(std::move(record)); }
  const ShapeRecordList& Records() const { return records_; }

  // No alignment of its own: the end record aligns.
  void Write(SwfBuffer& buffer) const;

 private:
  int numFillBits_ = 0;
  int numLineBits_ = 0;
  ShapeRecordList records_;
};

}  // namespace swf
