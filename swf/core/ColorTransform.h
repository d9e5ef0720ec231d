#pragma once

#include <array>
#include <cstdint>

namespace swf {

class SwfBuffer;

// CXFORMWITHALPHA. Terms are red, green, blue, alpha; multiply terms are 8.8 fixed.
class ColorTransform {
 public:
  using Terms = std::array<int32_t, 4>;

  // Neither set: the one-byte "no change" transform.
  static ColorTransform None() { return ColorTransform(false, {}, false, {}); }
  // Add terms alone.
  static ColorTransform Add(const Terms& addTerms) { return ColorTransform(false, {}, true, addTerms); }

  void Write(SwfBuffer& buffer) const;

 private:
  // The width fits every term, written or not.
  ColorTransform(bool hasMultTerms, const Terms& multTerms, bool hasAddTerms, const Terms& addTerms);

  bool hasMultTerms_;
  bool hasAddTerms_;
  int nbits_;
  Terms addTerms_;
  Terms multTerms_;
};

}  // namespace swf
