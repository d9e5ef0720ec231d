/*
 * Turns SWF bytes into the structs declared in the header: ParseSwf splits a byte span into the
 * fixed header and a list of raw tags, and each Decode function then reads one Tag's body with its
 * own BitReader. BitReader is the one cursor every reader uses. It keeps a byte index and a bit
 * index within that byte, reads bit fields most significant bit first and reads byte-sized
 * integers little-endian. Every byte-sized read first drops any partly read byte. The rectangle,
 * matrix, colour-transform and shape-record readers align when they finish, so the next byte field
 * starts on a boundary. Every failure is a std::runtime_error carrying a short reason.
 */
#include "tools/dump/SwfReader.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>

namespace swfreader {
namespace {

// Every check in this file goes through here, so callers see one exception type whatever failed.
void Require(bool condition, const std::string& what) {
  if (!condition) throw std::runtime_error(what);
}

}  // namespace

Bytes ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  Require(in.good(), std::string("cannot open the file: ") + std::strerror(errno));
  // In blocks: a byte at a time takes seconds for a large movie in a debug build.
  Bytes bytes;
  char block[1 << 16];
  while (in.read(block, sizeof block) || in.gcount() > 0) bytes.insert(bytes.end(), block, block + in.gcount());
  return bytes;
}

std::string Hex(std::span<const uint8_t> bytes) {
  std::string text;
  char digits[4];
  for (uint8_t b : bytes) {
    // Three characters plus the terminator fill the four-byte buffer exactly; for 0x0A it writes
    // "0A ".
    std::snprintf(digits, sizeof digits, "%02X ", b);
    text += digits;
  }
  // Drops the space after the last byte; an empty span gives an empty string.
  if (!text.empty()) text.pop_back();
  return text;
}

// Reads n bits from bit_ onward, crossing byte boundaries: with bit_ 6 in byte 0xC3 and n 4, it
// takes 1, 1 and then the top two bits of the next byte. When n is 0 it returns 0 without touching
// the data.
uint32_t BitReader::UB(int n) {
  uint32_t value = 0;
  for (int i = 0; i < n; ++i) {
    Require(byte_ < data_.size(), "read past the end");
    value = (value << 1) | ((data_[byte_] >> (7 - bit_)) & 1);
    if (++bit_ == 8) {
      bit_ = 0;
      ++byte_;
    }
  }
  return value;
}

int32_t BitReader::SB(int n) {
  if (n == 0) return 0;
  const uint32_t value = UB(n);
  // Sign-extends from bit n-1. For n 3 and bits 101, the value 5 has bit 2 set, so 5 | ~7 gives
  // -3. At n 32 the cast alone gives the sign.
  if (n < 32 && (value & (1u << (n - 1)))) return static_cast<int32_t>(value | ~((1u << n) - 1));
  return static_cast<int32_t>(value);
}

void BitReader::Align() {
  // Moves on only if bits of the current byte were used; on a boundary it does nothing, so
  // repeated calls change nothing.
  if (bit_ != 0) {
    bit_ = 0;
    ++byte_;
  }
}

uint32_t BitReader::UI8() {
  // Aligning first skips the leftover bits of a partly read byte, which is how bit-field records
  // hand over to byte fields.
  Align();
  return UB(8);
}

uint32_t BitReader::UI16() {
  // The low byte is read into a local first because the two reads in one expression would be
  // unsequenced; bytes 34 12 give 0x1234.
  const uint32_t low = UI8();
  return low | (UI8() << 8);
}

uint32_t BitReader::UI32() {
  const uint32_t low = UI16();
  return low | (UI16() << 16);
}

std::string BitReader::String() {
  std::string text;
  // Stops at the first zero byte, which is consumed but not stored; without one it throws at the
  // end of the data.
  for (uint32_t c = UI8(); c != 0; c = UI8()) text += static_cast<char>(c);
  return text;
}

Bytes BitReader::Take(size_t n) {
  Align();
  // Remaining() is taken after Align, so n is checked against whole bytes left.
  Require(n <= Remaining(), "take past the end");
  Bytes out(data_.begin() + byte_, data_.begin() + byte_ + n);
  byte_ += n;
  return out;
}

RectRecord ReadRect(BitReader& in) {
  RectRecord r;
  // The one 5-bit width applies to all four coordinates, so a width of 0 reads them all as 0.
  r.nbits = in.UB(5);
  r.xmin = in.SB(r.nbits);
  r.xmax = in.SB(r.nbits);
  r.ymin = in.SB(r.nbits);
  r.ymax = in.SB(r.nbits);
  in.Align();
  return r;
}

MatrixRecord ReadMatrix(BitReader& in) {
  MatrixRecord m;
  // Scale and rotate are optional and each carries its own 5-bit width; fields that are absent
  // keep the struct's defaults. The translate width is always present, even when it is 0.
  m.hasScale = in.UB(1);
  if (m.hasScale) {
    const int n = in.UB(5);
    m.scaleX = in.SB(n);
    m.scaleY = in.SB(n);
  }
  m.hasRotate = in.UB(1);
  if (m.hasRotate) {
    const int n = in.UB(5);
    m.rotateSkew0 = in.SB(n);
    m.rotateSkew1 = in.SB(n);
  }
  const int n = in.UB(5);
  m.translateX = in.SB(n);
  m.translateY = in.SB(n);
  in.Align();
  return m;
}

CxformRecord ReadCxform(BitReader& in) {
  CxformRecord c;
  // The add flag comes first in the bits, but the multiply terms are stored, and read, before the
  // add terms.
  c.hasAdd = in.UB(1);
  c.hasMult = in.UB(1);
  c.nbits = in.UB(4);
  if (c.hasMult) {
    for (int32_t& term : c.mult) term = in.SB(c.nbits);
  }
  if (c.hasAdd) {
    for (int32_t& term : c.add) term = in.SB(c.nbits);
  }
  in.Align();
  return c;
}

int SwfFile::ShowFrameCount() const {
  int count = 0;
  // A bool adds as 0 or 1, so this counts ShowFrame tags; the End tag is not in tags and is never
  // counted.
  for (const Tag& tag : tags) count += tag.Is(swf::TagCode::ShowFrame);
  return count;
}

// Frames count from 0: with tags A, ShowFrame, B, C, ShowFrame, frame 1 is B, C. Tags after the
// last ShowFrame belong to no frame, and an index at or past the ShowFrame count throws.
std::vector<Tag> SwfFile::Frame(int index) const {
  std::vector<Tag> frame;
  int current = 0;
  for (const Tag& tag : tags) {
    if (tag.Is(swf::TagCode::ShowFrame)) {
      if (current++ == index) return frame;
      continue;
    }
    if (current == index) frame.push_back(tag);
  }
  throw std::runtime_error("no such frame");
}

SwfFile ParseSwf(std::span<const uint8_t> bytes) {
  SwfFile file;
  file.actualSize = bytes.size();
  BitReader in(bytes);
  // The signature, version and length are read only after this check, so those eight reads cannot
  // throw.
  Require(bytes.size() >= 8, "too short for a header: a SWF file starts with 8 bytes of signature, version and length");
  file.signature = {static_cast<char>(in.UI8()), static_cast<char>(in.UI8()),
                    static_cast<char>(in.UI8())};
  file.version = in.UI8();
  file.fileLength = in.UI32();
  // The rectangle's size depends on its own width bits, so the rest of the header can run past the
  // end of a short file; any such failure is reworded here.
  try {
    file.frameSize = ReadRect(in);
    file.frameRateFraction = in.UI8();
    file.frameRate = in.UI8();
    file.frameCount = in.UI16();
  } catch (const std::runtime_error&) {
    throw std::runtime_error("the file ends inside the header");
  }
  // Reads tags until the data ends or an End tag appears; a file with no End tag still parses,
  // with endsWithEnd false.
  while (!in.AtEnd()) {
    const size_t offset = in.Position();
    Require(in.Remaining() >= 2, "the file ends inside a tag header at offset " + std::to_string(offset));
    const uint32_t header = in.UI16();
    Tag tag;
    tag.offset = offset;
    // The 16-bit header holds the code in its top 10 bits and the length in its low 6: 0x0040 is
    // code 1 with length 0. A length of 0x3F means a 32-bit length follows.
    tag.code = header >> 6;
    uint32_t length = header & 0x3F;
    if (length == 0x3F) {
      tag.longHeader = true;
      Require(in.Remaining() >= 4, "the file ends inside a tag header at offset " + std::to_string(offset));
      length = in.UI32();
    }
    if (length > in.Remaining()) {
      throw std::runtime_error("tag " + std::to_string(tag.code) + " at offset " + std::to_string(offset) +
                               " is " + std::to_string(length) + " bytes long, past the end of the file (" +
                               std::to_string(in.Remaining()) + " bytes left)");
    }
    tag.body = in.Take(length);
    // The End tag is not stored in tags; its offset is kept, and any byte after it is an error.
    if (tag.Is(swf::TagCode::End)) {
      file.endsWithEnd = in.AtEnd();
      file.endOffset = offset;
      Require(file.endsWithEnd, "bytes after the End tag at offset " + std::to_string(offset));
      break;
    }
    file.tags.push_back(std::move(tag));
  }
  return file;
}

SwfFile ReadSwf(const std::string& path) { return ParseSwf(ReadFileBytes(path)); }

PlaceObject2 DecodePlaceObject2(const Tag& tag) {
  // Each decoder checks the code first, so a wrong tag fails here instead of having its body
  // misread.
  Require(tag.code == 26, "not a PlaceObject2");
  BitReader in(tag.body);
  PlaceObject2 p;
  p.flags = in.UI8();
  p.depth = in.UI16();
  // Flag bits select the optional fields, which are read in this fixed order; absent ones stay
  // empty optionals, except characterId, which stays 0.
  if (p.flags & 0x02) p.characterId = in.UI16();
  if (p.flags & 0x04) p.matrix = ReadMatrix(in);
  if (p.flags & 0x08) p.cxform = ReadCxform(in);
  if (p.flags & 0x10) p.ratio = static_cast<uint16_t>(in.UI16());
  if (p.flags & 0x20) p.name = in.String();
  if (p.flags & 0x40) p.clipDepth = static_cast<uint16_t>(in.UI16());
  Require(!(p.flags & 0x80), "PlaceObject2 clip actions are not read");
  Require(in.AtEnd(), "PlaceObject2 has trailing bytes");
  return p;
}

RemoveObject DecodeRemoveObject(const Tag& tag) {
  Require(tag.code == 5, "not a RemoveObject");
  BitReader in(tag.body);
  RemoveObject r;
  r.characterId = in.UI16();
  r.depth = in.UI16();
  Require(in.AtEnd(), "RemoveObject has trailing bytes");
  return r;
}

namespace {

RgbaRecord ReadRgba(BitReader& in) {
  RgbaRecord c;
  c.r = in.UI8();
  c.g = in.UI8();
  c.b = in.UI8();
  c.a = in.UI8();
  return c;
}

uint32_t ReadStyleCount(BitReader& in) {
  uint32_t count = in.UI8();
  // A count byte of 0xFF is an escape, and the real count follows as a 16-bit value.
  if (count == 0xFF) count = in.UI16();
  return count;
}

FillStyle ReadFillStyle(BitReader& in) {
  FillStyle f;
  f.type = in.UI8();
  // A solid fill carries RGBA; 0x10 and 0x12 carry a matrix, then a count byte of ratio/colour
  // stops; 0x40 to 0x43 carry a bitmap id and a matrix. Any other type throws, since its length
  // cannot be known.
  if (f.type == 0x00) {
    f.color = ReadRgba(in);
  } else if (f.type == 0x10 || f.type == 0x12) {
    f.matrix = ReadMatrix(in);
    const uint32_t count = in.UI8();
    for (uint32_t i = 0; i < count; ++i) {
      GradientEntry e;
      e.ratio = in.UI8();
      e.color = ReadRgba(in);
      f.gradient.push_back(e);
    }
  } else if (f.type >= 0x40 && f.type <= 0x43) {
    f.bitmapId = in.UI16();
    f.matrix = ReadMatrix(in);
  } else {
    throw std::runtime_error("unknown fill style type");
  }
  return f;
}

}  // namespace

std::vector<ShapeRecord> ReadShapeRecords(BitReader& in, int fillBits, int lineBits) {
  std::vector<ShapeRecord> records;
  for (;;) {
    ShapeRecord r;
    // A first bit of 0 marks a style change or the end. A 1 marks an edge, whose next bit picks
    // straight (1) or curved (0).
    if (in.UB(1) == 0) {
      const uint32_t flags = in.UB(5);
      // Five zero flag bits form the end record; it is kept in the list, and the reader is aligned
      // past its padding.
      if (flags == 0) {
        r.kind = ShapeRecord::kEnd;
        records.push_back(r);
        in.Align();
        return records;
      }
      r.kind = ShapeRecord::kStyleChange;
      r.newStyles = flags & 0x10;
      r.lineStyleFlag = flags & 0x08;
      r.fill1Flag = flags & 0x04;
      r.fill0Flag = flags & 0x02;
      r.moveTo = flags & 0x01;
      // Rejected, because new style arrays would change the index widths for the records that
      // follow.
      Require(!r.newStyles, "new styles are not written by this library");
      if (r.moveTo) {
        r.moveBits = in.UB(5);
        r.moveX = in.SB(r.moveBits);
        r.moveY = in.SB(r.moveBits);
      }
      if (r.fill0Flag) r.fill0 = in.UB(fillBits);
      if (r.fill1Flag) r.fill1 = in.UB(fillBits);
      if (r.lineStyleFlag) r.line = in.UB(lineBits);
    } else if (in.UB(1) == 1) {
      r.kind = ShapeRecord::kStraight;
      // Widths are stored minus 2, so a field of 3 means 5-bit deltas.
      r.numBits = in.UB(4) + 2;
      r.general = in.UB(1);
      if (r.general) {
        r.dx = in.SB(r.numBits);
        r.dy = in.SB(r.numBits);
      } else {
        // Without the general flag only one axis moves, and the other delta stays 0.
        r.vertical = in.UB(1);
        (r.vertical ? r.dy : r.dx) = in.SB(r.numBits);
      }
    } else {
      r.kind = ShapeRecord::kCurved;
      r.numBits = in.UB(4) + 2;
      r.cx = in.SB(r.numBits);
      r.cy = in.SB(r.numBits);
      r.ax = in.SB(r.numBits);
      r.ay = in.SB(r.numBits);
    }
    records.push_back(r);
  }
}

DefineShape3 DecodeDefineShape3(const Tag& tag) {
  Require(tag.code == 32, "not a DefineShape3");
  BitReader in(tag.body);
  DefineShape3 s;
  s.id = in.UI16();
  s.bounds = ReadRect(in);
  const uint32_t fills = ReadStyleCount(in);
  for (uint32_t i = 0; i < fills; ++i) s.fills.push_back(ReadFillStyle(in));
  const uint32_t lines = ReadStyleCount(in);
  for (uint32_t i = 0; i < lines; ++i) {
    LineStyle l;
    l.width = in.UI16();
    l.color = ReadRgba(in);
    s.lines.push_back(l);
  }
  // The two 4-bit widths share one byte and set how wide each style index in the records is.
  s.fillBits = in.UB(4);
  s.lineBits = in.UB(4);
  s.records = ReadShapeRecords(in, s.fillBits, s.lineBits);
  Require(in.AtEnd(), "DefineShape3 has trailing bytes");
  return s;
}

DefineBitsJpeg2 DecodeDefineBitsJpeg2(const Tag& tag) {
  Require(tag.code == 21, "not a DefineBitsJPEG2");
  BitReader in(tag.body);
  DefineBitsJpeg2 j;
  j.id = in.UI16();
  j.imageData = in.Take(in.Remaining());
  return j;
}

std::vector<ActionRecordView> ReadActions(BitReader& in) {
  std::vector<ActionRecordView> actions;
  // Action code 0 ends the list. Codes of 0x80 and up carry a 16-bit length and that many payload
  // bytes; lower codes carry none.
  for (uint32_t code = in.UI8(); code != 0; code = in.UI8()) {
    ActionRecordView a;
    a.code = static_cast<uint8_t>(code);
    if (code >= 0x80) a.payload = in.Take(in.UI16());
    actions.push_back(std::move(a));
  }
  return actions;
}

std::vector<ActionRecordView> DecodeDoAction(const Tag& tag) {
  Require(tag.code == 12, "not a DoAction");
  BitReader in(tag.body);
  auto actions = ReadActions(in);
  Require(in.AtEnd(), "DoAction has trailing bytes");
  return actions;
}

DefineButton2 DecodeDefineButton2(const Tag& tag) {
  Require(tag.code == 34, "not a DefineButton2");
  BitReader in(tag.body);
  DefineButton2 b;
  b.id = in.UI16();
  b.flags = in.UI8();
  // ActionOffset counts from its own field, so its position is kept; after the id and flags, that
  // is byte 3.
  const size_t offsetField = in.Position();
  b.actionOffset = in.UI16();
  for (uint32_t flags = in.UI8(); flags != 0; flags = in.UI8()) {
    ButtonRecordView r;
    r.states = flags & 0x0F;
    r.characterId = in.UI16();
    r.depth = in.UI16();
    // A copy of the reader checks the matrix's first byte without consuming it; 0 there means no
    // scale, no rotate and a translate width of 0.
    BitReader peek = in;
    r.identityMatrixByte = peek.UI8() == 0;
    r.matrix = ReadMatrix(in);
    r.cxform = ReadCxform(in);
    b.records.push_back(r);
  }
  if (b.actionOffset != 0) {
    Require(in.Position() == offsetField + b.actionOffset, "ActionOffset does not point at the actions");
    for (;;) {
      ButtonCondActionView c;
      const size_t start = in.Position();
      c.size = in.UI16();
      c.condition1 = in.UI8();
      c.condition2 = in.UI8();
      c.actions = ReadActions(in);
      // Each size counts from the start of its own record. Size 0 marks the last record, which
      // goes unchecked and is stored before the loop ends.
      if (c.size != 0) Require(in.Position() == start + c.size, "CondActionSize is wrong");
      b.condActions.push_back(std::move(c));
      if (b.condActions.back().size == 0) break;
    }
  }
  Require(in.AtEnd(), "DefineButton2 has trailing bytes");
  return b;
}

DefineFont DecodeDefineFont(const Tag& tag) {
  Require(tag.code == 10, "not a DefineFont");
  BitReader in(tag.body);
  DefineFont f;
  f.id = in.UI16();
  // A body holding only the id has no offset table and no glyphs.
  if (in.AtEnd()) return f;  // no glyph
  const size_t tableStart = in.Position();
  // The first offset is also the table's size in bytes, so it gives the glyph count: 6 means three
  // 16-bit entries. A first offset of 0 reads no glyphs.
  const uint32_t first = in.UI16();
  f.offsets.push_back(static_cast<uint16_t>(first));
  for (uint32_t i = 1; i < first / 2; ++i) f.offsets.push_back(static_cast<uint16_t>(in.UI16()));
  for (size_t i = 0; i < f.offsets.size() && first != 0; ++i) {
    // Offsets count from the table start, and each glyph must begin exactly at its own offset.
    Require(in.Position() == tableStart + f.offsets[i], "glyph offset does not match");
    const int fillBits = in.UB(4);
    const int lineBits = in.UB(4);
    f.glyphs.push_back(ReadShapeRecords(in, fillBits, lineBits));
  }
  Require(in.AtEnd(), "DefineFont has trailing bytes");
  return f;
}

DefineFontInfo DecodeDefineFontInfo(const Tag& tag) {
  Require(tag.code == 13, "not a DefineFontInfo");
  BitReader in(tag.body);
  DefineFontInfo i;
  i.fontId = in.UI16();
  // The name is prefixed with a one-byte length rather than 0-terminated, and is copied byte for
  // byte.
  const uint32_t length = in.UI8();
  const Bytes name = in.Take(length);
  i.name.assign(name.begin(), name.end());
  i.flags = in.UI8();
  // Flag 0x01 selects 16-bit codes; either way the codes run to the end of the body.
  if (i.flags & 0x01) {
    while (!in.AtEnd()) i.wideCodes.push_back(in.UI16());
  } else {
    while (!in.AtEnd()) i.codes.push_back(in.UI8());
  }
  return i;
}

DefineText2 DecodeDefineText2(const Tag& tag) {
  Require(tag.code == 33, "not a DefineText2");
  BitReader in(tag.body);
  DefineText2 t;
  t.id = in.UI16();
  t.bounds = ReadRect(in);
  BitReader peek = in;
  t.identityMatrix = peek.UI8() == 0;
  t.matrix = ReadMatrix(in);
  t.glyphBits = in.UI8();
  t.advanceBits = in.UI8();
  for (uint32_t flags = in.UI8(); flags != 0; flags = in.UI8()) {
    // A 0 byte ends the list, and any other record must have its top bit set.
    Require(flags & 0x80, "text record type is not 1");
    TextRecordView r;
    r.flags = static_cast<uint8_t>(flags);
    // Fields follow in file order: font id, colour, x, y, height. Flag 0x08 gates both the font id
    // and the height.
    if (flags & 0x08) r.fontId = in.UI16();
    if (flags & 0x04) r.color = ReadRgba(in);
    if (flags & 0x01) r.xOffset = static_cast<int16_t>(in.UI16());
    if (flags & 0x02) r.yOffset = static_cast<int16_t>(in.UI16());
    if (flags & 0x08) r.height = in.UI16();
    const uint32_t count = in.UI8();
    for (uint32_t g = 0; g < count; ++g) {
      // The index goes into a local so that it is read before the advance.
      const uint32_t index = in.UB(t.glyphBits);
      r.glyphs.emplace_back(index, in.SB(t.advanceBits));
    }
    // Each record's glyph bits are padded to a byte before the next flags byte.
    in.Align();
    t.records.push_back(std::move(r));
  }
  Require(in.AtEnd(), "DefineText2 has trailing bytes");
  return t;
}

}  // namespace swfreader

namespace swfreader {

DefineSound DecodeDefineSound(const Tag& tag) {
  if (tag.code != 14) throw std::runtime_error("not a DefineSound");
  BitReader in(tag.body);
  DefineSound s;
  s.id = in.UI16();
  // Format, rate, size and type share one byte, high bits first; everything after the sample count
  // is sound data.
  s.format = in.UB(4);
  s.rate = in.UB(2);
  s.size = in.UB(1);
  s.type = in.UB(1);
  s.sampleCount = in.UI32();
  s.data = in.Take(in.Remaining());
  return s;
}

}  // namespace swfreader

namespace swfreader {

SoundStreamHead DecodeSoundStreamHead(const Tag& tag) {
  Require(tag.code == 18, "not a SoundStreamHead");
  BitReader in(tag.body);
  SoundStreamHead h;
  // Each of the two bytes packs rate, size and type into its low four bits; the high nibble is
  // reserved in the first byte and holds the compression in the second.
  in.UB(4);  // reserved
  h.playbackRate = in.UB(2);
  h.playbackSize = in.UB(1);
  h.playbackType = in.UB(1);
  h.compression = in.UB(4);
  h.rate = in.UB(2);
  h.size = in.UB(1);
  h.type = in.UB(1);
  h.sampleCount = static_cast<uint16_t>(in.UI16());
  Require(in.AtEnd(), "SoundStreamHead has trailing bytes");
  return h;
}

StartSound DecodeStartSound(const Tag& tag) {
  Require(tag.code == 15, "not a StartSound");
  BitReader in(tag.body);
  StartSound s;
  s.soundId = static_cast<uint16_t>(in.UI16());
  // Two reserved bits and then six flags fill the byte after the id; the optional fields follow as
  // in-point, out-point, loops, envelope.
  in.UB(2);  // reserved
  s.syncStop = in.UB(1);
  s.syncNoMultiple = in.UB(1);
  s.hasEnvelope = in.UB(1);
  s.hasLoops = in.UB(1);
  s.hasOutPoint = in.UB(1);
  s.hasInPoint = in.UB(1);
  if (s.hasInPoint) s.inPoint = in.UI32();
  if (s.hasOutPoint) s.outPoint = in.UI32();
  if (s.hasLoops) s.loopCount = static_cast<uint16_t>(in.UI16());
  if (s.hasEnvelope) {
    const uint32_t points = in.UI8();
    for (uint32_t i = 0; i < points; ++i) {
      // Position and left level go into locals so that the three reads keep file order.
      const uint32_t pos = in.UI32();
      const uint32_t left = in.UI16();
      s.envelope.push_back({pos, left, in.UI16()});
    }
  }
  Require(in.AtEnd(), "StartSound has trailing bytes");
  return s;
}

RgbaRecord DecodeSetBackgroundColor(const Tag& tag) {
  Require(tag.code == 9, "not a SetBackgroundColor");
  BitReader in(tag.body);
  RgbaRecord c;
  // Only three bytes are read, so a keeps its default of 255.
  c.r = in.UI8();
  c.g = in.UI8();
  c.b = in.UI8();
  Require(in.AtEnd(), "SetBackgroundColor has trailing bytes");
  return c;
}

DefineEditText DecodeDefineEditText(const Tag& tag) {
  Require(tag.code == 37, "not a DefineEditText");
  BitReader in(tag.body);
  DefineEditText e;
  e.id = static_cast<uint16_t>(in.UI16());
  e.bounds = ReadRect(in);
  // Read as a bit field rather than UI16, so the first byte in the file holds the high flags,
  // starting with 0x8000.
  e.flags = static_cast<uint16_t>(in.UB(16));
  // Optional blocks come in file order font, colour, max length, layout, which is not the numeric
  // order of their flag bits.
  if (e.flags & 0x0100) {
    e.fontId = static_cast<uint16_t>(in.UI16());
    e.fontHeight = static_cast<uint16_t>(in.UI16());
  }
  if (e.flags & 0x0400) e.textColor = ReadRgba(in);
  if (e.flags & 0x0200) e.maxLength = static_cast<uint16_t>(in.UI16());
  e.hasLayout = e.flags & 0x0020;
  if (e.hasLayout) {
    e.align = static_cast<uint8_t>(in.UI8());
    e.leftMargin = static_cast<uint16_t>(in.UI16());
    e.rightMargin = static_cast<uint16_t>(in.UI16());
    e.indent = static_cast<uint16_t>(in.UI16());
    e.leading = static_cast<int16_t>(in.UI16());
  }
  // The variable name is always present; the initial text is present only with flag 0x8000.
  e.variableName = in.String();
  if (e.flags & 0x8000) e.initialText = in.String();
  Require(in.AtEnd(), "DefineEditText has trailing bytes");
  return e;
}

}  // namespace swfreader
