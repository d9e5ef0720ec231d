#include "swf/shapes/ShapeRecords.h"

#include <algorithm>

#include "swf/core/BitCount.h"
#include "swf/core/SwfBuffer.h"

namespace swf {

StyleChangeRecord::StyleChangeRecord(const Fields& fields)
    : fields_(fields), moveBits_(BitCount(MaxMagnitude(fields.MoveDeltaX, fields.MoveDeltaY, 0, 0), 1)) {}

std::unique_ptr<StyleChangeRecord> StyleChangeRecord::MoveTo(int32_t x, int32_t y) {
  Fields fields;
  fields.StateMoveTo = true;
  fields.MoveDeltaX = x;
  fields.MoveDeltaY = y;
  return std::make_unique<StyleChangeRecord>(fields);
}

void StyleChangeRecord::Write(SwfBuffer& buffer, const ShapeWriteContext& context) const {
  buffer.WriteBits(0, 1);  // TypeFlag
  buffer.WriteBits(0, 1);  // StateNewStyles
  buffer.WriteBits(fields_.StateLineStyle, 1);
  buffer.WriteBits(fields_.StateFillStyle1, 1);
  buffer.WriteBits(fields_.StateFillStyle0, 1);
  buffer.WriteBits(fields_.StateMoveTo, 1);
  if (fields_.StateMoveTo) {
    buffer.WriteBits(moveBits_, 5);
    buffer.WriteSignedBits(fields_.MoveDeltaX, moveBits_);
    buffer.WriteSignedBits(fields_.MoveDeltaY, moveBits_);
  }
  // An index width of 0 writes nothing: a reader then takes the style as 0.
  if (fields_.StateFillStyle0) buffer.WriteBits(fields_.FillStyle0, context.NumFillBits);
  if (fields_.StateFillStyle1) buffer.WriteBits(fields_.FillStyle1, context.NumFillBits);
  if (fields_.StateLineStyle) buffer.WriteBits(fields_.LineStyle, context.NumLineBits);
}

StraightEdgeRecord::StraightEdgeRecord(int32_t dx, int32_t dy)
    : generalLineFlag_(dx != 0 && dy != 0),
      vertLineFlag_(dx == 0),
      deltaX_(dx),
      deltaY_(dy),
      numBits_(std::max(2, BitCount(MaxMagnitude(deltaX_, deltaY_, 0, 0), 1))) {}

void StraightEdgeRecord::Write(SwfBuffer& buffer, const ShapeWriteContext&) const {
  buffer.WriteBits(1, 1);  // TypeFlag: edge
  buffer.WriteBits(1, 1);  // StraightFlag
  buffer.WriteBits(numBits_ - 2, 4);
  buffer.WriteBits(generalLineFlag_, 1);
  if (generalLineFlag_) {
    buffer.WriteSignedBits(deltaX_, numBits_);
    buffer.WriteSignedBits(deltaY_, numBits_);
    return;
  }
  buffer.WriteBits(vertLineFlag_, 1);
  buffer.WriteSignedBits(vertLineFlag_ ? deltaY_ : deltaX_, numBits_);
}

CurvedEdgeRecord::CurvedEdgeRecord(int32_t controlDeltaX, int32_t controlDeltaY,
                                   int32_t anchorDeltaX, int32_t anchorDeltaY)
    : controlDeltaX_(controlDeltaX),
      controlDeltaY_(controlDeltaY),
      anchorDeltaX_(anchorDeltaX),
      anchorDeltaY_(anchorDeltaY),
      numBits_(std::max(2, BitCount(MaxMagnitude(controlDeltaX, controlDeltaY, anchorDeltaX,
                                                 anchorDeltaY),
                                    1))) {}

void CurvedEdgeRecord::Write(SwfBuffer& buffer, const ShapeWriteContext&) const {
  buffer.WriteBits(1, 1);  // TypeFlag: edge
  buffer.WriteBits(0, 1);  // StraightFlag
  buffer.WriteBits(numBits_ - 2, 4);
  buffer.WriteSignedBits(controlDeltaX_, numBits_);
  buffer.WriteSignedBits(controlDeltaY_, numBits_);
  buffer.WriteSignedBits(anchorDeltaX_, numBits_);
  buffer.WriteSignedBits(anchorDeltaY_, numBits_);
}

void EndShapeRecord::Write(SwfBuffer& buffer, const ShapeWriteContext&) const {
  buffer.WriteBits(0, 6);
  buffer.Align();
}

}  // namespace swf
