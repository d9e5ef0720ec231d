/*
 * Writes a text field the viewer can select, and edit unless it is read-only, as one
 * DefineEditText tag, then places it. EditTextObject holds the rectangle, colour, initial text and
 * editability. AddToFrame checks that the field fits, builds a new DefineEditTextTag from copies
 * of these plus a variable name taken from the bounds and depth, registers it with the movie to
 * get an id, appends it to the frame and places it. The tag's Write packs flags and layout into a
 * body buffer that WriteTag frames with its header.
 */
#include "swf/text/EditTextObject.h"

#include "swf/core/SwfBuffer.h"
#include "swf/core/TextUpToNul.h"
#include "swf/movie/Movie.h"

namespace swf {
namespace {

// Line spacing in the layout block, the only nonzero layout value written.
constexpr uint16_t kLeading = 40;

}  // namespace

DefineEditTextTag::DefineEditTextTag(const Rect& bounds, bool readOnly, const Color& textColor,
                                     std::string variableName, std::string initialText)
    : bounds_(bounds),
      readOnly_(readOnly),
      textColor_(textColor),
      variableName_(std::move(variableName)),
      initialText_(std::move(initialText)) {
  // The colour is written with its alpha whatever the caller's Color held, so even a colour passed
  // without alpha keeps it here.
  textColor_.HasAlpha = true;
}

void DefineEditTextTag::Write(SwfBuffer& buffer) const {
  // The body is built apart so that WriteTag can put its length before it.
  SwfBuffer body;
  body.WriteUI16(CharacterId());
  bounds_.Write(body);
  // Sixteen flag bits, two whole bytes in this order; since HasFont and HasMaxLength are zero, the
  // colour follows the flags directly with no font id, height or length between.
  body.WriteBits(1, 1);  // HasText
  body.WriteBits(0, 1);  // WordWrap
  body.WriteBits(0, 1);  // Multiline
  body.WriteBits(0, 1);  // Password
  body.WriteBits(readOnly_, 1);
  body.WriteBits(1, 1);  // HasTextColor
  body.WriteBits(0, 1);  // HasMaxLength
  body.WriteBits(0, 1);  // HasFont
  body.WriteBits(0, 2);  // reserved
  // Set, so the align, margin, indent and leading fields below must follow; clearing it without
  // removing them would shift the strings.
  body.WriteBits(1, 1);  // HasLayout
  body.WriteBits(0, 1);  // NoSelect
  body.WriteBits(1, 1);  // Border
  body.WriteBits(0, 2);  // reserved
  body.WriteBits(0, 1);  // UseOutlines
  textColor_.Write(body);
  body.WriteUI8(0);   // Align: left
  body.WriteUI16(0);  // LeftMargin
  body.WriteUI16(0);  // RightMargin
  body.WriteUI16(0);  // Indent
  body.WriteUI16(kLeading);
  body.WriteString(variableName_, true);
  body.WriteString(initialText_, true);
  buffer.WriteTag(TagCode::DefineEditText, body);
}

EditTextObject::EditTextObject(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax, std::string text)
    : ShapeBase(Rect::FromCorners(xmin, ymin, xmax, ymax)), initialText_(TextUpToNul(std::move(text))) {}

// For bounds (10, 20, 110, 40) at depth 3 this gives "TextField_10_20_110_40_3"; a change of depth
// gives the next definition a different name.
std::string EditTextObject::VariableName() const {
  const Rect& b = Bounds();
  return "TextField_" + std::to_string(b.Xmin) + "_" + std::to_string(b.Ymin) + "_" + std::to_string(b.Xmax) +
         "_" + std::to_string(b.Ymax) + "_" + std::to_string(Depth());
}

Status EditTextObject::AddToFrame(Frame& frame, Movie& movie) {
  if (Status fits = CheckFits(); !fits.ok()) return fits;
  // The definition keeps copies, so adding the field again writes it complete again.
  auto tag = std::make_unique<DefineEditTextTag>(Bounds(), !editable_, textColor_, VariableName(), initialText_);
  // The id is recorded before the move, since `tag` is empty once the frame owns it.
  SetDefined(movie, movie.Define(*tag));
  frame.Append(std::move(tag));
  PlaceOnFrame(frame, movie);
  return Status::Ok();
}

}  // namespace swf
