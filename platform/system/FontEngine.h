#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// Glyph widths and outlines of installed fonts, from FreeType, with faces found by
// fontconfig. Characters are ANSI codes (a byte, or lead × 256 + trail).

// ABC widths: A the space before the glyph's black box, B its width, C the space after.
struct AbcWidth {
  int32_t A = 0;
  uint32_t B = 0;
  int32_t C = 0;
};

// A point in 16.16 fixed point, y up from the baseline.
struct PointFx {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const PointFx&) const = default;
};

// The native outline form of TrueType: a polygon is a start point and curves;
// a line curve's points are joined by straight lines, a quadratic B-spline's
// points are control points and its last point is on the curve. The polygon
// closes back to its start.
struct PolyCurve {
  enum class Type { Line = 1, QSpline = 2 };
  Type type = Type::Line;
  std::vector<PointFx> points;
};

struct OutlinePolygon {
  PointFx start;
  std::vector<PolyCurve> curves;
};

class FontEngine;

// An installed font at a character cell height (ascent + descent of the face's
// OS/2 table). The em is the cell scaled by unitsPerEm / cell and rounded to whole
// units, as the system's font engine does; outlines are unhinted. Each font is
// used by one thread at a time; fonts of other threads, of any face, may be used
// at once.
class Font {
 public:
  // A face name that is not installed resolves to fontconfig's best match.
  // Returns null, with the last error set, when no font at all can be loaded.
  static std::unique_ptr<Font> Create(const std::string& faceName, int cellHeight);
  ~Font();

  int EmSize() const;

  // Widths of the ANSI codes first..last (at most 0..255).
  bool GetCharAbcWidths(unsigned first, unsigned last, AbcWidth* widths);
  // The widths of one ANSI code of any value (in UTF-8, any code point).
  bool GetCharAbcWidth(unsigned ansiCode, AbcWidth& width);
  // Whether the face, or another installed face that fontconfig offers in its place,
  // has a glyph for the ANSI code.
  bool CanDraw(unsigned ansiCode);
  // The extent of an ANSI text: the sum of its characters' advances, and the cell height.
  bool GetTextExtent(std::string_view ansiText, int32_t& cx, int32_t& cy);
  // The outline of one ANSI character; a character without outline (a space) gives
  // no polygon. A character the face lacks comes from another installed face that
  // has it, else it is the face's missing-glyph box.
  bool GetGlyphOutline(unsigned ansiCode, std::vector<OutlinePolygon>& polygons);
  // The same outline without a copy: it stays valid while the font lives, until the
  // next call of GlyphOutline. Null, with the last error set, where GetGlyphOutline fails.
  const std::vector<OutlinePolygon>* GlyphOutline(unsigned ansiCode);

 private:
  struct Impl;
  explicit Font(std::shared_ptr<Impl> impl);
  // Faces and width tables are shared by the fonts of one face name and height.
  std::shared_ptr<Impl> impl_;
  // The outline of a character past the glyphs the font keeps, until the next one.
  std::vector<OutlinePolygon> unkeptOutline_;
};

}  // namespace platform
