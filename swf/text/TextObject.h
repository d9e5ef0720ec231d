#pragma once

#include <memory>
#include <string>

#include "swf/shapes/ShapeBase.h"

namespace swf {

class FontObject;

// A line of static text in an embedded font, up to its first NUL. Each byte is
// looked up in the font by its value as a signed 8-bit code (in UTF-8, each
// character by its 16-bit code); what has no glyph is skipped. The text colour is the shape's fill colour (white at first); one em
// unit is one twip.
class TextObject : public ShapeBase {
 public:
  // The bounds are fixed now: (0, sum of the found glyphs' advances) by (-100, 924).
  TextObject(std::string text, std::shared_ptr<FontObject> font);

  // Defines the font and the text, once per movie file, then places the text, also
  // when it is a button state.
  Status AddToFrame(Frame& frame, Movie& movie) override;


 private:
  std::string text_;
  std::shared_ptr<FontObject> font_;
};

}  // namespace swf
