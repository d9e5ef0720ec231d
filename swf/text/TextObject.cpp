#include "swf/text/TextObject.h"

#include <vector>

#include "platform/system/CodePage.h"
#include "swf/core/Conversions.h"
#include "swf/core/TextUpToNul.h"
#include "swf/movie/Movie.h"
#include "swf/text/DefineText2Tag.h"
#include "swf/text/FontObject.h"

namespace swf {
namespace {

constexpr uint16_t kTextHeight = 1024;

// The codes looked up in the font: each byte as a signed 8-bit code, or in UTF-8 each
// 16-bit unit of the text.
std::vector<int32_t> Codes(const std::string& text) {
  std::vector<int32_t> codes;
  if (platform::AnsiCodePage() == platform::kUtf8CodePage) {
    for (char16_t unit : platform::Utf8ToWide(text)) codes.push_back(unit);
  } else {
    for (char byte : text) codes.push_back(static_cast<int8_t>(byte));
  }
  return codes;
}

Rect TextBounds(const std::string& text, const FontObject& font) {
  int64_t total = 0;
  for (int32_t code : Codes(text)) {
    if (const int index = font.FindGlyph(code); index >= 0) total += font.GlyphAdvance(index);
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
    for (int32_t code : Codes(text_)) {
      const int index = font_->FindGlyph(code);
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
