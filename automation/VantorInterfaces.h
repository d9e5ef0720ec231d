#pragma once

// What a caller of Vantor needs to bind to its classes without linking it: the
// seven identifiers, the guard number of WriteMovie, and the three dual interfaces
// with their function tables in member order.

#include "platform/Automation.h"

// The seven identifiers share their last four groups.
inline constexpr GUID LIBID_VANTORLib = {0x5A3C1D00, 0x7E2B, 0x4C41, {0x9A, 0x6F, 0x2B, 0x8D, 0x0E, 0x4C, 0x7A, 0x10}};
inline constexpr CLSID CLSID_swfMovie = {0x5A3C1D01, 0x7E2B, 0x4C41, {0x9A, 0x6F, 0x2B, 0x8D, 0x0E, 0x4C, 0x7A, 0x10}};
inline constexpr IID IID_IswfMovie = {0x5A3C1D02, 0x7E2B, 0x4C41, {0x9A, 0x6F, 0x2B, 0x8D, 0x0E, 0x4C, 0x7A, 0x10}};
inline constexpr CLSID CLSID_swfObject = {0x5A3C1D03, 0x7E2B, 0x4C41, {0x9A, 0x6F, 0x2B, 0x8D, 0x0E, 0x4C, 0x7A, 0x10}};
inline constexpr IID IID_IswfObject = {0x5A3C1D04, 0x7E2B, 0x4C41, {0x9A, 0x6F, 0x2B, 0x8D, 0x0E, 0x4C, 0x7A, 0x10}};
inline constexpr CLSID CLSID_swfAction = {0x5A3C1D05, 0x7E2B, 0x4C41, {0x9A, 0x6F, 0x2B, 0x8D, 0x0E, 0x4C, 0x7A, 0x10}};
inline constexpr IID IID_IswfAction = {0x5A3C1D06, 0x7E2B, 0x4C41, {0x9A, 0x6F, 0x2B, 0x8D, 0x0E, 0x4C, 0x7A, 0x10}};

// WriteMovie writes only when given this number.
inline constexpr int kWriteMovieGuard = 0x1F2E3D4C;

class IswfMovie : public IDispatch {
 public:
  virtual HRESULT WriteMovie(int fuse, BSTR fname) = 0;
  virtual HRESULT SetSize(int32_t cx, int32_t cy) = 0;
  virtual HRESULT SetFrameRate(int32_t framerate) = 0;
  virtual HRESULT get_filename(BSTR* pVal) = 0;
  virtual HRESULT put_filename(BSTR newVal) = 0;
  virtual HRESULT AddObject(IUnknown* pUnk) = 0;
  virtual HRESULT GotoFrame(int32_t index) = 0;
  virtual HRESULT SetFrameBkColor(uint8_t red, uint8_t green, uint8_t blue) = 0;
  virtual HRESULT RemoveObject(IUnknown* pUnk) = 0;
  virtual HRESULT AddAction(IUnknown* pUnk) = 0;
  virtual HRESULT MakeMovie() = 0;
  virtual HRESULT SetTempDir(BSTR tempDir) = 0;
  virtual HRESULT get_Content(VARIANT* pVal) = 0;
  virtual HRESULT DeleteTempFile() = 0;
  virtual HRESULT ReadFileContent(BSTR fname, VARIANT* pVal) = 0;

 protected:
  ~IswfMovie() = default;
};

class IswfObject : public IDispatch {
 public:
  virtual HRESULT get_ObjectType(int16_t* pVal) = 0;
  virtual HRESULT put_ObjectType(int16_t newVal) = 0;
  virtual HRESULT MakeRectangle(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax) = 0;
  virtual HRESULT MakeCircle(int32_t center_x, int32_t center_y, int32_t radius) = 0;
  virtual HRESULT MakePolygon(int32_t originX, int32_t originY) = 0;
  virtual HRESULT MakeOval(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax) = 0;
  virtual HRESULT SetLineWidth(int32_t lineWidth) = 0;
  virtual HRESULT SetLineColorA(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) = 0;
  virtual HRESULT SetSolidFill(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) = 0;
  virtual HRESULT SetLinearFill(uint8_t red1, uint8_t green1, uint8_t blue1, uint8_t alpha1, uint8_t red2,
                                uint8_t green2, uint8_t blue2, uint8_t alpha2) = 0;
  virtual HRESULT SetLinearFillCenter(int32_t centerX, int32_t centerY) = 0;
  virtual HRESULT SetRadialFill(uint8_t red1, uint8_t green1, uint8_t blue1, uint8_t alpha1, uint8_t red2,
                                uint8_t green2, uint8_t blue2, uint8_t alpha2) = 0;
  virtual HRESULT SetRadialFillCenter(int32_t centerX, int32_t centerY) = 0;
  virtual HRESULT Translate(int32_t x, int32_t y) = 0;
  virtual HRESULT Rotate(int32_t degree) = 0;
  virtual HRESULT Scale(int32_t scaleX, int32_t scaleY) = 0;
  virtual HRESULT SetNoFill() = 0;
  virtual HRESULT AddCurvedLine(int32_t controlDX, int32_t controlDY, int32_t anchorDX, int32_t anchorDY) = 0;
  virtual HRESULT AddStraightLine(int32_t dx, int32_t dy) = 0;
  virtual HRESULT Delete() = 0;
  virtual HRESULT MakeEditText(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax, BSTR Text) = 0;
  virtual HRESULT SetEditTextHeight(int32_t height) = 0;
  virtual HRESULT SetEditTextEditable(int32_t editable) = 0;
  virtual HRESULT SetEditTextColor(uint8_t red, uint8_t green, uint8_t blue) = 0;
  virtual HRESULT MakePicture(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax, int32_t bitmap_x,
                              int32_t bitmap_y, BSTR filename) = 0;
  virtual HRESULT SetDepth(int32_t depth) = 0;
  virtual HRESULT MakeSound(BSTR filename) = 0;
  virtual HRESULT MakeButton(IUnknown* p1, IUnknown* p2, IUnknown* p3, IUnknown* p4) = 0;
  virtual HRESULT QueueEvent(IUnknown* Action, int32_t iEvent) = 0;
  virtual HRESULT SetBitmapFillJpeg(int32_t bitmap_x, int32_t bitmap_y, BSTR filename) = 0;
  virtual HRESULT MakeFont(BSTR name) = 0;
  virtual HRESULT MakeText(BSTR Text, IUnknown* pUnk) = 0;
  virtual HRESULT AddGlyph(BSTR font, BSTR Text, int32_t unicode) = 0;
  virtual HRESULT MakeButtonSimple(IUnknown* p1, int16_t r1, int16_t g1, int16_t b1, int16_t a1, int16_t r2,
                                   int16_t g2, int16_t b2, int16_t a2) = 0;
  virtual HRESULT SetLineColor(uint8_t red, uint8_t green, uint8_t blue, uint8_t alpha) = 0;
  virtual HRESULT AddGlyphEx(BSTR font, BSTR Text, int32_t unicode, int32_t advance) = 0;
  virtual HRESULT MakeTextEx(BSTR Text, IUnknown* pUnk, int32_t x, int32_t y, int32_t size) = 0;
  virtual HRESULT ScaleEx(int32_t scaleX, int32_t scaleY) = 0;
  virtual HRESULT MakeTextSimple(BSTR fontname, BSTR Text, int32_t x, int32_t y, int32_t size) = 0;
  virtual HRESULT AddNewPath(int32_t dx, int32_t dy) = 0;

 protected:
  ~IswfObject() = default;
};

class IswfAction : public IDispatch {
 public:
  virtual HRESULT MakeActionStop() = 0;
  virtual HRESULT MakeActionPlay() = 0;
  virtual HRESULT MakeActionGotoFrame(int32_t frame) = 0;
  virtual HRESULT MakeActionGotoURL(BSTR url) = 0;
  virtual HRESULT MakeActionGotoURLTarget(BSTR url, BSTR target) = 0;

 protected:
  ~IswfAction() = default;
};
