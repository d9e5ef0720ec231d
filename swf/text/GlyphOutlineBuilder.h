#pragma once

#include <string>
#include <string_view>

#include "swf/core/Rect.h"
#include "swf/core/Status.h"
#include "swf/core/SwfBuffer.h"
#include "swf/text/GlyphPen.h"

namespace swf {

// Draws a text (one character or a whole string) in an installed font as one glyph:
// shape records on the EM square of SWF fonts (1024 units), y down, with 0 at the top
// of a capital X and the baseline below it. Failures of the font engine are shown
// in message boxes and drawing goes on.
class GlyphOutlineBuilder {
 public:
  // `text` is in the ANSI code page.
  // In UTF-8, refuses a text with a character that neither the face nor any
  // installed face fontconfig offers in its place can draw, naming it.
  static Status CheckDrawable(const std::string& faceName, std::string_view text);
  // Appends the glyph to `glyph` as a font holds it (DefineFontTag::kGlyphWidths),
  // ending on a byte.
  void BuildGlyph(const std::string& faceName, std::string_view text, SwfBuffer& glyph);
  // The measured bounds in the glyph's coordinates, widened by 10 units on each side.
  const Rect& GlyphBounds() const { return glyphBounds_; }

 private:
  static constexpr int kEmHeight = 1024;

  Rect glyphBounds_;
  GlyphPen pen_;
};

}  // namespace swf
