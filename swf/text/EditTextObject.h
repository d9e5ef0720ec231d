#pragma once

#include <cstdint>
#include <string>

#include "swf/core/Color.h"
#include "swf/core/Rect.h"
#include "swf/core/Tag.h"
#include "swf/shapes/ShapeBase.h"

namespace swf {

// DefineEditText (code 37) as the library writes it: a bordered field with a text
// colour, left-aligned layout with leading 40, no font, bound to a variable.
class DefineEditTextTag : public CharacterTag {
 public:
  DefineEditTextTag(const Rect& bounds, bool readOnly, const Color& textColor, std::string variableName,
                    std::string initialText);
  void Write(SwfBuffer& buffer) const override;

 private:
  Rect bounds_;
  bool readOnly_;
  Color textColor_;
  std::string variableName_;
  std::string initialText_;
};

// A text field the viewer can select and, unless read-only, edit. Every addition
// writes a complete definition, bound to a variable named after the field's
// rectangle and depth at that moment; the field is placed also as a button state.
class EditTextObject : public ShapeBase {
 public:
  // `text` is in the ANSI code page.
  EditTextObject(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax, std::string text);

  void SetEditable(bool editable) { editable_ = editable; }
  // Opaque.
  void SetTextColor(uint8_t red, uint8_t green, uint8_t blue) { textColor_ = Color::Rgba(red, green, blue, 255); }

  // "TextField_<xmin>_<ymin>_<xmax>_<ymax>_<depth>".
  std::string VariableName() const;

  Status AddToFrame(Frame& frame, Movie& movie) override;

 private:
  Color textColor_ = Color::Rgba(0, 0, 0, 255);
  std::string initialText_;
  bool editable_ = true;
};

}  // namespace swf
