#include "platform/system/FontEngine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <tuple>
#include <unordered_map>

#include "platform/system/CodePage.h"
#include "platform/system/LastError.h"

namespace platform {
namespace {

struct FaceLocation {
  std::string path;
  int index = 0;
  bool operator<(const FaceLocation& o) const { return std::tie(path, index) < std::tie(o.path, o.index); }
};

std::string FreeTypeError(const char* what, FT_Error error) {
  const char* text = FT_Error_String(error);
  return std::string(what) + ": " + (text ? text : "FreeType error " + std::to_string(error));
}

FT_Library Library() {
  static FT_Library library = [] {
    FT_Library made = nullptr;
    FT_Init_FreeType(&made);
    return made;
  }();
  return library;
}

// FreeType lets threads share its library as long as faces are made and done with
// one at a time.
std::mutex g_libraryMutex;

FT_Error NewFace(const std::string& path, int index, FT_Face* face) {
  std::lock_guard<std::mutex> lock(g_libraryMutex);
  return FT_New_Face(Library(), path.c_str(), index, face);
}

void DoneFace(FT_Face face) {
  std::lock_guard<std::mutex> lock(g_libraryMutex);
  FT_Done_Face(face);
}

// Whether any face fontconfig knows has the character.
bool AnyFaceHas(char32_t character) {
  for (const FcSetName set : {FcSetSystem, FcSetApplication}) {
    const FcFontSet* faces = FcConfigGetFonts(nullptr, set);
    for (int i = 0; faces && i < faces->nfont; ++i) {
      FcCharSet* has = nullptr;
      if (FcPatternGetCharSet(faces->fonts[i], FC_CHARSET, 0, &has) == FcResultMatch && FcCharSetHasChar(has, character))
        return true;
    }
  }
  return false;
}

// fontconfig's best match for a family (an ANSI face name), or, when `character` is
// not 0, the best of its substitutes that has the character. Matches are cached for the process.
std::optional<FaceLocation> Match(const std::string& ansiFamily, char32_t character) {
  static std::mutex mutex;
  static std::map<std::pair<std::string, char32_t>, std::optional<FaceLocation>> cache;
  [[maybe_unused]] static const bool initialized = FcInit();
  // fontconfig takes names in UTF-8.
  const std::string family = WideToUtf8(AnsiToWide(ansiFamily));
  const auto key = std::make_pair(family, character);
  std::lock_guard<std::mutex> lock(mutex);
  if (auto found = cache.find(key); found != cache.end()) return found->second;
  // Measuring a font asks for every control character, which no face has: sorting
  // every installed face for each would cost a title milliseconds.
  if (character != 0 && !AnyFaceHas(character)) return cache[key] = std::nullopt;

  // The family's pattern through the configuration's substitutions, made once per
  // family: substituting costs a Chinese title more than sorting the faces for each of
  // its characters, and the configuration's rules do not look at characters.
  static std::map<std::string, std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)>> substituted;
  auto [kept, added] = substituted.try_emplace(family, nullptr, &FcPatternDestroy);
  FcPattern* familyPattern = kept->second.get();
  if (added) {
    familyPattern = FcPatternCreate();
    kept->second.reset(familyPattern);
    // The family as a plain string: FcNameParse would read '-' and ':' as syntax.
    FcPatternAddString(familyPattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddBool(familyPattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, familyPattern, FcMatchPattern);
  }
  FcPattern* pattern = FcPatternDuplicate(familyPattern);
  FcCharSet* charset = nullptr;
  if (character != 0) {
    charset = FcCharSetCreate();
    FcCharSetAddChar(charset, character);
    FcPatternAddCharSet(pattern, FC_CHARSET, charset);
  }
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;

  std::optional<FaceLocation> location;
  const auto locate = [&location](FcPattern* face) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(face, FC_FILE, 0, &file) != FcResultMatch) return;
    int index = 0;
    FcPatternGetInteger(face, FC_INDEX, 0, &index);
    location = FaceLocation{reinterpret_cast<const char*>(file), index};
  };
  if (character == 0) {
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
      locate(match);
      FcPatternDestroy(match);
    }
  } else if (FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result)) {
    // The family's substitutes, best first: the first that has the character. Not
    // trimmed: trimming drops only faces that add no character to the faces before
    // them, never the first with this one, and costs more than the sort.
    for (int i = 0; i < sorted->nfont && !location; ++i) {
      FcCharSet* has = nullptr;
      if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &has) == FcResultMatch &&
          FcCharSetHasChar(has, character))
        locate(sorted->fonts[i]);
    }
    FcFontSetDestroy(sorted);
  }
  if (charset) FcCharSetDestroy(charset);
  FcPatternDestroy(pattern);
  return cache[key] = location;
}

int32_t Round26Dot6(FT_Pos value) { return static_cast<int32_t>(std::lround(value / 64.0)); }
int64_t FloorUnits(FT_Pos value) { return static_cast<int64_t>(std::floor(value / 64.0)); }
int64_t CeilUnits(FT_Pos value) { return static_cast<int64_t>(std::ceil(value / 64.0)); }

// 26.6 to 16.16.
PointFx ToFixed(const FT_Vector& v) {
  return PointFx{static_cast<int32_t>(v.x * 1024), static_cast<int32_t>(v.y * 1024)};
}

PointFx Midpoint(const PointFx& a, const PointFx& b) {
  return PointFx{static_cast<int32_t>((int64_t{a.x} + b.x) / 2), static_cast<int32_t>((int64_t{a.y} + b.y) / 2)};
}

struct OutlinePoint {
  PointFx point;
  bool onCurve;
};

// One contour's points with cubic control pairs (in CFF outlines) reduced to one
// quadratic control point each.
std::vector<OutlinePoint> ContourPoints(const FT_Outline& outline, int first, int last) {
  std::vector<OutlinePoint> points;
  for (int i = first; i <= last; ++i) {
    const int tag = FT_CURVE_TAG(outline.tags[i]);
    if (tag == FT_CURVE_TAG_CUBIC && i + 1 <= last && FT_CURVE_TAG(outline.tags[i + 1]) == FT_CURVE_TAG_CUBIC) {
      const PointFx c1 = ToFixed(outline.points[i]);
      const PointFx c2 = ToFixed(outline.points[i + 1]);
      const PointFx p0 = points.empty() ? ToFixed(outline.points[last]) : points.back().point;
      const PointFx p3 = ToFixed(outline.points[i + 2 <= last ? i + 2 : first]);
      points.push_back({PointFx{static_cast<int32_t>((3 * (int64_t{c1.x} + c2.x) - p0.x - p3.x) / 4),
                                static_cast<int32_t>((3 * (int64_t{c1.y} + c2.y) - p0.y - p3.y) / 4)},
                        false});
      ++i;
      continue;
    }
    points.push_back({ToFixed(outline.points[i]), tag == FT_CURVE_TAG_ON});
  }
  return points;
}

// A contour in the native form: the start point (the first point if on the curve,
// else the last if on the curve, else their midpoint), then runs of on-curve points
// as lines and runs of off-curve points with the closing on-curve point as splines.
OutlinePolygon NativePolygon(const std::vector<OutlinePoint>& points) {
  OutlinePolygon polygon;
  size_t begin = 0, end = points.size();
  if (points.front().onCurve) {
    polygon.start = points.front().point;
    begin = 1;
  } else if (points.back().onCurve) {
    polygon.start = points.back().point;
    end = points.size() - 1;
  } else {
    polygon.start = Midpoint(points.back().point, points.front().point);
  }
  for (size_t i = begin; i < end;) {
    PolyCurve curve;
    if (points[i].onCurve) {
      curve.type = PolyCurve::Type::Line;
      while (i < end && points[i].onCurve) curve.points.push_back(points[i++].point);
    } else {
      curve.type = PolyCurve::Type::QSpline;
      while (i < end && !points[i].onCurve) curve.points.push_back(points[i++].point);
      // The spline ends on the next on-curve point, or wraps to the start.
      curve.points.push_back(i < end ? points[i++].point : polygon.start);
    }
    polygon.curves.push_back(std::move(curve));
  }
  return polygon;
}

}  // namespace

struct Font::Impl {
  struct Face {
    FT_Face face = nullptr;
    int em = 0;
  };

  // What a character looks like in the font, from one load of its glyph: titles draw
  // the same characters over and over, in several passes each.
  struct Glyph {
    // Why the glyph cannot be loaded; "" when it can.
    std::string error;
    // Whether the face, or a substitute, has the character (else it is the missing-glyph box).
    bool drawable = false;
    AbcWidth abc;
    int32_t advance = 0;
    bool hasOutline = false;
    std::vector<OutlinePolygon> polygons;
  };
  // Past this many characters a font's glyphs are loaded anew on each use, so that
  // texts of ever new characters cannot hold memory without bound.
  static constexpr size_t kMaxKeptGlyphs = 2048;

  // Shared by lookups of kept glyphs; held alone while FreeType is used, since the faces
  // and their glyph slots are not for two threads at once and fonts of one face name
  // and height share them.
  std::shared_mutex mutex;
  std::string family;
  int cellHeight = 0;
  unsigned codePage = 0;
  Face primary;
  std::map<FaceLocation, Face> fallbacks;
  // The ABC widths of the codes 0..255, measured on first use.
  std::optional<std::array<AbcWidth, 256>> widths;
  // By Unicode character: the code page may change while a font is held. Never erased,
  // so a glyph found stays where it is while the font lives.
  std::unordered_map<char32_t, Glyph> glyphs;

  ~Impl() {
    if (primary.face) DoneFace(primary.face);
    for (auto& [location, face] : fallbacks)
      if (face.face) DoneFace(face.face);
  }

  bool Load(const FaceLocation& location, Face& out) {
    FT_Face face = nullptr;
    if (FT_Error error = NewFace(location.path, location.index, &face)) {
      SetLastErrorMessage(FreeTypeError(("cannot load the font " + location.path).c_str(), error));
      return false;
    }
    int cell = face->units_per_EM;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->usWinAscent + os2->usWinDescent > 0) {
      cell = os2->usWinAscent + os2->usWinDescent;
    } else if (face->ascender - face->descender > 0) {
      cell = face->ascender - face->descender;
    }
    // The em rounded to whole units, as MulDiv rounds.
    out.em = static_cast<int>((int64_t{cellHeight} * face->units_per_EM + cell / 2) / cell);
    FT_Set_Char_Size(face, 0, out.em * 64, 72, 72);
    out.face = face;
    return true;
  }

  // The face and glyph that draw a Unicode character.
  std::pair<Face*, FT_UInt> Resolve(char32_t character) {
    if (character == 0) return {&primary, 0};
    if (FT_UInt index = FT_Get_Char_Index(primary.face, character)) return {&primary, index};
    if (auto location = Match(family, character)) {
      auto [it, added] = fallbacks.try_emplace(*location);
      if (added && !Load(*location, it->second)) return {&primary, 0};
      if (it->second.face) {
        if (FT_UInt index = FT_Get_Char_Index(it->second.face, character)) return {&it->second, index};
      }
    }
    return {&primary, 0};
  }

  // Loads the glyph of a character with FreeType; the mutex is held alone.
  Glyph LoadGlyph(char32_t character) {
    Glyph glyph;
    auto [face, index] = Resolve(character);
    glyph.drawable = index != 0;
    if (FT_Error error = FT_Load_Glyph(face->face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP)) {
      glyph.error = FreeTypeError("cannot load the glyph", error);
      return glyph;
    }
    const FT_GlyphSlot slot = face->face->glyph;
    // The black box on whole units around the outline, as the system measures it.
    const FT_Pos left = slot->metrics.horiBearingX;
    const FT_Pos right = left + slot->metrics.width;
    glyph.advance = Round26Dot6(slot->metrics.horiAdvance);
    glyph.abc.A = static_cast<int32_t>(FloorUnits(left));
    glyph.abc.B = static_cast<uint32_t>(CeilUnits(right) - FloorUnits(left));
    glyph.abc.C = glyph.advance - glyph.abc.A - static_cast<int32_t>(glyph.abc.B);
    glyph.hasOutline = slot->format == FT_GLYPH_FORMAT_OUTLINE;
    if (glyph.hasOutline) {
      const FT_Outline& outline = slot->outline;
      int first = 0;
      for (int c = 0; c < outline.n_contours; ++c) {
        const int last = outline.contours[c];
        if (last >= first) glyph.polygons.push_back(NativePolygon(ContourPoints(outline, first, last)));
        first = last + 1;
      }
    }
    return glyph;
  }

  // The glyph of an ANSI code, kept from its first load; past the kept glyphs it is
  // loaded into `unkept`.
  const Glyph& Find(unsigned ansiCode, Glyph& unkept) {
    const char32_t character = AnsiCharToUnicode(ansiCode);
    {
      std::shared_lock<std::shared_mutex> lock(mutex);
      if (auto found = glyphs.find(character); found != glyphs.end()) return found->second;
    }
    std::unique_lock<std::shared_mutex> lock(mutex);
    if (auto found = glyphs.find(character); found != glyphs.end()) return found->second;
    if (glyphs.size() >= kMaxKeptGlyphs) return unkept = LoadGlyph(character);
    return glyphs.emplace(character, LoadGlyph(character)).first->second;
  }

  // Whether a glyph can be used; if not, false with the last error set.
  static bool Usable(const Glyph& glyph) {
    if (glyph.error.empty()) return true;
    SetLastErrorMessage(glyph.error);
    return false;
  }
};

Font::Font(std::shared_ptr<Impl> impl) : impl_(std::move(impl)) {}

Font::~Font() = default;

std::unique_ptr<Font> Font::Create(const std::string& faceName, int cellHeight) {
  // The last few fonts made stay loaded: glyphs are built in several passes, each
  // with a font of its own.
  constexpr size_t kKept = 8;
  static std::shared_mutex mutex;
  static std::deque<std::shared_ptr<Impl>> kept;
  const auto find = [&]() -> std::unique_ptr<Font> {
    for (const auto& impl : kept) {
      if (impl->family == faceName && impl->cellHeight == cellHeight && impl->codePage == AnsiCodePage()) {
        return std::unique_ptr<Font>(new Font(impl));
      }
    }
    return nullptr;
  };
  // Every pass of every title asks: threads find a kept font side by side.
  {
    std::shared_lock<std::shared_mutex> lock(mutex);
    if (auto font = find()) return font;
  }
  std::unique_lock<std::shared_mutex> lock(mutex);
  if (auto font = find()) return font;
  auto impl = std::make_shared<Impl>();
  impl->family = faceName;
  impl->cellHeight = cellHeight;
  impl->codePage = AnsiCodePage();
  const auto location = Match(faceName, 0);
  if (!location) {
    SetLastErrorMessage("no font is installed");
    return nullptr;
  }
  if (!impl->Load(*location, impl->primary)) return nullptr;
  kept.push_front(impl);
  if (kept.size() > kKept) kept.pop_back();
  return std::unique_ptr<Font>(new Font(std::move(impl)));
}

int Font::EmSize() const { return impl_->primary.em; }

bool Font::GetCharAbcWidths(unsigned first, unsigned last, AbcWidth* widths) {
  if (first > last || last > 0xFF) {
    SetLastErrorMessage("The parameter is incorrect.");
    return false;
  }
  {
    std::shared_lock<std::shared_mutex> lock(impl_->mutex);
    if (impl_->widths) {
      std::copy(impl_->widths->begin() + first, impl_->widths->begin() + last + 1, widths);
      return true;
    }
  }
  // Two threads may measure at once: they find the same widths.
  std::array<AbcWidth, 256> table{};
  Impl::Glyph unkept;
  for (unsigned code = 0; code <= 0xFF; ++code) {
    if (IsDBCSLeadByte(static_cast<uint8_t>(code))) continue;
    const Impl::Glyph& glyph = impl_->Find(code, unkept);
    if (!Impl::Usable(glyph)) return false;
    table[code] = glyph.abc;
  }
  std::copy(table.begin() + first, table.begin() + last + 1, widths);
  std::unique_lock<std::shared_mutex> lock(impl_->mutex);
  impl_->widths = table;
  return true;
}

bool Font::GetCharAbcWidth(unsigned ansiCode, AbcWidth& width) {
  if (ansiCode <= 0xFF) return GetCharAbcWidths(ansiCode, ansiCode, &width);
  Impl::Glyph unkept;
  const Impl::Glyph& glyph = impl_->Find(ansiCode, unkept);
  if (!Impl::Usable(glyph)) return false;
  width = glyph.abc;
  return true;
}

bool Font::CanDraw(unsigned ansiCode) {
  if (AnsiCharToUnicode(ansiCode) == 0) return false;
  Impl::Glyph unkept;
  return impl_->Find(ansiCode, unkept).drawable;
}

bool Font::GetTextExtent(std::string_view ansiText, int32_t& cx, int32_t& cy) {
  cx = 0;
  cy = impl_->cellHeight;
  Impl::Glyph unkept;
  for (size_t i = 0; i < ansiText.size(); ++i) {
    unsigned code = static_cast<uint8_t>(ansiText[i]);
    if (IsDBCSLeadByte(static_cast<uint8_t>(code)) && i + 1 < ansiText.size()) {
      code = code << 8 | static_cast<uint8_t>(ansiText[++i]);
    }
    const Impl::Glyph& glyph = impl_->Find(code, unkept);
    if (!Impl::Usable(glyph)) return false;
    cx += glyph.advance;
  }
  return true;
}

bool Font::GetGlyphOutline(unsigned ansiCode, std::vector<OutlinePolygon>& polygons) {
  const std::vector<OutlinePolygon>* outline = GlyphOutline(ansiCode);
  if (!outline) {
    polygons.clear();
    return false;
  }
  polygons = *outline;
  return true;
}

const std::vector<OutlinePolygon>* Font::GlyphOutline(unsigned ansiCode) {
  Impl::Glyph unkept;
  const Impl::Glyph& glyph = impl_->Find(ansiCode, unkept);
  if (!Impl::Usable(glyph)) return nullptr;
  if (!glyph.hasOutline) {
    SetLastErrorMessage("the glyph has no outline");
    return nullptr;
  }
  // A kept glyph is never changed or erased while the font lives.
  if (&glyph != &unkept) return &glyph.polygons;
  unkeptOutline_ = std::move(unkept.polygons);
  return &unkeptOutline_;
}

}  // namespace platform
