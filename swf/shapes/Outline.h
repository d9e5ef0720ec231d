#pragma once

#include <cstdint>
#include <vector>

#include "swf/core/Rect.h"

namespace swf {

class DefineShape3Tag;

// One step of a path: a straight edge (X, Y delta), a quadratic curve (control delta
// from the pen, then anchor delta from the control point), or a move of the pen to
// the absolute point (X, Y) that starts a new sub-path with the same styles.
struct PathSegment {
  enum class Kind : uint8_t { Straight, Curve, Move };

  Kind kind = Kind::Straight;
  int32_t X = 0;
  int32_t Y = 0;
  int32_t ControlDX = 0;
  int32_t ControlDY = 0;

  static PathSegment Straight(int32_t dx, int32_t dy) { return {Kind::Straight, dx, dy, 0, 0}; }
  static PathSegment Curve(int32_t controlDX, int32_t controlDY, int32_t anchorDX, int32_t anchorDY) {
    return {Kind::Curve, anchorDX, anchorDY, controlDX, controlDY};
  }
  static PathSegment Move(int32_t x, int32_t y) { return {Kind::Move, x, y, 0, 0}; }

  bool operator==(const PathSegment&) const = default;
};

// A shape's geometry: the start point and the path from there.
struct Outline {
  int32_t StartX = 0;
  int32_t StartY = 0;
  std::vector<PathSegment> Segments;
};

// The rectangle's outline reaches one twip past Xmax and Ymax.
Outline RectangleOutline(const Rect& bounds);
// Eight quadratic curves with anchors every 45 degrees, each term cut toward zero
// so that the path closes exactly on its start.
Outline OvalOutline(const Rect& bounds);

// Appends the records of an outline to a shape definition: the style change that
// moves to the start and selects the styles, the edges (split where a delta is
// longer than an edge record can hold), and the end record.
void AppendOutlineRecords(const Outline& outline, uint32_t fillStyle1, uint32_t lineStyle,
                          DefineShape3Tag& tag);

}  // namespace swf
