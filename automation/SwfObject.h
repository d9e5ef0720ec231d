#pragma once

#include <memory>

#include "automation/ServerObject.h"
#include "automation/VantorInterfaces.h"
#include "swf/movie/DisplayObject.h"

namespace swf {
class ShapeBase;
}

namespace vantor {

// The kinds of core object a swfObject holds, as ObjectType reports them. Kinds
// from 3300 up are shapes: they take the style and transform setters.
enum ObjectKind : int32_t {
  kEmpty = 0,
  kButton = 1100,
  kSimpleButton = 1101,
  kFont = 1200,
  kSound = 2100,
  kShapeKinds = 3300,
  kRectangle = 3310,
  kCircle = 3320,
  kPolygon = 3330,
  kOval = 3340,
  kStaticText = 3350,
  kSingleGlyphText = 3351,
  kEditText = 3380,
  kPicture = 3390,
};

// One thing that can be put into a movie. A button or a text shares the core
// objects of its states or its font, so that remaking or releasing their
// swfObjects early never leaves it without them.
class SwfObject : public Dispatch<IswfObject, IID_IswfObject> {
 public:
  SwfObject() { OwnObjects<SwfObject>::Add(this); }
  ~SwfObject() { OwnObjects<SwfObject>::Remove(this); }

  HRESULT get_ObjectType(int16_t* pVal) override;
  HRESULT put_ObjectType(int16_t newVal) override;
  HRESULT MakeRectangle(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax) override;
  HRESULT MakeCircle(int32_t center_x, int32_t center_y, int32_t radius) override;
  HRESULT MakePolygon(int32_t originX, int32_t originY) override;
  HRESULT MakeOval(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax) override;
  HRESULT SetLineWidth(int32_t lineWidth) override;
  HRESULT SetLineColorA(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) override;
  HRESULT SetSolidFill(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) override;
  HRESULT SetLinearFill(uint8_t red1, uint8_t green1, uint8_t blue1, uint8_t alpha1, uint8_t red2, uint8_t green2,
                        uint8_t blue2, uint8_t alpha2) override;
  HRESULT SetLinearFillCenter(int32_t centerX, int32_t centerY) override;
  HRESULT SetRadialFill(uint8_t red1, uint8_t green1, uint8_t blue1, uint8_t alpha1, uint8_t red2, uint8_t green2,
                        uint8_t blue2, uint8_t alpha2) override;
  HRESULT SetRadialFillCenter(int32_t centerX, int32_t centerY) override;
  HRESULT Translate(int32_t x, int32_t y) override;
  HRESULT Rotate(int32_t degree) override;
  HRESULT Scale(int32_t scaleX, int32_t scaleY) override;
  HRESULT SetNoFill() override;
  HRESULT AddCurvedLine(int32_t controlDX, int32_t controlDY, int32_t anchorDX, int32_t anchorDY) override;
  HRESULT AddStraightLine(int32_t dx, int32_t dy) override;
  HRESULT Delete() override;
  HRESULT MakeEditText(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax, BSTR Text) override;
  HRESULT SetEditTextHeight(int32_t height) override;
  HRESULT SetEditTextEditable(int32_t editable) override;
  HRESULT SetEditTextColor(uint8_t red, uint8_t green, uint8_t blue) override;
  HRESULT MakePicture(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax, int32_t bitmap_x, int32_t bitmap_y,
                      BSTR filename) override;
  HRESULT SetDepth(int32_t depth) override;
  HRESULT MakeSound(BSTR filename) override;
  HRESULT MakeButton(IUnknown* p1, IUnknown* p2, IUnknown* p3, IUnknown* p4) override;
  HRESULT QueueEvent(IUnknown* Action, int32_t iEvent) override;
  HRESULT SetBitmapFillJpeg(int32_t bitmap_x, int32_t bitmap_y, BSTR filename) override;
  HRESULT MakeFont(BSTR name) override;
  HRESULT MakeText(BSTR Text, IUnknown* pUnk) override;
  HRESULT AddGlyph(BSTR font, BSTR Text, int32_t unicode) override;
  HRESULT MakeButtonSimple(IUnknown* p1, int16_t r1, int16_t g1, int16_t b1, int16_t a1, int16_t r2, int16_t g2,
                           int16_t b2, int16_t a2) override;
  HRESULT SetLineColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) override;
  HRESULT AddGlyphEx(BSTR font, BSTR Text, int32_t unicode, int32_t advance) override;
  HRESULT MakeTextEx(BSTR Text, IUnknown* pUnk, int32_t x, int32_t y, int32_t size) override;
  HRESULT ScaleEx(int32_t scaleX, int32_t scaleY) override;
  HRESULT MakeTextSimple(BSTR fontname, BSTR Text, int32_t x, int32_t y, int32_t size) override;
  HRESULT AddNewPath(int32_t dx, int32_t dy) override;

  int32_t Kind() const { return kind_; }
  swf::DisplayObject* Core() const { return core_.get(); }

 protected:
  void* FindInterface(REFIID iid);

 private:
  // The held object as T when the kind is one of T's, else null.
  template <class T>
  T* As() const {
    return dynamic_cast<T*>(core_.get());
  }
  // The held shape (kinds from 3300 up), shared for button states; null otherwise.
  std::shared_ptr<swf::ShapeBase> SharedShape() const;
  swf::ShapeBase* Shape() const;
  HRESULT Hold(std::shared_ptr<swf::DisplayObject> core, int32_t kind);
  // Scales and moves the held text so that its bounds are `size` high at (x, y).
  void FitText(int32_t x, int32_t y, int32_t size);

  std::shared_ptr<swf::DisplayObject> core_;
  int32_t kind_ = kEmpty;
};

}  // namespace vantor
