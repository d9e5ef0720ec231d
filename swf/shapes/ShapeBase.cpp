/*
 * Holds a shape's style and placement state and turns it into a DefineShape3 definition on demand.
 * Style setters store values and clear the defined mark through Restyle, so the next
 * DefineAndPlace builds a fresh definition; transform setters leave the mark alone. DefineAndPlace
 * checks ranges, builds the fill, moves the bitmap tag into the frame and adds styles before the
 * outline records, then registers the shape with the movie, appends it and places it. Gradient
 * colour lists and JPEG bytes outlive a definition so that a later one can repeat them.
 */
#include "swf/shapes/ShapeBase.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "swf/core/Conversions.h"
#include "swf/movie/Movie.h"
#include "swf/shapes/DefineShape3Tag.h"

namespace swf {
namespace {

// Line widths are written as a 16-bit field, so nothing above 65535 can be stored.
constexpr int32_t kMaxLineWidth = 65535;

// Taken in 64 bits so that the difference cannot overflow: Xmin −2147483648 and Xmax 2147483647
// give 4294967295.
int64_t Width(const Rect& r) { return int64_t{r.Xmax} - r.Xmin; }
int64_t Height(const Rect& r) { return int64_t{r.Ymax} - r.Ymin; }

}  // namespace

ShapeBase::ShapeBase(const Rect& bounds) : bounds_(bounds) {}

ShapeBase::~ShapeBase() = default;

void ShapeBase::Translate(int32_t x, int32_t y) {
  transform_.TranslateX = x;
  transform_.TranslateY = y;
}

void ShapeBase::Rotate(int32_t degree) { transform_.Rotation = degree; }

void ShapeBase::Scale(int32_t scaleX, int32_t scaleY) {
  transform_.ScaleX = scaleX;
  transform_.ScaleY = scaleY;
}

Status ShapeBase::SetLineWidth(int32_t lineWidth) {
  // Only the upper limit is checked; zero or a negative width is kept and later means that no line
  // style is added.
  if (lineWidth > kMaxLineWidth) {
    return Status::InvalidArgument("a line width of " + std::to_string(lineWidth) +
                                   " twips is more than the 65535 a movie can hold");
  }
  lineWidth_ = lineWidth;
  Restyle();
  return Status::Ok();
}

void ShapeBase::SetLineColor(const Color& color) {
  lineColor_ = color;
  lineColor_.HasAlpha = true;
  Restyle();
}

void ShapeBase::SetSolidFill(const Color& color) {
  fillColor_ = color;
  fillColor_.HasAlpha = true;
  Restyle();
}

void ShapeBase::SetNoFill() {
  fillKind_ = FillKind::None;
  Restyle();
}

Status ShapeBase::AddGradientColors(FillKind kind, const Color& color1, const Color& color2) {
  // After a definition has used the gradient, the old records count as none and the new pair
  // starts a fresh list; otherwise the pair is added to the current list. With a limit of 8, three
  // earlier pairs leave room for a fourth and a fifth is refused.
  const size_t kept = gradientInDefinition_ ? 0 : gradientRecords_.size();
  if (kept + 2 > GradientFill::kMaxRecords) {
    return Status::InvalidArgument("a gradient holds at most 8 colours");
  }
  // The limit is checked before the list is cleared, so a refused call changes nothing.
  if (gradientInDefinition_) {
    gradientRecords_.clear();
    gradientInDefinition_ = false;
  }
  const auto center = [](int32_t a, int32_t b) {
    return static_cast<int32_t>((int64_t{a} + b) / 2);
  };
  const int32_t centerX = center(bounds_.Xmin, bounds_.Xmax);
  const int32_t centerY = center(bounds_.Ymin, bounds_.Ymax);
  if (kind == FillKind::LinearGradient) {
    SetLinearFillCenter(centerX, centerY);
  } else {
    SetRadialFillCenter(centerX, centerY);
  }
  for (const auto& [ratio, color] : {std::pair{0, color1}, std::pair{255, color2}}) {
    Color rgba = color;
    rgba.HasAlpha = true;
    gradientRecords_.push_back(GradientRecord{static_cast<uint8_t>(ratio), rgba});
  }
  return Status::Ok();
}

Status ShapeBase::SetLinearFill(const Color& color1, const Color& color2) {
  return AddGradientColors(FillKind::LinearGradient, color1, color2);
}

Status ShapeBase::SetRadialFill(const Color& color1, const Color& color2) {
  return AddGradientColors(FillKind::RadialGradient, color1, color2);
}

// The scale terms are W + 1 and H + 1 taken as 16.16 values: the colour ramp runs
// over (W + 1) / 2 twips of the 32768-unit gradient square.
void ShapeBase::SetLinearFillCenter(int32_t centerX, int32_t centerY) {
  fillKind_ = FillKind::LinearGradient;
  gradientMatrix_ = Matrix::ScaleTranslate(SaturateToInt32(Width(bounds_) + 1),
                                           SaturateToInt32(Height(bounds_) + 1),
                                           centerX, centerY);
  Restyle();
}

// The gradient circle's radius is half the diagonal of the bounds.
void ShapeBase::SetRadialFillCenter(int32_t centerX, int32_t centerY) {
  fillKind_ = FillKind::RadialGradient;
  // For bounds 0..99 by 0..99, w = h = 100 and s = int(2 × 141.42…) = 282. In 16.16, the
  // 16384-unit half square then spans 16384 × 282 / 65536 ≈ 70.5 twips, half the diagonal.
  const double w = static_cast<double>(Width(bounds_) + 1);
  const double h = static_cast<double>(Height(bounds_) + 1);
  const int32_t s = SaturateToInt32(static_cast<int64_t>(2 * std::sqrt(h * h + w * w)));
  gradientMatrix_ = Matrix::ScaleTranslate(s, s, centerX, centerY);
  Restyle();
}

Status ShapeBase::SetBitmapFill(int32_t bitmapWidth, int32_t bitmapHeight, JpegBytes data) {
  // Both sizes must be positive because MakeFill divides by them.
  if (bitmapWidth <= 0 || bitmapHeight <= 0) {
    return Status::InvalidArgument("a picture's size must be at least 1 x 1 pixels, not " +
                                   std::to_string(bitmapWidth) + " x " + std::to_string(bitmapHeight));
  }
  // Data that tests false is refused before any state changes, so the earlier fill stays.
  if (!data) return Status::InvalidArgument("the picture has no data");
  fillKind_ = FillKind::Bitmap;
  bitmapWidth_ = bitmapWidth;
  bitmapHeight_ = bitmapHeight;
  bitmapData_ = std::move(data);
  bitmapTag_ = std::make_unique<DefineBitsJpeg2Tag>(bitmapData_);
  Restyle();
  return Status::Ok();
}

Status ShapeBase::CheckFits() const {
  if (!bounds_.Fits()) {
    return Status::InvalidArgument("the shape reaches past the 1073741823 twips a movie can hold");
  }
  if (HasTransform() && !BuildMatrix()->Fits()) {
    return Status::InvalidArgument("the shape's translation or scale is too large for a movie");
  }
  return Status::Ok();
}

std::unique_ptr<FillStyle> ShapeBase::MakeFill() const {
  switch (fillKind_) {
    case FillKind::Solid:
      return std::make_unique<SolidFill>(fillColor_);
    case FillKind::LinearGradient:
    case FillKind::RadialGradient:
      return std::make_unique<GradientFill>(fillKind_ == FillKind::LinearGradient, gradientMatrix_,
                                            gradientRecords_);
    // A 100 × 50 pixel JPEG on bounds 0..199 by 0..99 gives 200 × 65536 / 100 = 131072 and 100 ×
    // 65536 / 50 = 131072, a scale of 2.0 on both axes.
    case FillKind::Bitmap: {
      // The bitmap's one-twip pixels stretched to W + 1 by H + 1 twips at (Xmin, Ymin).
      const Matrix stretch = Matrix::ScaleTranslate(SaturateToInt32((Width(bounds_) + 1) * 65536 / bitmapWidth_),
                                                    SaturateToInt32((Height(bounds_) + 1) * 65536 / bitmapHeight_),
                                                    bounds_.Xmin, bounds_.Ymin);
      return std::make_unique<BitmapFill>(false, bitmapTag_->CharacterId(), stretch);
    }
    case FillKind::None:
      break;
  }
  return nullptr;
}

ShapeBase::StyleIndices ShapeBase::BuildStyles(DefineShape3Tag& tag, Frame& frame,
                                               std::unique_ptr<FillStyle> fill) {
  // The bitmap's tag moves into the frame here, ahead of the shape tag that is appended later, so
  // the bitmap comes before the shape that uses it. bitmapTag_ is empty afterwards.
  if (fillKind_ == FillKind::Bitmap) {
    frame.Append(std::move(bitmapTag_));
    // An unused first style, as players of this format expect before a bitmap fill.
    tag.AddFillStyle(
        std::make_unique<BitmapFill>(false, 0xFFFF, Matrix::ScaleTranslate(0xA0000, 0xA0000, 0, 0)));
  }
  if (fillKind_ == FillKind::LinearGradient || fillKind_ == FillKind::RadialGradient) {
    gradientInDefinition_ = true;
  }
  StyleIndices indices;
  // With a bitmap, the unused first style is already in the tag, so the real fill takes the index
  // after it.
  if (fill) indices.Fill = static_cast<uint32_t>(tag.AddFillStyle(std::move(fill)));
  if (lineWidth_ > 0) {
    indices.Line = static_cast<uint32_t>(tag.AddLineStyle(static_cast<uint16_t>(lineWidth_), lineColor_));
  }
  tag.FinishStyles();
  return indices;
}

Status ShapeBase::DefineAndPlace(Frame& frame, Movie& movie, const std::function<Outline()>& outline) {
  if (Status fits = CheckFits(); !fits.ok()) return fits;
  if (!DefinedIn(movie)) {
    // An earlier definition took the bitmap's tag: embed the same bytes again, so
    // that this definition does not depend on another file.
    if (fillKind_ == FillKind::Bitmap && !bitmapTag_) {
      bitmapTag_ = std::make_unique<DefineBitsJpeg2Tag>(bitmapData_);
    }
    if (fillKind_ == FillKind::Bitmap) movie.Define(*bitmapTag_);
    std::unique_ptr<FillStyle> fill = MakeFill();
    // Refused before the shape tag is built or anything is appended to the frame.
    if (fill && !fill->Fits()) {
      return Status::InvalidArgument(fillKind_ == FillKind::Bitmap
                                         ? "the picture is stretched too far for its pixel size"
                                         : "the gradient is too large for a movie");
    }
    auto tag = std::make_unique<DefineShape3Tag>(bounds_);
    const StyleIndices indices = BuildStyles(*tag, frame, std::move(fill));
    AppendOutlineRecords(outline(), indices.Fill, indices.Line, *tag);
    // Records the id the movie gave, so later calls with this movie go straight to placement until
    // a style change clears the mark.
    SetDefined(movie, movie.Define(*tag));
    frame.Append(std::move(tag));
  }
  // Placement also happens when the definition is reused; button states are left unplaced.
  if (!InButton()) PlaceOnFrame(frame, movie);
  return Status::Ok();
}

}  // namespace swf
