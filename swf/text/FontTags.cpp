#include "swf/text/FontTags.h"

#include "swf/core/SwfBuffer.h"

namespace swf {

void DefineFontTag::AddGlyph(std::shared_ptr<const std::vector<uint8_t>> written) {
  glyphs_.push_back(std::move(written));
}

void DefineFontTag::Write(SwfBuffer& buffer) const {
  // Written in place: an album's fonts hold a title each, and copies of them through
  // buffers of their own would cost more than the writing.
  const auto tableSize = static_cast<uint32_t>(2 * glyphs_.size());
  uint32_t glyphBytes = 0;
  for (const auto& glyph : glyphs_) glyphBytes += static_cast<uint32_t>(glyph->size());
  buffer.WriteTagHeader(TagCode::DefineFont, 2 + tableSize + glyphBytes);
  buffer.WriteUI16(CharacterId());
  uint32_t offset = tableSize;
  for (const auto& glyph : glyphs_) {
    buffer.WriteUI16(offset);
    offset += static_cast<uint32_t>(glyph->size());
  }
  for (const auto& glyph : glyphs_) buffer.WriteBytes(*glyph);
}

DefineFontInfoTag::DefineFontInfoTag(uint16_t fontId, std::string name, std::vector<uint16_t> codes, bool wideCodes)
    : fontId_(fontId), name_(std::move(name)), codes_(std::move(codes)), wideCodes_(wideCodes) {
  if (name_.size() > 255) name_.resize(255);
}

void DefineFontInfoTag::Write(SwfBuffer& buffer) const {
  SwfBuffer body;
  body.WriteUI16(fontId_);
  body.WriteUI8(static_cast<uint32_t>(name_.size()));
  body.WriteString(name_, false);
  body.WriteBits(0, 2);  // FontFlagsReserved
  body.WriteBits(0, 1);  // Unicode
  body.WriteBits(wideCodes_ ? 0 : 1, 1);  // ShiftJIS
  body.WriteBits(0, 1);  // ANSI
  body.WriteBits(0, 1);  // Italic
  body.WriteBits(0, 1);  // Bold
  body.WriteBits(wideCodes_ ? 1 : 0, 1);  // WideCodes
  for (uint16_t code : codes_) {
    if (wideCodes_) {
      body.WriteUI16(code);
    } else {
      body.WriteUI8(code & 0xFF);
    }
  }
  buffer.WriteTag(TagCode::DefineFontInfo, body);
}

}  // namespace swf
