#include "swf/shapes/GlyphShape.h"

#include "swf/core/SwfBuffer.h"

namespace swf {

void GlyphShape::Write(SwfBuffer& buffer) const {
  buffer.WriteBits(numFillBits_, 4);
  buffer.WriteBits(numLineBits_, 4);
  for (const auto& record : records_) {
    record->SetFillBits(numFillBits_);
    record->SetLineBits(numLineBits_);
    record->Write(buffer);
  }
}

}  // namespace swf
