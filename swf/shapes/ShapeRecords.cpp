#include "swf/shapes/ShapeRecords.h"

#include <algorithm>

#include "swf/core/BitCount.h"
#include "swf/core/SwfBuffer.h"

namespace swf {
namespace {

// A record's fields, most significant first, gathered into as few writes as fit:
// outlines are written a few bits at a time, and each write costs more than the bits.
// End() writes what is left.
class BitRun {
 public:
  explicit BitRun(SwfBuffer& buffer) : buffer_(buffer) {}

  // `count` is at most 32; a signed value is cut to its low `count` bits.
  void Add(uint32_t value, int count) {
    if (count_ + count > SwfBuffer::kMaxBitRun) End();
    bits_ = bits_ << count | (value & ((uint64_t{1} << count) - 1));
    count_ += count;
  }
  void AddSigned(int32_t value, int count) { Add(static_cast<uint32_t>(value), count); }

  void End() {
    buffer_.WriteBitRun(bits_, count_);
    bits_ = 0;
    count_ = 0;
  }

 private:
  SwfBuffer& buffer_;
  uint64_t bits_ = 0;
  int count_ = 0;
};

}  // namespace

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
  BitRun bits(buffer);
  bits.Add(0, 1);  // TypeFlag
  bits.Add(0, 1);  // StateNewStyles
  bits.Add(fields_.StateLineStyle, 1);
  bits.Add(fields_.StateFillStyle1, 1);
  bits.Add(fields_.StateFillStyle0, 1);
  bits.Add(fields_.StateMoveTo, 1);
  if (fields_.StateMoveTo) {
    bits.Add(moveBits_, 5);
    bits.AddSigned(fields_.MoveDeltaX, moveBits_);
    bits.AddSigned(fields_.MoveDeltaY, moveBits_);
  }
  // An index width of 0 writes nothing: a reader then takes the style as 0.
  if (fields_.StateFillStyle0) bits.Add(fields_.FillStyle0, context.NumFillBits);
  if (fields_.StateFillStyle1) bits.Add(fields_.FillStyle1, context.NumFillBits);
  if (fields_.StateLineStyle) bits.Add(fields_.LineStyle, context.NumLineBits);
  bits.End();
}

StraightEdgeRecord::StraightEdgeRecord(int32_t dx, int32_t dy)
    : generalLineFlag_(dx != 0 && dy != 0),
      vertLineFlag_(dx == 0),
      deltaX_(dx),
      deltaY_(dy),
      numBits_(std::max(2, BitCount(MaxMagnitude(deltaX_, deltaY_, 0, 0), 1))) {}

void StraightEdgeRecord::Write(SwfBuffer& buffer, const ShapeWriteContext&) const {
  BitRun bits(buffer);
  bits.Add(1, 1);  // TypeFlag: edge
  bits.Add(1, 1);  // StraightFlag
  bits.Add(numBits_ - 2, 4);
  bits.Add(generalLineFlag_, 1);
  if (generalLineFlag_) {
    bits.AddSigned(deltaX_, numBits_);
    bits.AddSigned(deltaY_, numBits_);
  } else {
    bits.Add(vertLineFlag_, 1);
    bits.AddSigned(vertLineFlag_ ? deltaY_ : deltaX_, numBits_);
  }
  bits.End();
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
  BitRun bits(buffer);
  bits.Add(1, 1);  // TypeFlag: edge
  bits.Add(0, 1);  // StraightFlag
  bits.Add(numBits_ - 2, 4);
  bits.AddSigned(controlDeltaX_, numBits_);
  bits.AddSigned(controlDeltaY_, numBits_);
  bits.AddSigned(anchorDeltaX_, numBits_);
  bits.AddSigned(anchorDeltaY_, numBits_);
  bits.End();
}

void EndShapeRecord::Write(SwfBuffer& buffer, const ShapeWriteContext&) const {
  buffer.WriteBits(0, 6);
  buffer.Align();
}

}  // namespace swf
