#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace swf {

class SwfBuffer;

// The style index widths of the SHAPE or SHAPEWITHSTYLE that holds the records: a
// style change record writes its indices in that many bits.
struct ShapeWriteContext {
  int NumFillBits = 0;
  int NumLineBits = 0;
};

// SHAPERECORD. Only the style change record uses the context; the others ignore it.
class ShapeRecord {
 public:
  virtual ~ShapeRecord() = default;
  virtual void Write(SwfBuffer& buffer, const ShapeWriteContext& context) const = 0;
};

using ShapeRecordList = std::vector<std::unique_ptr<ShapeRecord>>;

// STYLECHANGERECORD without new style arrays (StateNewStyles is always 0 here).
// MoveDeltaX and MoveDeltaY are the absolute pen position in shape coordinates.
class StyleChangeRecord final : public ShapeRecord {
 public:
  struct Fields {
    bool StateLineStyle = false;
    bool StateFillStyle1 = false;
    bool StateFillStyle0 = false;
    bool StateMoveTo = false;
    int32_t MoveDeltaX = 0;
    int32_t MoveDeltaY = 0;
    uint32_t FillStyle0 = 0;
    uint32_t FillStyle1 = 0;
    uint32_t LineStyle = 0;
  };

  explicit StyleChangeRecord(const Fields& fields);
  // A move of the pen that keeps the styles.
  static std::unique_ptr<StyleChangeRecord> MoveTo(int32_t x, int32_t y);

  void Write(SwfBuffer& buffer, const ShapeWriteContext& context) const override;

 private:
  Fields fields_;
  int moveBits_;
};

// STRAIGHTEDGERECORD, classified as vertical (dx 0), horizontal (dy 0) or general.
// Deltas must have a magnitude of at most 65535.
class StraightEdgeRecord final : public ShapeRecord {
 public:
  StraightEdgeRecord(int32_t dx, int32_t dy);
  void Write(SwfBuffer& buffer, const ShapeWriteContext& context) const override;

 private:
  bool generalLineFlag_;
  bool vertLineFlag_;
  int32_t deltaX_;
  int32_t deltaY_;
  int numBits_;
};

// CURVEDEDGERECORD: the control point relative to the pen, the anchor relative to
// the control point. Deltas must have a magnitude of at most 65535.
class CurvedEdgeRecord final : public ShapeRecord {
 public:
  CurvedEdgeRecord(int32_t controlDeltaX, int32_t controlDeltaY, int32_t anchorDeltaX,
                   int32_t anchorDeltaY);
  void Write(SwfBuffer& buffer, const ShapeWriteContext& context) const override;

 private:
  int32_t controlDeltaX_;
  int32_t controlDeltaY_;
  int32_t anchorDeltaX_;
  int32_t anchorDeltaY_;
  int numBits_;
};

// ENDSHAPERECORD; aligns the buffer.
class EndShapeRecord final : public ShapeRecord {
 public:
  void Write(SwfBuffer& buffer, const ShapeWriteContext& context) const override;
};

// Edge deltas are written in at most 17 bits (NumBits − 2 in four bits).
constexpr int32_t kMaxEdgeDelta = 65535;

}  // namespace swf
