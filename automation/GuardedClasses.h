#pragma once

#include "automation/Guarded.h"
#include "automation/SwfAction.h"
#include "automation/SwfMovie.h"
#include "automation/SwfObject.h"

namespace vantor {

// The three classes as callers reach them: every member of their interfaces runs
// inside Guarded, so that no exception, a failed allocation least of all, ever
// crosses into the caller.

class GuardedSwfMovie : public SwfMovie {
 public:
  HRESULT WriteMovie(int fuse, BSTR fname) override {
    return Guarded([&] { return SwfMovie::WriteMovie(fuse, fname); });
  }
  HRESULT SetSize(int32_t cx, int32_t cy) override {
    return Guarded([&] { return SwfMovie::SetSize(cx, cy); });
  }
  HRESULT SetFrameRate(int32_t framerate) override {
    return Guarded([&] { return SwfMovie::SetFrameRate(framerate); });
  }
  HRESULT get_filename(BSTR* pVal) override {
    return Guarded([&] { return SwfMovie::get_filename(pVal); });
  }
  HRESULT put_filename(BSTR newVal) override {
    return Guarded([&] { return SwfMovie::put_filename(newVal); });
  }
  HRESULT AddObject(IUnknown* pUnk) override {
    return Guarded([&] { return SwfMovie::AddObject(pUnk); });
  }
  HRESULT GotoFrame(int32_t index) override {
    return Guarded([&] { return SwfMovie::GotoFrame(index); });
  }
  HRESULT SetFrameBkColor(uint8_t red, uint8_t green, uint8_t blue) override {
    return Guarded([&] { return SwfMovie::SetFrameBkColor(red, green, blue); });
  }
  HRESULT RemoveObject(IUnknown* pUnk) override {
    return Guarded([&] { return SwfMovie::RemoveObject(pUnk); });
  }
  HRESULT AddAction(IUnknown* pUnk) override {
    return Guarded([&] { return SwfMovie::AddAction(pUnk); });
  }
  HRESULT MakeMovie() override {
    return Guarded([&] { return SwfMovie::MakeMovie(); });
  }
  HRESULT SetTempDir(BSTR tempDir) override {
    return Guarded([&] { return SwfMovie::SetTempDir(tempDir); });
  }
  HRESULT get_Content(VARIANT* pVal) override {
    return Guarded([&] { return SwfMovie::get_Content(pVal); });
  }
  HRESULT DeleteTempFile() override {
    return Guarded([&] { return SwfMovie::DeleteTempFile(); });
  }
  HRESULT ReadFileContent(BSTR fname, VARIANT* pVal) override {
    return Guarded([&] { return SwfMovie::ReadFileContent(fname, pVal); });
  }
};

class GuardedSwfObject : public SwfObject {
 public:
  HRESULT get_ObjectType(int16_t* pVal) override {
    return Guarded([&] { return SwfObject::get_ObjectType(pVal); });
  }
  HRESULT put_ObjectType(int16_t newVal) override {
    return Guarded([&] { return SwfObject::put_ObjectType(newVal); });
  }
  HRESULT MakeRectangle(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax) override {
    return Guarded([&] { return SwfObject::MakeRectangle(xmin, ymin, xmax, ymax); });
  }
  HRESULT MakeCircle(int32_t center_x, int32_t center_y, int32_t radius) override {
    return Guarded([&] { return SwfObject::MakeCircle(center_x, center_y, radius); });
  }
  HRESULT MakePolygon(int32_t originX, int32_t originY) override {
    return Guarded([&] { return SwfObject::MakePolygon(originX, originY); });
  }
  HRESULT MakeOval(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax) override {
    return Guarded([&] { return SwfObject::MakeOval(xmin, ymin, xmax, ymax); });
  }
  HRESULT SetLineWidth(int32_t lineWidth) override {
    return Guarded([&] { return SwfObject::SetLineWidth(lineWidth); });
  }
  HRESULT SetLineColorA(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) override {
    return Guarded([&] { return SwfObject::SetLineColorA(red, green, blue, alpha); });
  }
  HRESULT SetSolidFill(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) override {
    return Guarded([&] { return SwfObject::SetSolidFill(red, green, blue, alpha); });
  }
  HRESULT SetLinearFill(uint8_t red1, uint8_t green1, uint8_t blue1, uint8_t alpha1, uint8_t red2, uint8_t green2,
                        uint8_t blue2, uint8_t alpha2) override {
    return Guarded([&] { return SwfObject::SetLinearFill(red1, green1, blue1, alpha1, red2, green2, blue2, alpha2); });
  }
  HRESULT SetLinearFillCenter(int32_t centerX, int32_t centerY) override {
    return Guarded([&] { return SwfObject::SetLinearFillCenter(centerX, centerY); });
  }
  HRESULT SetRadialFill(uint8_t red1, uint8_t green1, uint8_t blue1, uint8_t alpha1, uint8_t red2, uint8_t green2,
                        uint8_t blue2, uint8_t alpha2) override {
    return Guarded([&] { return SwfObject::SetRadialFill(red1, green1, blue1, alpha1, red2, green2, blue2, alpha2); });
  }
  HRESULT SetRadialFillCenter(int32_t centerX, int32_t centerY) override {
    return Guarded([&] { return SwfObject::SetRadialFillCenter(centerX, centerY); });
  }
  HRESULT Translate(int32_t x, int32_t y) override {
    return Guarded([&] { return SwfObject::Translate(x, y); });
  }
  HRESULT Rotate(int32_t degree) override {
    return Guarded([&] { return SwfObject::Rotate(degree); });
  }
  HRESULT Scale(int32_t scaleX, int32_t scaleY) override {
    return Guarded([&] { return SwfObject::Scale(scaleX, scaleY); });
  }
  HRESULT SetNoFill() override {
    return Guarded([&] { return SwfObject::SetNoFill(); });
  }
  HRESULT AddCurvedLine(int32_t controlDX, int32_t controlDY, int32_t anchorDX, int32_t anchorDY) override {
    return Guarded([&] { return SwfObject::AddCurvedLine(controlDX, controlDY, anchorDX, anchorDY); });
  }
  HRESULT AddStraightLine(int32_t dx, int32_t dy) override {
    return Guarded([&] { return SwfObject::AddStraightLine(dx, dy); });
  }
  HRESULT Delete() override {
    return Guarded([&] { return SwfObject::Delete(); });
  }
  HRESULT MakeEditText(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax, BSTR Text) override {
    return Guarded([&] { return SwfObject::MakeEditText(xmin, ymin, xmax, ymax, Text); });
  }
  HRESULT SetEditTextHeight(int32_t height) override {
    return Guarded([&] { return SwfObject::SetEditTextHeight(height); });
  }
  HRESULT SetEditTextEditable(int32_t editable) override {
    return Guarded([&] { return SwfObject::SetEditTextEditable(editable); });
  }
  HRESULT SetEditTextColor(uint8_t red, uint8_t green, uint8_t blue) override {
    return Guarded([&] { return SwfObject::SetEditTextColor(red, green, blue); });
  }
  HRESULT MakePicture(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax, int32_t bitmap_x, int32_t bitmap_y,
                      BSTR filename) override {
    return Guarded([&] { return SwfObject::MakePicture(xmin, ymin, xmax, ymax, bitmap_x, bitmap_y, filename); });
  }
  HRESULT SetDepth(int32_t depth) override {
    return Guarded([&] { return SwfObject::SetDepth(depth); });
  }
  HRESULT MakeSound(BSTR filename) override {
    return Guarded([&] { return SwfObject::MakeSound(filename); });
  }
  HRESULT MakeButton(IUnknown* p1, IUnknown* p2, IUnknown* p3, IUnknown* p4) override {
    return Guarded([&] { return SwfObject::MakeButton(p1, p2, p3, p4); });
  }
  HRESULT QueueEvent(IUnknown* Action, int32_t iEvent) override {
    return Guarded([&] { return SwfObject::QueueEvent(Action, iEvent); });
  }
  HRESULT SetBitmapFillJpeg(int32_t bitmap_x, int32_t bitmap_y, BSTR filename) override {
    return Guarded([&] { return SwfObject::SetBitmapFillJpeg(bitmap_x, bitmap_y, filename); });
  }
  HRESULT MakeFont(BSTR name) override {
    return Guarded([&] { return SwfObject::MakeFont(name); });
  }
  HRESULT MakeText(BSTR Text, IUnknown* pUnk) override {
    return Guarded([&] { return SwfObject::MakeText(Text, pUnk); });
  }
  HRESULT AddGlyph(BSTR font, BSTR Text, int32_t unicode) override {
    return Guarded([&] { return SwfObject::AddGlyph(font, Text, unicode); });
  }
  HRESULT MakeButtonSimple(IUnknown* p1, int16_t r1, int16_t g1, int16_t b1, int16_t a1, int16_t r2, int16_t g2,
                           int16_t b2, int16_t a2) override {
    return Guarded([&] { return SwfObject::MakeButtonSimple(p1, r1, g1, b1, a1, r2, g2, b2, a2); });
  }
  HRESULT SetLineColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) override {
    return Guarded([&] { return SwfObject::SetLineColor(red, green, blue, alpha); });
  }
  HRESULT AddGlyphEx(BSTR font, BSTR Text, int32_t unicode, int32_t advance) override {
    return Guarded([&] { return SwfObject::AddGlyphEx(font, Text, unicode, advance); });
  }
  HRESULT MakeTextEx(BSTR Text, IUnknown* pUnk, int32_t x, int32_t y, int32_t size) override {
    return Guarded([&] { return SwfObject::MakeTextEx(Text, pUnk, x, y, size); });
  }
  HRESULT ScaleEx(int32_t scaleX, int32_t scaleY) override {
    return Guarded([&] { return SwfObject::ScaleEx(scaleX, scaleY); });
  }
  HRESULT MakeTextSimple(BSTR fontname, BSTR Text, int32_t x, int32_t y, int32_t size) override {
    return Guarded([&] { return SwfObject::MakeTextSimple(fontname, Text, x, y, size); });
  }
  HRESULT AddNewPath(int32_t dx, int32_t dy) override {
    return Guarded([&] { return SwfObject::AddNewPath(dx, dy); });
  }
};

class GuardedSwfAction : public SwfAction {
 public:
  HRESULT MakeActionStop() override {
    return Guarded([&] { return SwfAction::MakeActionStop(); });
  }
  HRESULT MakeActionPlay() override {
    return Guarded([&] { return SwfAction::MakeActionPlay(); });
  }
  HRESULT MakeActionGotoFrame(int32_t frame) override {
    return Guarded([&] { return SwfAction::MakeActionGotoFrame(frame); });
  }
  HRESULT MakeActionGotoURL(BSTR url) override {
    return Guarded([&] { return SwfAction::MakeActionGotoURL(url); });
  }
  HRESULT MakeActionGotoURLTarget(BSTR url, BSTR target) override {
    return Guarded([&] { return SwfAction::MakeActionGotoURLTarget(url, target); });
  }
};

}  // namespace vantor
