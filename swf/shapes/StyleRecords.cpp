/*
 * Writes the fill and line style arrays of a shape definition. Each array is a count followed by
 * its styles, and each fill starts with a type byte that selects the layout of what follows.
 */
#include "swf/shapes/StyleRecords.h"

#include "swf/core/SwfBuffer.h"

namespace swf {
namespace {

void WriteStyleCount(size_t count, SwfBuffer& buffer) {
  // Counts up to 254 take one byte. 255 and above write 0xFF and then the count in 16 bits, so 300
  // becomes 0xFF followed by 300.
  if (count < 0xFF) {
    buffer.WriteUI8(static_cast<uint32_t>(count));
  } else {
    buffer.WriteUI8(0xFF);
    buffer.WriteUI16(static_cast<uint32_t>(count));
  }
}

}  // namespace

void SolidFill::Write(SwfBuffer& buffer) const {
  buffer.WriteUI8(0x00);
  color_.Write(buffer);
}

void GradientRecord::Write(SwfBuffer& buffer) const {
  buffer.WriteUI8(Ratio);
  Color.Write(buffer);
}

void GradientFill::Write(SwfBuffer& buffer) const {
  buffer.WriteUI8(isLinear_ ? 0x10 : 0x12);
  matrix_.Write(buffer);
  buffer.WriteUI8(static_cast<uint32_t>(gradient_.size()));
  for (const GradientRecord& record : gradient_) record.Write(buffer);
}

void BitmapFill::Write(SwfBuffer& buffer) const {
  buffer.WriteUI8(isTiled_ ? 0x40 : 0x41);
  buffer.WriteUI16(bitmapId_);
  matrix_.Write(buffer);
}

void LineStyle::Write(SwfBuffer& buffer) const {
  buffer.WriteUI16(Width);
  Color.Write(buffer);
}

void WriteFillStyles(const FillStyleArray& styles, SwfBuffer& buffer) {
  WriteStyleCount(styles.size(), buffer);
  for (const auto& style : styles) style->Write(buffer);
}

void WriteLineStyles(const LineStyleArray& styles, SwfBuffer& buffer) {
  WriteStyleCount(styles.size(), buffer);
  for (const LineStyle& style : styles) style.Write(buffer);
}

}  // namespace swf
