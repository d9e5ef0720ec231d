#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "swf/core/Color.h"
#include "swf/core/Matrix.h"
#include "swf/core/Rect.h"
#include "swf/movie/DisplayObject.h"
#include "swf/movie/PlacementTransform.h"
#include "swf/shapes/DefineBitsJpeg2Tag.h"
#include "swf/shapes/Outline.h"
#include "swf/shapes/StyleRecords.h"

namespace swf {

class DefineShape3Tag;

enum class FillKind { None = 0, Solid = 1, LinearGradient = 2, RadialGradient = 3, Bitmap = 4 };

// The base of every transformable kind: bounds, one line style, one fill, and the
// placement transform. Style setters make the next addition define the shape anew.
class ShapeBase : public DisplayObject {
 public:
  explicit ShapeBase(const Rect& bounds);
  ~ShapeBase() override;

  const Rect& Bounds() const { return bounds_; }
  void SetBounds(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax) {
    bounds_ = Rect::FromCorners(xmin, ymin, xmax, ymax);
  }

  // Placement properties: they leave the definition as it is.
  void Translate(int32_t x, int32_t y);
  void Rotate(int32_t degree);  // 1/65536 of a degree
  void Scale(int32_t scaleX, int32_t scaleY);  // 16.16
  bool HasTransform() const override { return !transform_.IsIdentity(); }
  std::optional<Matrix> BuildMatrix() const override { return transform_.BuildMatrix(bounds_); }

  // 0 or less means no outline. Widths past 65535 twips are refused.
  Status SetLineWidth(int32_t lineWidth);
  void SetLineColor(const Color& color);
  // Changes the colour only: it shows while the fill kind is Solid.
  void SetSolidFill(const Color& color);
  void SetNoFill();
  // Two more colours on the gradient (ratios 0 and 255) about the centre of the
  // bounds. A gradient holds at most eight colours; more are refused.
  Status SetLinearFill(const Color& color1, const Color& color2);
  Status SetRadialFill(const Color& color1, const Color& color2);
  void SetLinearFillCenter(int32_t centerX, int32_t centerY);
  void SetRadialFillCenter(int32_t centerX, int32_t centerY);
  // Stretches the JPEG over the bounds; the pixel size must be at least 1 × 1.
  // Makes the bitmap's definition (and takes its id) now.
  Status SetBitmapFill(int32_t bitmapWidth, int32_t bitmapHeight, JpegBytes data);

  const Color& FillColor() const { return fillColor_; }

 protected:
  // Refuses bounds and a placement matrix past the file's fields.
  Status CheckFits() const;
  // The definition step of every vector kind: unless defined, a DefineShape3 with
  // the styles and the outline (after the bitmap it fills with); then the placement
  // unless the shape is a button state. Refuses, appending nothing, what does not
  // fit the file's fields.
  Status DefineAndPlace(Frame& frame, Movie& movie, const std::function<Outline()>& outline);

 private:
  // The 1-based indices the outline selects. A style the shape lacks keeps index 1:
  // with no styles of its kind, the index takes no bits.
  struct StyleIndices {
    uint32_t Fill = 1;
    uint32_t Line = 1;
  };

  std::unique_ptr<FillStyle> MakeFill() const;
  StyleIndices BuildStyles(DefineShape3Tag& tag, Frame& frame, std::unique_ptr<FillStyle> fill);
  Status AddGradientColors(FillKind kind, const Color& color1, const Color& color2);
  // A style change: the next addition makes a new definition.
  void Restyle() { ClearDefined(); }

  Rect bounds_;
  PlacementTransform transform_;
  int32_t lineWidth_ = 20;
  Color lineColor_ = Color::Rgba(0, 0, 0, 255);
  FillKind fillKind_ = FillKind::Solid;
  Color fillColor_ = Color::Rgba(255, 255, 255, 255);
  int32_t bitmapWidth_ = 0;
  int32_t bitmapHeight_ = 0;
  // The bitmap's definition until a shape definition hands it to a frame. The bytes
  // stay, so that a later definition can embed the bitmap again.
  std::unique_ptr<DefineBitsJpeg2Tag> bitmapTag_;
  JpegBytes bitmapData_;
  Matrix gradientMatrix_ = Matrix::Translate(0, 0);
  // Kept after a definition so that a later one shows the same gradient; the next
  // gradient colours start a new list.
  std::vector<GradientRecord> gradientRecords_;
  bool gradientInDefinition_ = false;
};

}  // namespace swf
