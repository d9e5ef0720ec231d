/*
 * Writes a RECT as a 5-bit width n taken from the largest coordinate magnitude, then four n-bit
 * signed coordinates, then padding to a byte.
 */
#include "swf/core/Rect.h"

#include "swf/core/BitCount.h"
#include "swf/core/SwfBuffer.h"

namespace swf {

bool Rect::Fits() const { return MaxMagnitude(Xmin, Xmax, Ymin, Ymax) <= kMaxFieldMagnitude; }

void Rect::Write(SwfBuffer& buffer) const {
  const int n = BitCount(MaxMagnitude(Xmin, Xmax, Ymin, Ymax), 1);
  buffer.WriteBits(n, 5);
  buffer.WriteSignedBits(Xmin, n);
  buffer.WriteSignedBits(Xmax, n);
  buffer.WriteSignedBits(Ymin, n);
  buffer.WriteSignedBits(Ymax, n);
  buffer.Align();
}

}  // namespace swf
