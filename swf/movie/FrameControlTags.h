#pragma once

#include "swf/core/Color.h"
#include "swf/core/Tag.h"

namespace swf {

// SetBackgroundColor (code 9): an RGB colour.
class SetBackgroundColorTag : public Tag {
 public:
  // Red in bits 0..7, green 8..15, blue 16..23.
  explicit SetBackgroundColorTag(uint32_t rgb);
  void Write(SwfBuffer& buffer) const override;

 private:
  Color color_;
};

// ShowFrame (code 1): closes a frame.
class ShowFrameTag : public Tag {
 public:
  void Write(SwfBuffer& buffer) const override;
  bool IsShowFrame() const override { return true; }
};

}  // namespace swf
