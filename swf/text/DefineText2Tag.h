#pragma once

#include <cstddef>
#include <cstdint>
#include <variant>
#include <vector>

#include "swf/core/Color.h"
#include "swf/core/Rect.h"
#include "swf/core/Tag.h"

namespace swf {

// A text record that sets the font, colour and height; the library never moves
// the pen with it.
struct TextStyleRecord {
  bool HasFont = false;
  bool HasColor = false;
  uint16_t FontId = 0;
  Color TextColor;
  uint16_t TextHeight = 0;

  void Write(SwfBuffer& buffer) const;
};

struct GlyphEntry {
  uint32_t GlyphIndex = 0;
  int32_t GlyphAdvance = 0;
};

// At most 127 glyphs: the count is seven bits.
struct TextGlyphRecord {
  static constexpr size_t kMaxEntries = 127;
  std::vector<GlyphEntry> Entries;

  void Write(SwfBuffer& buffer, int glyphBits, int advanceBits) const;
};

// DefineText2 (code 33): a static text with the identity text matrix.
class DefineText2Tag : public CharacterTag {
 public:
  using TextRecord = std::variant<TextStyleRecord, TextGlyphRecord>;

  explicit DefineText2Tag(const Rect& bounds) : bounds_(bounds) {}
  void AddRecord(TextRecord record) { records_.push_back(std::move(record)); }
  void Write(SwfBuffer& buffer) const override;

 private:
  Rect bounds_;
  std::vector<TextRecord> records_;
};

}  // namespace swf
