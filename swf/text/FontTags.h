#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "swf/core/Tag.h"
#include "swf/shapes/GlyphShape.h"

namespace swf {

// DefineFont (code 10): the glyph outlines, reached through a table of 16-bit
// offsets. A font without glyphs is its id alone: readers take a lone zero offset
// for a glyph.
class DefineFontTag : public CharacterTag {
 public:
  // Glyphs are filled shapes without lines: one fill index bit, no line index bits.
  static constexpr ShapeWriteContext kGlyphWidths{1, 0};

  // A glyph as written with kGlyphWidths, ending on a byte; the font shares its glyphs
  // with every definition it makes.
  void AddGlyph(std::shared_ptr<const std::vector<uint8_t>> written);
  void Write(SwfBuffer& buffer) const override;

 private:
  std::vector<std::shared_ptr<const std::vector<uint8_t>>> glyphs_;
};

// DefineFontInfo (code 13): the font's name and the character code of each glyph,
// each its low byte (Shift-JIS flagged), or with wide codes 16-bit Unicode.
class DefineFontInfoTag : public Tag {
 public:
  // The name is cut to the 255 bytes its length field counts.
  DefineFontInfoTag(uint16_t fontId, std::string name, std::vector<uint16_t> codes, bool wideCodes = false);
  void Write(SwfBuffer& buffer) const override;

 private:
  uint16_t fontId_;
  std::string name_;
  std::vector<uint16_t> codes_;
  bool wideCodes_;
};

}  // namespace swf
