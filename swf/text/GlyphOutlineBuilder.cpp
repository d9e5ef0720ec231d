#include "swf/text/GlyphOutlineBuilder.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/system/CodePage.h"
#include "platform/system/FontEngine.h"
#include "platform/system/LastError.h"
#include "platform/system/MessageBox.h"
#include "swf/core/Conversions.h"
#include "swf/shapes/GlyphShape.h"
#include "swf/text/FontTags.h"

namespace swf {
namespace {

struct Character {
  unsigned code;
  bool twoBytes;
};

// Bytes to characters: a lead byte of the ANSI code page starts a two-byte
// character; a lead byte with nothing after it counts as a one-byte character. In
// UTF-8 each character is its code point.
std::vector<Character> Decode(std::string_view text) {
  std::vector<Character> characters;
  if (platform::AnsiCodePage() == platform::kUtf8CodePage) {
    const std::u16string wide = platform::Utf8ToWide(text);
    for (size_t i = 0; i < wide.size(); ++i) {
      unsigned code = wide[i];
      if (code >= 0xD800 && code <= 0xDBFF && i + 1 < wide.size()) {
        code = 0x10000 + ((code - 0xD800) << 10) + (wide[++i] - 0xDC00);
      }
      characters.push_back({code, false});
    }
    return characters;
  }
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<uint8_t>(text[i]);
    if (platform::IsDBCSLeadByte(byte) && i + 1 < text.size()) {
      characters.push_back({static_cast<unsigned>(byte) << 8 | static_cast<uint8_t>(text[++i]), true});
    } else {
      characters.push_back({byte, false});
    }
  }
  return characters;
}

// Control characters are drawn as the face has them, in every code page.
bool IsControl(unsigned code) { return code < 0x20 || (code >= 0x7F && code <= 0x9F); }

// The font a glyph is drawn in, made and measured once for all the passes over its text.
struct Typeface {
  Typeface(const std::string& faceName, int emHeight) : font(platform::Font::Create(faceName, emHeight)) {
    measured = font && font->GetCharAbcWidths(0, 255, widths);
  }

  std::unique_ptr<platform::Font> font;
  // All zero where the font could not be measured.
  platform::AbcWidth widths[256] = {};
  bool measured = false;
};

// One pass over the characters: measuring bounds, or emitting records to `emitTo`.
void Pass(GlyphPen& pen, Typeface& face, const std::vector<Character>& characters, SwfBuffer* emitTo) {
  const bool measuring = emitTo == nullptr;
  bool drewPolygon = false;

  // Each pass tells that the font could not be measured, as it draws without widths.
  if (!face.measured) platform::ShowMessageBox("Error", "Error", platform::MessageBoxIcon::None);
  platform::Font* font = face.font.get();
  // Codes past a byte come only from UTF-8.
  auto oneByteWidth = [&](unsigned code) {
    platform::AbcWidth abc = code <= 0xFF ? face.widths[code] : platform::AbcWidth{};
    if (code > 0xFF && font) font->GetCharAbcWidth(code, abc);
    return std::abs(int64_t{abc.A}) + abc.B + std::abs(int64_t{abc.C});
  };
  auto width = [&](const Character& c) -> int64_t {
    if (!c.twoBytes) return oneByteWidth(c.code);
    int32_t cx = 0, cy = 0;
    const char bytes[2] = {static_cast<char>(c.code >> 8), static_cast<char>(c.code & 0xFF)};
    return font && font->GetTextExtent(std::string_view(bytes, 2), cx, cy) ? cx : 0;
  };

  for (size_t i = 0; i < characters.size(); ++i) {
    const Character& c = characters[i];
    if (i > 0) {
      // The pen advances by the width of the character just drawn.
      pen.SetOrigin(SaturateToInt32(pen.OriginX() + width(characters[i - 1])), pen.OriginY());
      if (measuring) pen.Include(pen.OriginX(), pen.OriginY());
    }
    if (measuring) {
      const int64_t x = pen.OriginX(), y = pen.OriginY();
      if (c.twoBytes) {
        pen.Include(x + oneByteWidth('A'), y);
        pen.Include(x, y);
        pen.Include(x + oneByteWidth('B'), y);
      } else {
        pen.Include(x + width(c), y);
      }
      pen.Include(x, y);
    }
    if (c.code == ' ') continue;
    const std::vector<platform::OutlinePolygon>* polygons = font ? font->GlyphOutline(c.code) : nullptr;
    if (!polygons) {
      platform::ShowMessageBox(platform::LastErrorMessage().c_str(), "Error", platform::MessageBoxIcon::Information);
      continue;
    }
    for (size_t p = 0; p < polygons->size(); ++p) pen.DrawPolygon((*polygons)[p], p == 0);
    drewPolygon |= !polygons->empty();
  }
  if (!measuring) {
    if (!drewPolygon) pen.MoveToWithFill(0, 0);
    EndShapeRecord().Write(*emitTo, DefineFontTag::kGlyphWidths);
  }
}

}  // namespace

Status GlyphOutlineBuilder::CheckDrawable(const std::string& faceName, std::string_view text) {
  if (platform::AnsiCodePage() != platform::kUtf8CodePage) return Status::Ok();
  // A face that cannot be loaded at all is told by the drawing itself.
  const std::unique_ptr<platform::Font> font = platform::Font::Create(faceName, kEmHeight);
  if (!font) return Status::Ok();
  for (const Character& c : Decode(text)) {
    if (IsControl(c.code) || font->CanDraw(c.code)) continue;
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", c.code);
    return Status::Unsupported("no installed font can draw " + std::string(code) + " in '" + std::string(text) + "'");
  }
  return Status::Ok();
}

void GlyphOutlineBuilder::BuildGlyph(const std::string& faceName, std::string_view text, SwfBuffer& glyph) {
  Typeface face(faceName, kEmHeight);
  const std::vector<Character> characters = Decode(text);
  pen_.StartMeasuring();
  pen_.SetOrigin(0, 0);
  Pass(pen_, face, Decode("X"), nullptr);
  const int64_t top = pen_.MinY();
  pen_.StartMeasuring();
  pen_.SetOrigin(0, 0);
  Pass(pen_, face, characters, nullptr);
  const int64_t minX = pen_.MinX(), maxX = pen_.MaxX(), minY = pen_.MinY(), maxY = pen_.MaxY();

  GlyphShape::WriteWidths(glyph, DefineFontTag::kGlyphWidths);
  pen_.StartEmitting(glyph);
  pen_.SetOrigin(0, static_cast<int32_t>(top));
  Pass(pen_, face, characters, &glyph);

  glyphBounds_ = Rect{SaturateToInt32(minX - 10), SaturateToInt32(maxX + 10), SaturateToInt32(minY - top - 10), SaturateToInt32(maxY - top + 10)};
}

}  // namespace swf
