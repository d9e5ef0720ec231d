#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "swf/core/Color.h"
#include "swf/core/Matrix.h"

namespace swf {

class SwfBuffer;

// FILLSTYLE.
class FillStyle {
 public:
  virtual ~FillStyle() = default;
  virtual void Write(SwfBuffer& buffer) const = 0;
  // Whether the style's matrix fits its width fields.
  virtual bool Fits() const { return true; }
};

class SolidFill : public FillStyle {
 public:
  explicit SolidFill(const Color& color) : color_(color) {}
  void Write(SwfBuffer& buffer) const override;

 private:
  Color color_;
};

// GRADRECORD.
struct GradientRecord {
  uint8_t Ratio = 0;
  swf::Color Color;

  void Write(SwfBuffer& buffer) const;
};

// Linear or radial gradient: its matrix maps the 32768-unit gradient square.
class GradientFill : public FillStyle {
 public:
  // A SWF 5 gradient holds at most eight colours.
  static constexpr size_t kMaxRecords = 8;

  GradientFill(bool isLinear, const Matrix& matrix, std::vector<GradientRecord> gradient)
      : isLinear_(isLinear), matrix_(matrix), gradient_(std::move(gradient)) {}
  void Write(SwfBuffer& buffer) const override;
  bool Fits() const override { return matrix_.Fits(); }

 private:
  bool isLinear_;
  Matrix matrix_;
  std::vector<GradientRecord> gradient_;
};

class BitmapFill : public FillStyle {
 public:
  BitmapFill(bool isTiled, uint16_t bitmapId, const Matrix& matrix)
      : isTiled_(isTiled), bitmapId_(bitmapId), matrix_(matrix) {}
  void Write(SwfBuffer& buffer) const override;
  bool Fits() const override { return matrix_.Fits(); }

 private:
  bool isTiled_;
  uint16_t bitmapId_;
  Matrix matrix_;
};

// LINESTYLE.
struct LineStyle {
  uint16_t Width = 0;
  swf::Color Color;

  void Write(SwfBuffer& buffer) const;
};

using FillStyleArray = std::vector<std::unique_ptr<FillStyle>>;
using LineStyleArray = std::vector<LineStyle>;

// FILLSTYLEARRAY and LINESTYLEARRAY: the count (UI8, or 0xFF and UI16), then the styles.
void WriteFillStyles(const FillStyleArray& styles, SwfBuffer& buffer);
void WriteLineStyles(const LineStyleArray& styles, SwfBuffer& buffer);

}  // namespace swf
