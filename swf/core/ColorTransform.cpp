/*
 * Builds and writes a colour transform whose terms all share one width, derived at construction
 * from the largest term; the flags go add first, but multiply terms are written before add terms.
 */
#include "swf/core/ColorTransform.h"

#include <algorithm>

#include "swf/core/BitCount.h"
#include "swf/core/SwfBuffer.h"

namespace swf {

ColorTransform::ColorTransform(bool hasMultTerms, const Terms& multTerms, bool hasAddTerms,
                               const Terms& addTerms)
    : hasMultTerms_(hasMultTerms),
      hasAddTerms_(hasAddTerms),
      nbits_(BitCount(std::max(MaxMagnitude(addTerms[0], addTerms[1], addTerms[2], addTerms[3]),
                               MaxMagnitude(multTerms[0], multTerms[1], multTerms[2], multTerms[3])),
                      1)),
      addTerms_(addTerms),
      multTerms_(multTerms) {}

void ColorTransform::Write(SwfBuffer& buffer) const {
  buffer.WriteBits(hasAddTerms_, 1);
  buffer.WriteBits(hasMultTerms_, 1);
  buffer.WriteBits(nbits_, 4);
  if (hasMultTerms_) {
    for (int32_t term : multTerms_) buffer.WriteSignedBits(term, nbits_);
  }
  if (hasAddTerms_) {
    for (int32_t term : addTerms_) buffer.WriteSignedBits(term, nbits_);
  }
  buffer.Align();
}

}  // namespace swf
