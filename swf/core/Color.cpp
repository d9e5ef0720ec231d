/*
 * Writes red, green and blue as bytes, then alpha only when HasAlpha is set.
 */
#include "swf/core/Color.h"

#include "swf/core/SwfBuffer.h"

namespace swf {

void Color::Write(SwfBuffer& buffer) const {
  buffer.WriteUI8(Red);
  buffer.WriteUI8(Green);
  buffer.WriteUI8(Blue);
  if (HasAlpha) buffer.WriteUI8(Alpha);
}

}  // namespace swf
