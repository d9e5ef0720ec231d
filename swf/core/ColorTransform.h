#pragma once

#include <array>
#include <cstdint>

namespace swf {

class SwfBuffer;

// CXFORMWITHALPHA. Terms are red, green, blue, alpha; multiply terms are 8.8 fixed.
class ColorTransform {
 public:
  using Terms = std::array<int32_t, 4>;

  ColorTransform(bool hasMultTerms, bool hasAddTerms, const Terms& addTerms, const Terms& multTerms);
  // Neither set: the one-byte "no change" transform.
  static ColorTransform None() { return ColorTransform(false, false, {}, {}); }

  void Write(SwfBuffer& buffer) const;

 private:
  bool hasMultTerms_;
  bool hasAddTerms_;
  int nbits_;
  Terms addTerms_;
  Terms multTerms_;
};

}  // namespace swf
