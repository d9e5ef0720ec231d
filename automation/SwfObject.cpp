/*
 * Implements the swfObject automation object, which holds at most one shared swf::DisplayObject
 * and a kind number from ObjectKind. Every Make member replaces the held object through Hold.
 * MakePicture, MakeSound, MakeText and MakeTextSimple call Delete first, so their failures leave
 * the object empty; the two button members keep the old object when given states that are not
 * shapes. Setters find their target through the kind, SharedShape or As, and they succeed quietly
 * when the held object is not of a fitting kind. Buttons and texts hold shared_ptrs to their
 * states and font, so they keep those objects when the source swfObjects are remade.
 */
#include "automation/SwfObject.h"

#include "automation/Failure.h"
#include "automation/FileName.h"
#include "automation/SwfAction.h"
#include "platform/system/RegularFile.h"
#include "swf/core/Conversions.h"
#include "swf/interactive/ButtonObject.h"
#include "swf/shapes/OvalShape.h"
#include "swf/shapes/PictureShape.h"
#include "swf/shapes/PolygonShape.h"
#include "swf/shapes/RectangleShape.h"
#include "swf/sound/SoundObject.h"
#include "swf/text/EditTextObject.h"
#include "swf/text/FontObject.h"
#include "swf/text/TextObject.h"

namespace vantor {
namespace {

using platform::BstrToAnsi;

swf::Color Rgba(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
  return swf::Color::Rgba(red, green, blue, alpha);
}

}  // namespace

void* SwfObject::FindInterface(REFIID iid) {
  if (iid == IID_IswfObject || iid == IID_IDispatch || iid == IID_IUnknown) return static_cast<IswfObject*>(this);
  if (iid == CLSID_swfObject) return this;
  return nullptr;
}

std::shared_ptr<swf::ShapeBase> SwfObject::SharedShape() const {
  // Only kinds at or above kShapeKinds are cast at all, and the dynamic cast still gives null for
  // a core that is not a ShapeBase. Buttons, fonts, sounds and empty objects all give null.
  return kind_ >= kShapeKinds ? std::dynamic_pointer_cast<swf::ShapeBase>(core_) : nullptr;
}

// The raw pointer stays usable after the temporary shared_ptr is gone, because core_ still owns
// the object.
swf::ShapeBase* SwfObject::Shape() const { return SharedShape().get(); }

HRESULT SwfObject::Hold(std::shared_ptr<swf::DisplayObject> core, int32_t kind) {
  core_ = std::move(core);
  kind_ = kind;
  return S_OK;
}

// Delete is also the first step of several Make members, so their failures leave kind 0 instead of
// the previous object.
HRESULT SwfObject::Delete() { return Hold(nullptr, kEmpty); }

HRESULT SwfObject::get_ObjectType(int16_t* pVal) {
  if (!pVal) return NoResultPlace();
  *pVal = static_cast<int16_t>(kind_);
  return S_OK;
}

// The put succeeds and changes nothing, so the kind only follows the Make members.
HRESULT SwfObject::put_ObjectType(int16_t) { return S_OK; }

HRESULT SwfObject::MakeRectangle(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax) {
  return Hold(std::make_shared<swf::RectangleShape>(xmin, ymin, xmax, ymax), kRectangle);
}

HRESULT SwfObject::MakeCircle(int32_t center_x, int32_t center_y, int32_t radius) {
  return Hold(std::make_shared<swf::CircleShape>(center_x, center_y, radius), kCircle);
}

HRESULT SwfObject::MakePolygon(int32_t originX, int32_t originY) {
  return Hold(std::make_shared<swf::PolygonShape>(originX, originY), kPolygon);
}

HRESULT SwfObject::MakeOval(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax) {
  return Hold(std::make_shared<swf::OvalShape>(xmin, ymin, xmax, ymax), kOval);
}

HRESULT SwfObject::MakeEditText(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax, BSTR Text) {
  return Hold(std::make_shared<swf::EditTextObject>(xmin, ymin, xmax, ymax, BstrToAnsi(Text)), kEditText);
}

HRESULT SwfObject::MakePicture(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax, int32_t bitmap_x,
                               int32_t bitmap_y, BSTR filename) {
  // After this, a bad file name, an unreadable JPEG or a picture refused by Make all leave the
  // object empty.
  Delete();
  std::string path;
  if (HRESULT hr = FileNameFromBstr(filename, path); FAILED(hr)) return hr;
  swf::JpegBytes jpeg;
  if (HRESULT hr = Report(swf::ReadJpegFile(path, jpeg)); FAILED(hr)) return hr;
  std::unique_ptr<swf::PictureShape> picture;
  if (HRESULT hr =
          Report(swf::PictureShape::Make(xmin, ymin, xmax, ymax, bitmap_x, bitmap_y, std::move(jpeg), picture));
      FAILED(hr)) {
    return hr;
  }
  // The unique_ptr converts into the shared_ptr that Hold takes.
  return Hold(std::move(picture), kPicture);
}

HRESULT SwfObject::MakeSound(BSTR filename) {
  Delete();
  std::string path;
  if (HRESULT hr = FileNameFromBstr(filename, path); FAILED(hr)) return hr;
  // The file is read a block at a time as it is encoded, so that only the sound
  // made of it is held. A sound file that cannot be read is answered as a missing
  // object, as callers of this member have always been told.
  std::unique_ptr<platform::RegularFile> wav;
  // Both an open failure and a read failure during encoding come back as E_POINTER with the
  // reason. Any other encoding failure goes through Report.
  if (swf::Status opened = platform::RegularFile::Open(path, wav); !opened.ok()) return Fail(E_POINTER, opened.Message());
  std::unique_ptr<swf::SoundObject> sound;
  if (swf::Status made = swf::SoundObject::Make(*wav, sound); !made.ok()) {
    return wav->ReadFailed() ? Fail(E_POINTER, made.Message()) : Report(made);
  }
  return Hold(std::move(sound), kSound);
}

HRESULT SwfObject::MakeFont(BSTR name) { return Hold(std::make_shared<swf::FontObject>(BstrToAnsi(name)), kFont); }

HRESULT SwfObject::MakeText(BSTR Text, IUnknown* pUnk) {
  Delete();
  auto font = QueryOwnObject<SwfObject>(pUnk, CLSID_swfObject);
  if (!font) return WrongObject(pUnk, "swfObject");
  // The font must be a swfObject of kind kFont. Passing this object as its own font fails here,
  // because Delete has already emptied it.
  auto held = font->kind_ == kFont ? std::dynamic_pointer_cast<swf::FontObject>(font->core_) : nullptr;
  if (!held) return Fail(E_INVALIDARG, "the object given as the text's font holds no font");
  // Sharing the FontObject keeps the text's font alive when the font's swfObject is remade or
  // released.
  return Hold(std::make_shared<swf::TextObject>(BstrToAnsi(Text), held), kStaticText);
}

HRESULT SwfObject::MakeTextEx(BSTR Text, IUnknown* pUnk, int32_t x, int32_t y, int32_t size) {
  // MakeText's result is not passed on, and the kind decides whether to fit. After a failed
  // MakeText the object is empty and this still returns S_OK.
  static_cast<IswfObject*>(this)->MakeText(Text, pUnk);
  if (kind_ == kStaticText) FitText(x, y, size);
  return S_OK;
}

HRESULT SwfObject::MakeTextSimple(BSTR fontname, BSTR Text, int32_t x, int32_t y, int32_t size) {
  Delete();
  const std::string face = BstrToAnsi(fontname);
  auto font = std::make_shared<swf::FontObject>(face);
  // The new font is used only by this text. It gets the glyph for Text drawn from face and stored
  // under code 'A', which the text "A" below then shows. A glyph failure returns with the object
  // already emptied.
  if (HRESULT hr = Report(font->AddGlyph(face, BstrToAnsi(Text), 'A')); FAILED(hr)) return hr;
  Hold(std::make_shared<swf::TextObject>("A", font), kSingleGlyphText);
  FitText(x, y, size);
  return S_OK;
}

// The text's bounds W by H (each + 1) scaled by s = size / H with a factor of 65535,
// and moved so that the scaled box sits at (x, y).
void SwfObject::FitText(int32_t x, int32_t y, int32_t size) {
  // Both callers reach this point only with a TextObject just held, so text is not null.
  auto* text = As<swf::TextObject>();
  const swf::Rect& b = text->Bounds();
  // The 64-bit subtraction keeps Xmax - Xmin + 1 from overflowing 32 bits for very wide bounds.
  const double w = static_cast<double>(int64_t{b.Xmax} - b.Xmin + 1);
  const double h = static_cast<double>(int64_t{b.Ymax} - b.Ymin + 1);
  // For example, with bounds 2000 wide and 1000 high and size 500, s is 0.5. Each scale is then
  // 32767 (truncated from 32767.5), and the translation is (x - 500, y - 250).
  const double s = size / h;
  text->Scale(swf::TruncateToInt32(s * 65535), swf::TruncateToInt32(s * 65535));
  text->Translate(swf::TruncateToInt32(x - (w - s * w) * 0.5), swf::TruncateToInt32(y - (h - s * h) * 0.5));
}

HRESULT SwfObject::MakeButton(IUnknown* p1, IUnknown* p2, IUnknown* p3, IUnknown* p4) {
  std::shared_ptr<swf::ShapeBase> states[4];
  IUnknown* given[] = {p1, p2, p3, p4};
  // Each of the four arguments must be a swfObject. The first foreign one fails the call before
  // anything is held.
  for (int i = 0; i < 4; ++i) {
    auto state = QueryOwnObject<SwfObject>(given[i], CLSID_swfObject);
    if (!state) return WrongObject(given[i], "swfObject");
    states[i] = state->SharedShape();
  }
  // If any state is empty or not a shape, the call succeeds and the held object stays as it was.
  if (!states[0] || !states[1] || !states[2] || !states[3]) return S_OK;
  return Hold(std::make_shared<swf::ButtonObject>(states[0], states[1], states[2], states[3]), kButton);
}

HRESULT SwfObject::MakeButtonSimple(IUnknown* p1, int16_t r1, int16_t g1, int16_t b1, int16_t a1, int16_t r2,
                                    int16_t g2, int16_t b2, int16_t a2) {
  auto state = QueryOwnObject<SwfObject>(p1, CLSID_swfObject);
  if (!state) return WrongObject(p1, "swfObject");
  auto shape = state->SharedShape();
  // The same rule applies here: a state that is not a shape leaves the current object unchanged.
  if (!shape) return S_OK;
  return Hold(std::make_shared<swf::ButtonObject>(shape, swf::ButtonObject::ColorOffset{r1, g1, b1, a1},
                                                  swf::ButtonObject::ColorOffset{r2, g2, b2, a2}),
              kSimpleButton);
}

HRESULT SwfObject::QueueEvent(IUnknown* Action, int32_t iEvent) {
  // Only the two button kinds are taken. For any other kind the call succeeds with nothing queued.
  auto* button = kind_ == kButton || kind_ == kSimpleButton ? As<swf::ButtonObject>() : nullptr;
  if (!button) return S_OK;
  // A simple button reports kButton from here on, even when the action check below then fails.
  kind_ = kButton;
  auto action = QueryOwnObject<SwfAction>(Action, CLSID_swfAction);
  if (!action) return WrongObject(Action, "swfAction");
  // Unlike AddAction on a movie, an action object that holds nothing is an error here.
  if (!action->HeldAction()) return Fail(E_INVALIDARG, "the action object holds no action");
  return Report(button->QueueEvent(*action->HeldAction(), iEvent));
}

HRESULT SwfObject::SetLineWidth(int32_t lineWidth) {
  swf::ShapeBase* shape = Shape();
  // Like the other shape setters, this applies only to kinds from kShapeKinds up. It also passes
  // on the shape's status.
  return shape ? Report(shape->SetLineWidth(lineWidth)) : S_OK;
}

HRESULT SwfObject::SetLineColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
  if (swf::ShapeBase* shape = Shape()) shape->SetLineColor(Rgba(red, green, blue, alpha));
  return S_OK;
}

HRESULT SwfObject::SetLineColorA(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
  // Both names do the same thing, and alpha is applied either way.
  return SetLineColor(red, green, blue, alpha);
}

HRESULT SwfObject::SetSolidFill(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) {
  if (swf::ShapeBase* shape = Shape()) shape->SetSolidFill(Rgba(red, green, blue, alpha));
  return S_OK;
}

HRESULT SwfObject::SetLinearFill(uint8_t red1, uint8_t green1, uint8_t blue1, uint8_t alpha1, uint8_t red2,
                                 uint8_t green2, uint8_t blue2, uint8_t alpha2) {
  swf::ShapeBase* shape = Shape();
  if (!shape) return S_OK;
  return Report(shape->SetLinearFill(Rgba(red1, green1, blue1, alpha1), Rgba(red2, green2, blue2, alpha2)));
}

HRESULT SwfObject::SetRadialFill(uint8_t red1, uint8_t green1, uint8_t blue1, uint8_t alpha1, uint8_t red2,
                                 uint8_t green2, uint8_t blue2, uint8_t alpha2) {
  swf::ShapeBase* shape = Shape();
  if (!shape) return S_OK;
  return Report(shape->SetRadialFill(Rgba(red1, green1, blue1, alpha1), Rgba(red2, green2, blue2, alpha2)));
}

HRESULT SwfObject::SetLinearFillCenter(int32_t centerX, int32_t centerY) {
  if (swf::ShapeBase* shape = Shape()) shape->SetLinearFillCenter(centerX, centerY);
  return S_OK;
}

HRESULT SwfObject::SetRadialFillCenter(int32_t centerX, int32_t centerY) {
  if (swf::ShapeBase* shape = Shape()) shape->SetRadialFillCenter(centerX, centerY);
  return S_OK;
}

HRESULT SwfObject::SetBitmapFillJpeg(int32_t bitmap_x, int32_t bitmap_y, BSTR filename) {
  swf::ShapeBase* shape = Shape();
  // The shape is checked before the file is read, so for a non-shape the file is never opened.
  if (!shape) return S_OK;
  std::string path;
  if (HRESULT hr = FileNameFromBstr(filename, path); FAILED(hr)) return hr;
  swf::JpegBytes jpeg;
  if (HRESULT hr = Report(swf::ReadJpegFile(path, jpeg)); FAILED(hr)) return hr;
  return Report(shape->SetBitmapFill(bitmap_x, bitmap_y, jpeg));
}

HRESULT SwfObject::SetNoFill() {
  if (swf::ShapeBase* shape = Shape()) shape->SetNoFill();
  return S_OK;
}

HRESULT SwfObject::Translate(int32_t x, int32_t y) {
  if (swf::ShapeBase* shape = Shape()) shape->Translate(x, y);
  return S_OK;
}

HRESULT SwfObject::Rotate(int32_t degree) {
  if (swf::ShapeBase* shape = Shape()) shape->Rotate(degree);
  return S_OK;
}

HRESULT SwfObject::Scale(int32_t scaleX, int32_t scaleY) {
  if (swf::ShapeBase* shape = Shape()) shape->Scale(scaleX, scaleY);
  return S_OK;
}

// ScaleEx is Scale under its own dispatch id; only its parameters are marked Bare.
HRESULT SwfObject::ScaleEx(int32_t scaleX, int32_t scaleY) { return Scale(scaleX, scaleY); }

HRESULT SwfObject::AddStraightLine(int32_t dx, int32_t dy) {
  // Path edits apply only to a polygon, and other kinds ignore them.
  if (auto* polygon = kind_ == kPolygon ? As<swf::PolygonShape>() : nullptr) polygon->AddStraightLine(dx, dy);
  return S_OK;
}

HRESULT SwfObject::AddCurvedLine(int32_t controlDX, int32_t controlDY, int32_t anchorDX, int32_t anchorDY) {
  if (auto* polygon = kind_ == kPolygon ? As<swf::PolygonShape>() : nullptr) {
    polygon->AddCurvedLine(controlDX, controlDY, anchorDX, anchorDY);
  }
  return S_OK;
}

HRESULT SwfObject::AddNewPath(int32_t dx, int32_t dy) {
  if (auto* polygon = kind_ == kPolygon ? As<swf::PolygonShape>() : nullptr) polygon->AddNewPath(dx, dy);
  return S_OK;
}

// A font height is written only with a font, which an edit field never has: the
// height is accepted and changes nothing.
HRESULT SwfObject::SetEditTextHeight(int32_t) { return S_OK; }

HRESULT SwfObject::SetEditTextEditable(int32_t editable) {
  // Any non-zero value makes the field editable.
  if (auto* field = kind_ == kEditText ? As<swf::EditTextObject>() : nullptr) field->SetEditable(editable != 0);
  return S_OK;
}

HRESULT SwfObject::SetEditTextColor(uint8_t red, uint8_t green, uint8_t blue) {
  if (auto* field = kind_ == kEditText ? As<swf::EditTextObject>() : nullptr) field->SetTextColor(red, green, blue);
  return S_OK;
}

HRESULT SwfObject::SetDepth(int32_t depth) {
  // The depth applies to any held object, shape or not. An empty object ignores it.
  if (core_) core_->SetDepth(depth);
  return S_OK;
}

HRESULT SwfObject::AddGlyph(BSTR font, BSTR Text, int32_t unicode) {
  // Glyphs go only into a font. On any other kind the call succeeds and changes nothing.
  auto* held = kind_ == kFont ? As<swf::FontObject>() : nullptr;
  return held ? Report(held->AddGlyph(BstrToAnsi(font), BstrToAnsi(Text), unicode)) : S_OK;
}

HRESULT SwfObject::AddGlyphEx(BSTR font, BSTR Text, int32_t unicode, int32_t advance) {
  auto* held = kind_ == kFont ? As<swf::FontObject>() : nullptr;
  return held ? Report(held->AddGlyphEx(BstrToAnsi(font), BstrToAnsi(Text), unicode, advance)) : S_OK;
}

}  // namespace vantor
