#include "swf/text/FontObject.h"

#include "platform/system/CodePage.h"
#include "swf/core/SwfBuffer.h"
#include "swf/core/TextUpToNul.h"
#include "swf/movie/Movie.h"
#include "swf/text/FontTags.h"
#include "swf/text/GlyphOutlineBuilder.h"

namespace swf {

FontObject::FontObject(std::string name)
    : name_(TextUpToNul(std::move(name))), fontTag_(std::make_unique<DefineFontTag>()) {
  SetCharacterId(fontTag_->CharacterId());
}

FontObject::~FontObject() = default;

Status FontObject::AddGlyphEntry(std::unique_ptr<GlyphShape> glyph, int32_t code, int32_t advance) {
  SwfBuffer written;
  glyph->Write(written, DefineFontTag::kGlyphWidths);
  written.Align();
  return AddWrittenGlyph(written.Bytes(), code, advance);
}

Status FontObject::AddWrittenGlyph(std::span<const uint8_t> written, int32_t code, int32_t advance) {
  // The new glyph's offset is the table (one entry more) plus every glyph before it.
  const uint64_t offset = 2 * (glyphs_.size() + 1) + uint64_t{glyphBytes_};
  if (offset > 0xFFFF) {
    return Status::Unsupported("the font's glyphs are too large for one font: the outlines may take 64 KB");
  }
  glyphBytes_ += static_cast<uint32_t>(written.size());
  glyphs_.push_back(GlyphEntry{std::make_shared<const std::vector<uint8_t>>(written.begin(), written.end()), code, advance});
  // Definitions already made lack this glyph.
  ClearDefined();
  return Status::Ok();
}

Status FontObject::AddGlyph(const std::string& faceName, std::string_view text, int32_t code) {
  return AddDrawnGlyph(faceName, text, code, std::nullopt);
}

Status FontObject::AddGlyphEx(const std::string& faceName, std::string_view text, int32_t code,
                              int32_t advance) {
  return AddDrawnGlyph(faceName, text, code, advance);
}

Status FontObject::AddDrawnGlyph(const std::string& faceName, std::string_view text, int32_t code,
                                 std::optional<int32_t> advance) {
  const std::string face = TextUpToNul(faceName), drawn = TextUpToNul(std::string(text));
  if (Status drawable = GlyphOutlineBuilder::CheckDrawable(face, drawn); !drawable.ok()) return drawable;
  // A glyph is drawn into room its thread keeps from one glyph to the next: an album
  // draws a title a page, and fresh memory for each costs more than the drawing.
  thread_local SwfBuffer room;
  room.Clear();
  GlyphOutlineBuilder builder;
  builder.BuildGlyph(face, drawn, room);
  const Rect& bounds = builder.GlyphBounds();
  const Status added = AddWrittenGlyph(room.Bytes(), code, advance.value_or(bounds.Xmax - bounds.Xmin + 1));
  // Room past what a font can hold is given back.
  if (room.Length() > 0xFFFF) room = SwfBuffer();
  return added;
}

int FontObject::FindGlyph(int32_t code) const {
  for (size_t i = 0; i < glyphs_.size(); ++i)
    if (glyphs_[i].Code == code) return static_cast<int>(i);
  return -1;
}

Status FontObject::AddToFrame(Frame& frame, Movie& movie) {
  if (DefinedIn(movie)) return Status::Ok();
  auto tag = fontTag_ ? std::move(fontTag_) : std::make_unique<DefineFontTag>();
  std::vector<uint16_t> codes;
  bool pastAByte = false;
  for (const GlyphEntry& entry : glyphs_) {
    tag->AddGlyph(entry.Glyph);
    codes.push_back(static_cast<uint16_t>(entry.Code));
    pastAByte |= entry.Code < 0 || entry.Code > 0xFF;
  }
  // In UTF-8 codes are Unicode: 16-bit where one needs it, else a byte each as in
  // every other code page, so that a font of Latin-1 codes is written as before.
  const bool wideCodes = pastAByte && platform::AnsiCodePage() == platform::kUtf8CodePage;
  const uint16_t id = movie.Define(*tag);
  frame.Append(std::move(tag));
  frame.Append(std::make_unique<DefineFontInfoTag>(id, name_, std::move(codes), wideCodes));
  SetDefined(movie, id);
  return Status::Ok();
}

}  // namespace swf
