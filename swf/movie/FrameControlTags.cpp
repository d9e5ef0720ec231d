/*
 * These tags set the background colour and close a frame.
 */
#include "swf/movie/FrameControlTags.h"

#include "swf/core/SwfBuffer.h"

namespace swf {

// Red comes from the low byte: 0x336699 gives red 0x99, green 0x66 and blue 0x33.
SetBackgroundColorTag::SetBackgroundColorTag(uint32_t rgb)
    : color_(Color::Rgb(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF)) {}

void SetBackgroundColorTag::Write(SwfBuffer& buffer) const {
  SwfBuffer body;
  color_.Write(body);
  buffer.WriteTag(TagCode::SetBackgroundColor, body);
}

// ShowFrame is a header alone, with length 0.
void ShowFrameTag::Write(SwfBuffer& buffer) const { buffer.WriteTagHeader(TagCode::ShowFrame, 0); }

}  // namespace swf
