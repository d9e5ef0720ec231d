#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "swf/movie/DisplayObject.h"
#include "swf/shapes/GlyphShape.h"

namespace swf {

class DefineFontTag;

// An embedded font: glyphs under character codes chosen by the caller. Defined
// (DefineFont and DefineFontInfo) the first time it is added to a movie's frame,
// directly or through a text; never placed. A glyph added after that makes the
// next addition define the font again, under a new id and with all its glyphs, so
// that every text refers to a definition holding the glyphs it shows.
class FontObject : public DisplayObject {
 public:
  // The name the font carries in the movie, in the ANSI code page. Names and glyph
  // texts end at their first NUL, as SWF strings do.
  explicit FontObject(std::string name);
  ~FontObject() override;

  // Refused when the glyph's outline would not fit the font's 16-bit offset table.
  Status AddGlyphEntry(std::unique_ptr<GlyphShape> glyph, int32_t code, int32_t advance);
  // Draws `text` in the installed font `faceName` as one glyph (see
  // GlyphOutlineBuilder). The advance is the glyph's width plus 1 unless given.
  Status AddGlyph(const std::string& faceName, std::string_view text, int32_t code);
  Status AddGlyphEx(const std::string& faceName, std::string_view text, int32_t code, int32_t advance);

  // The first glyph with exactly this code, or -1.
  int FindGlyph(int32_t code) const;
  int32_t GlyphAdvance(int index) const { return glyphs_[index].Advance; }
  int GlyphCount() const { return static_cast<int>(glyphs_.size()); }

  Status AddToFrame(Frame& frame, Movie& movie) override;

 private:
  // Draws the glyph; the advance, unless given, is its width plus 1.
  Status AddDrawnGlyph(const std::string& faceName, std::string_view text, int32_t code,
                       std::optional<int32_t> advance);
  // A glyph as the font writes it (DefineFontTag::kGlyphWidths, ending on a byte).
  Status AddWrittenGlyph(std::span<const uint8_t> written, int32_t code, int32_t advance);

  struct GlyphEntry {
    // Written, not as records: an album keeps a title's glyph until the movie is written.
    std::shared_ptr<const std::vector<uint8_t>> Glyph;  // shared with the definitions
    int32_t Code;
    int32_t Advance;
  };

  std::string name_;
  std::vector<GlyphEntry> glyphs_;
  std::unique_ptr<DefineFontTag> fontTag_;  // made with the font, until its first definition
  uint32_t glyphBytes_ = 0;  // the written size of the glyphs so far
};

}  // namespace swf
