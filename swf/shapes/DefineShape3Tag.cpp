/*
 * Writes DefineShape3 bodies: styles gather on the tag until FinishStyles moves them into a
 * ShapeWithStyle, whose index widths follow the style counts and are written before its records.
 */
#include "swf/shapes/DefineShape3Tag.h"

#include "swf/core/BitCount.h"
#include "swf/core/SwfBuffer.h"

namespace swf {

// widths_ is set up after the moved-in arrays because it is declared after them, so the counts are
// those of the stored arrays.
ShapeWithStyle::ShapeWithStyle(FillStyleArray fillStyles, LineStyleArray lineStyles)
    : fillStyles_(std::move(fillStyles)),
      lineStyles_(std::move(lineStyles)),
      widths_{BitCount(static_cast<uint32_t>(fillStyles_.size()), 0),
              BitCount(static_cast<uint32_t>(lineStyles_.size()), 0)} {}

void ShapeWithStyle::Write(SwfBuffer& buffer) const {
  WriteFillStyles(fillStyles_, buffer);
  WriteLineStyles(lineStyles_, buffer);
  buffer.WriteBits(widths_.NumFillBits, 4);
  buffer.WriteBits(widths_.NumLineBits, 4);
  for (const auto& record : records_) record->Write(buffer, widths_);
  buffer.Align();
}

int DefineShape3Tag::AddFillStyle(std::unique_ptr<FillStyle> fill) {
  fillStyles_.push_back(std::move(fill));
  return static_cast<int>(fillStyles_.size());
}

int DefineShape3Tag::AddLineStyle(uint16_t width, Color color) {
  // Line colours always carry alpha here, whatever the caller set.
  color.HasAlpha = true;
  lineStyles_.push_back(LineStyle{width, color});
  return static_cast<int>(lineStyles_.size());
}

// AddRecord and Write use shape_, so both need this called first.
void DefineShape3Tag::FinishStyles() { shape_.emplace(std::move(fillStyles_), std::move(lineStyles_)); }

void DefineShape3Tag::Write(SwfBuffer& buffer) const {
  SwfBuffer body;
  body.WriteUI16(CharacterId());
  bounds_.Write(body);
  shape_->Write(body);
  buffer.WriteTag(TagCode::DefineShape3, body);
}

}  // namespace swf
