#include "swf/text/TextObject.h"

#include "swf/core/Conversions.h"
#include "swf/core/TextUpToNul.h"
#include "swf/movie/Movie.h"
#include "swf/text/DefineText2Tag.h"
#include "swf/text/FontObject.h"

namespace swf {
namespace {

constexpr uint16_t kTextHeight = 1024;

int32_t Code(char byte) { return static_cast<int8_t>(byte); }

Rect TextBounds(const std::string& text, const FontObject& font) {
  int64_t total = 0;
  for (char byte : text) {
    if (const int index = font.FindGlyph(Code(byte)); index >= 0) total += font.GlyphAdvance(index);
  }
  return Rect{0, SaturateToInt32(total), -100, 924};
}

}  // namespace

TextObject::TextObject(std::string text, std::shared_ptr<FontObject> font)
    : ShapeBase(TextBounds(TextUpToNul(text), *font)), text_(TextUpToNul(std::move(text))), font_(std::move(font)) {}

Status TextObject::AddToFrame(Frame& frame, Movie& movie) {
  if (Status fits = CheckFits(); !fits.ok()) return fits;
  if (!DefinedIn(movie)) {
    if (Status font = font_->AddToFrame(frame, movie); !font.ok()) return font;
    auto tag = std::make_unique<DefineText2Tag>(Bounds());
    tag->AddRecord(TextStyleRecord{true, true, static_cast<uint16_t>(font_->CharacterIdIn(movie)), FillColor(),
                                   kTextHeight});
    TextGlyphRecord glyphs;
    for (char byte : text_) {
      const int index = font_->FindGlyph(Code(byte));
      if (index < 0) continue;
      if (glyphs.Entries.size() == TextGlyphRecord::kMaxEntries) {
        // A record holds 127 glyphs: the rest follow in more records, each after a
        // style record that changes nothing.
        tag->AddRecord(std::move(glyphs));
        tag->AddRecord(TextStyleRecord{});
        glyphs = TextGlyphRecord{};
      }
      glyphs.Entries.push_back(GlyphEntry{static_cast<uint32_t>(index), font_->GlyphAdvance(index)});
    }
    tag->AddRecord(std::move(glyphs));
    SetDefined(movie, movie.Define(*tag));
    frame.Append(std::move(tag));
  }
  PlaceOnFrame(frame, movie);
  return Status::Ok();
}

}  // namespace swf
