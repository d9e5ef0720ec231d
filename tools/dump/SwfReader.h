#pragma once

// A small SWF reader: splits a file into header and tags and decodes
// the records this project writes. The dump tool prints what it reads; the tests
// check through it what a reader sees.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "swf/core/TagCode.h"

namespace swfreader {

using Bytes = std::vector<uint8_t>;

Bytes ReadFileBytes(const std::string& path);
// "01 AB FF": each byte as two hex digits, separated by spaces.
std::string Hex(std::span<const uint8_t> bytes);

class BitReader {
 public:
  explicit BitReader(std::span<const uint8_t> data) : data_(data) {}
  uint32_t UB(int n);
  int32_t SB(int n);
  uint32_t UI8();
  uint32_t UI16();
  uint32_t UI32();
  void Align();
  std::string String();  // 0-terminated
  Bytes Take(size_t n);
  size_t Position() const { return byte_; }
  size_t Remaining() const { return data_.size() - byte_; }
  bool AtEnd() const { return byte_ >= data_.size(); }

 private:
  std::span<const uint8_t> data_;
  size_t byte_ = 0;
  int bit_ = 0;
};

struct RectRecord {
  int nbits = 0;
  int32_t xmin = 0, xmax = 0, ymin = 0, ymax = 0;
};
RectRecord ReadRect(BitReader& in);

struct MatrixRecord {
  bool hasScale = false;
  int32_t scaleX = 0x10000, scaleY = 0x10000;
  bool hasRotate = false;
  int32_t rotateSkew0 = 0, rotateSkew1 = 0;
  int32_t translateX = 0, translateY = 0;
};
MatrixRecord ReadMatrix(BitReader& in);

struct CxformRecord {
  bool hasAdd = false, hasMult = false;
  int nbits = 0;
  int32_t add[4] = {0, 0, 0, 0};
  int32_t mult[4] = {256, 256, 256, 256};
};
CxformRecord ReadCxform(BitReader& in);

struct RgbaRecord {
  uint8_t r = 0, g = 0, b = 0, a = 255;
  bool operator==(const RgbaRecord&) const = default;
};

struct Tag {
  int code = 0;
  Bytes body;
  bool longHeader = false;
  size_t offset = 0;  // of the tag header in the file

  bool Is(swf::TagCode known) const { return code == static_cast<int>(known); }
};

struct SwfFile {
  std::string signature;
  int version = 0;
  uint32_t fileLength = 0;
  size_t actualSize = 0;
  RectRecord frameSize;
  int frameRate = 0;  // integer part
  int frameRateFraction = 0;  // in 256ths
  int frameCount = 0;
  std::vector<Tag> tags;  // without the End tag
  bool endsWithEnd = false;
  size_t endOffset = 0;

  int ShowFrameCount() const;
  // The tags of frame i (between ShowFrames), without the ShowFrame.
  std::vector<Tag> Frame(int index) const;
};

// Throws std::runtime_error on a malformed file.
SwfFile ParseSwf(std::span<const uint8_t> bytes);
SwfFile ReadSwf(const std::string& path);

struct PlaceObject2 {
  uint8_t flags = 0;
  uint16_t depth = 0;
  uint16_t characterId = 0;
  std::optional<MatrixRecord> matrix;
  std::optional<CxformRecord> cxform;  // with alpha
  std::optional<uint16_t> ratio;
  std::optional<std::string> name;
  std::optional<uint16_t> clipDepth;
};
PlaceObject2 DecodePlaceObject2(const Tag& tag);

struct RemoveObject {
  uint16_t characterId = 0;
  uint16_t depth = 0;
};
RemoveObject DecodeRemoveObject(const Tag& tag);

struct GradientEntry {
  int ratio = 0;
  RgbaRecord color;
};

struct FillStyle {
  int type = 0;
  RgbaRecord color;
  MatrixRecord matrix;
  std::vector<GradientEntry> gradient;
  uint16_t bitmapId = 0;
};

struct LineStyle {
  uint16_t width = 0;
  RgbaRecord color;
};

struct ShapeRecord {
  enum Kind { kStyleChange, kStraight, kCurved, kEnd } kind = kEnd;
  // style change
  bool newStyles = false, lineStyleFlag = false, fill1Flag = false, fill0Flag = false, moveTo = false;
  int moveBits = 0;
  int32_t moveX = 0, moveY = 0;
  uint32_t fill0 = 0, fill1 = 0, line = 0;
  // edges
  int numBits = 0;
  bool general = false, vertical = false;
  int32_t dx = 0, dy = 0;                // straight
  int32_t cx = 0, cy = 0, ax = 0, ay = 0;  // curved
};

// Reads records up to and including the end record, with the given index widths.
std::vector<ShapeRecord> ReadShapeRecords(BitReader& in, int fillBits, int lineBits);

struct DefineShape3 {
  uint16_t id = 0;
  RectRecord bounds;
  std::vector<FillStyle> fills;
  std::vector<LineStyle> lines;
  int fillBits = 0, lineBits = 0;
  std::vector<ShapeRecord> records;
};
DefineShape3 DecodeDefineShape3(const Tag& tag);

struct DefineBitsJpeg2 {
  uint16_t id = 0;
  Bytes imageData;
};
DefineBitsJpeg2 DecodeDefineBitsJpeg2(const Tag& tag);

struct ActionRecordView {
  uint8_t code = 0;
  Bytes payload;
};
// Reads action records up to the ActionEndFlag.
std::vector<ActionRecordView> ReadActions(BitReader& in);
std::vector<ActionRecordView> DecodeDoAction(const Tag& tag);

struct ButtonRecordView {
  uint8_t states = 0;  // hit, down, over, up in the low four bits
  uint16_t characterId = 0;
  uint16_t depth = 0;
  MatrixRecord matrix;
  bool identityMatrixByte = false;
  CxformRecord cxform;
};

struct ButtonCondActionView {
  uint16_t size = 0;
  uint8_t condition1 = 0, condition2 = 0;
  std::vector<ActionRecordView> actions;
};

struct DefineButton2 {
  uint16_t id = 0;
  uint8_t flags = 0;
  uint16_t actionOffset = 0;
  std::vector<ButtonRecordView> records;
  std::vector<ButtonCondActionView> condActions;
};
DefineButton2 DecodeDefineButton2(const Tag& tag);

struct DefineFont {
  uint16_t id = 0;
  std::vector<uint16_t> offsets;
  std::vector<std::vector<ShapeRecord>> glyphs;
};
DefineFont DecodeDefineFont(const Tag& tag);

struct DefineFontInfo {
  uint16_t fontId = 0;
  std::string name;
  uint8_t flags = 0;
  std::vector<uint8_t> codes;       // a byte each, unless WideCodes (flag 0x01)
  std::vector<uint16_t> wideCodes;  // with WideCodes
};
DefineFontInfo DecodeDefineFontInfo(const Tag& tag);

// A text record as current readers take it: the style fields, then the glyphs,
// each record starting on a byte.
struct TextRecordView {
  uint8_t flags = 0;
  uint16_t fontId = 0;
  RgbaRecord color;
  uint16_t height = 0;
  int16_t xOffset = 0, yOffset = 0;
  std::vector<std::pair<uint32_t, int32_t>> glyphs;  // index, advance
};

struct DefineText2 {
  uint16_t id = 0;
  RectRecord bounds;
  MatrixRecord matrix;
  bool identityMatrix = false;
  int glyphBits = 0, advanceBits = 0;
  std::vector<TextRecordView> records;
};
DefineText2 DecodeDefineText2(const Tag& tag);

}  // namespace swfreader

namespace swfreader {

struct DefineSound {
  uint16_t id = 0;
  int format = 0, rate = 0, size = 0, type = 0;
  uint32_t sampleCount = 0;
  Bytes data;
};
DefineSound DecodeDefineSound(const Tag& tag);

struct SoundStreamHead {
  int playbackRate = 0, playbackSize = 0, playbackType = 0;
  int compression = 0, rate = 0, size = 0, type = 0;
  uint16_t sampleCount = 0;
};
SoundStreamHead DecodeSoundStreamHead(const Tag& tag);

struct StartSound {
  uint16_t soundId = 0;
  bool syncStop = false, syncNoMultiple = false;
  bool hasEnvelope = false, hasLoops = false, hasOutPoint = false, hasInPoint = false;
  uint32_t inPoint = 0, outPoint = 0;
  uint16_t loopCount = 0;
  std::vector<std::array<uint32_t, 3>> envelope;  // Pos44, LeftLevel, RightLevel
};
StartSound DecodeStartSound(const Tag& tag);

RgbaRecord DecodeSetBackgroundColor(const Tag& tag);

struct DefineEditText {
  uint16_t id = 0;
  RectRecord bounds;
  uint16_t flags = 0;  // HasText (0x8000) down to UseOutlines (0x0001)
  uint16_t fontId = 0, fontHeight = 0;
  std::optional<RgbaRecord> textColor;
  std::optional<uint16_t> maxLength;
  bool hasLayout = false;
  uint8_t align = 0;
  uint16_t leftMargin = 0, rightMargin = 0, indent = 0;
  int16_t leading = 0;
  std::string variableName;
  std::optional<std::string> initialText;
};
DefineEditText DecodeDefineEditText(const Tag& tag);

}  // namespace swfreader
