#pragma once

#include <memory>

#include "swf/shapes/GlyphShape.h"
#include "swf/shapes/ShapeRecords.h"

namespace swftest {

// A glyph of one move (by `x` across) and the end record.
inline std::unique_ptr<swf::GlyphShape> TinyGlyph(int32_t x = 0) {
  auto glyph = std::make_unique<swf::GlyphShape>();
  swf::StyleChangeRecord::Fields move;
  move.StateFillStyle1 = move.StateMoveTo = true;
  move.MoveDeltaX = x;
  move.FillStyle1 = 1;
  glyph->AddRecord(swf::StyleChangeRecord(move));
  glyph->AddRecord(swf::EndShapeRecord());
  return glyph;
}

}  // namespace swftest
