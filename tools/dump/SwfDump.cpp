/*
 * Reads an uncompressed SWF movie from a byte span and writes a readable dump of its header and
 * each tag to a stream. DumpSwf checks the signature and the declared length, has ParseSwf split
 * the file into tags, prints one header line per tag, then passes the tag to PrintTagFields.
 * PrintTagFields picks a Decode function and a Print helper by tag code. The Print helpers share
 * small formatters (Format, Rect, Matrix, Cxform, Quoted, Rgba) for the records the tags have in
 * common. Any fault is a std::runtime_error; a fault inside a tag is thrown again with the tag's
 * name and offset, and output already written stays in the stream.
 */
#include "tools/dump/SwfDump.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

#include "tools/dump/SwfReader.h"

namespace swfreader {

// Tag names follow the published SWF file format documentation.
const char* TagName(int code) {
  // Codes missing from the switch, such as 3, give nullptr; DumpSwf prints those as unknown tags.
  switch (code) {
    case 0: return "End";
    case 1: return "ShowFrame";
    case 2: return "DefineShape";
    case 4: return "PlaceObject";
    case 5: return "RemoveObject";
    case 6: return "DefineBits";
    case 7: return "DefineButton";
    case 8: return "JPEGTables";
    case 9: return "SetBackgroundColor";
    case 10: return "DefineFont";
    case 11: return "DefineText";
    case 12: return "DoAction";
    case 13: return "DefineFontInfo";
    case 14: return "DefineSound";
    case 15: return "StartSound";
    case 17: return "DefineButtonSound";
    case 18: return "SoundStreamHead";
    case 19: return "SoundStreamBlock";
    case 20: return "DefineBitsLossless";
    case 21: return "DefineBitsJPEG2";
    case 22: return "DefineShape2";
    case 23: return "DefineButtonCxform";
    case 24: return "Protect";
    case 26: return "PlaceObject2";
    case 28: return "RemoveObject2";
    case 32: return "DefineShape3";
    case 33: return "DefineText2";
    case 34: return "DefineButton2";
    case 35: return "DefineBitsJPEG3";
    case 36: return "DefineBitsLossless2";
    case 37: return "DefineEditText";
    case 39: return "DefineSprite";
    case 43: return "FrameLabel";
    case 45: return "SoundStreamHead2";
    case 46: return "DefineMorphShape";
    case 48: return "DefineFont2";
    default: return nullptr;
  }
}

namespace {

using swf::TagCode;

// Field names follow the published SWF file format documentation.

const char* ActionName(int code) {
  // Unlisted codes give nullptr; PrintActions then prints the code in hex.
  switch (code) {
    case 0x04: return "ActionNextFrame";
    case 0x05: return "ActionPrevFrame";
    case 0x06: return "ActionPlay";
    case 0x07: return "ActionStop";
    case 0x08: return "ActionToggleQuality";
    case 0x09: return "ActionStopSounds";
    case 0x0A: return "ActionAdd";
    case 0x0B: return "ActionSubtract";
    case 0x0C: return "ActionMultiply";
    case 0x0D: return "ActionDivide";
    case 0x0E: return "ActionEquals";
    case 0x0F: return "ActionLess";
    case 0x10: return "ActionAnd";
    case 0x11: return "ActionOr";
    case 0x12: return "ActionNot";
    case 0x13: return "ActionStringEquals";
    case 0x14: return "ActionStringLength";
    case 0x15: return "ActionStringExtract";
    case 0x17: return "ActionPop";
    case 0x18: return "ActionToInteger";
    case 0x1C: return "ActionGetVariable";
    case 0x1D: return "ActionSetVariable";
    case 0x20: return "ActionSetTarget2";
    case 0x21: return "ActionStringAdd";
    case 0x22: return "ActionGetProperty";
    case 0x23: return "ActionSetProperty";
    case 0x24: return "ActionCloneSprite";
    case 0x25: return "ActionRemoveSprite";
    case 0x26: return "ActionTrace";
    case 0x27: return "ActionStartDrag";
    case 0x28: return "ActionEndDrag";
    case 0x29: return "ActionStringLess";
    case 0x30: return "ActionRandomNumber";
    case 0x34: return "ActionGetTime";
    case 0x3D: return "ActionCallFunction";
    case 0x3E: return "ActionReturn";
    case 0x47: return "ActionAdd2";
    case 0x52: return "ActionCallMethod";
    case 0x81: return "ActionGotoFrame";
    case 0x83: return "ActionGetURL";
    case 0x87: return "ActionStoreRegister";
    case 0x88: return "ActionConstantPool";
    case 0x8A: return "ActionWaitForFrame";
    case 0x8B: return "ActionSetTarget";
    case 0x8C: return "ActionGotoLabel";
    case 0x8D: return "ActionWaitForFrame2";
    case 0x96: return "ActionPush";
    case 0x99: return "ActionJump";
    case 0x9A: return "ActionGetURL2";
    case 0x9B: return "ActionDefineFunction";
    case 0x9D: return "ActionIf";
    case 0x9E: return "ActionCall";
    case 0x9F: return "ActionGotoFrame2";
    default: return nullptr;
  }
}

// Output is cut to 255 characters by snprintf; the buffer size bounds every formatted piece.
std::string Format(const char* format, auto... values) {
  char text[256];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

std::string Rect(const RectRecord& r) {
  // Nbits is printed as stored next to the four bounds, which are in twips.
  return Format("RECT Nbits %d: Xmin %d, Xmax %d, Ymin %d, Ymax %d", r.nbits, r.xmin, r.xmax, r.ymin, r.ymax);
}

// Same record as Rgba, but the alpha byte is left out for tags that carry plain RGB.
std::string Rgb(const RgbaRecord& c) { return Format("RGB #%02X%02X%02X", c.r, c.g, c.b); }
std::string Rgba(const RgbaRecord& c) { return Format("RGBA #%02X%02X%02X%02X", c.r, c.g, c.b, c.a); }

// Scales are 16.16 fixed point, translations twips.
std::string Matrix(const MatrixRecord& m) {
  // Scale and rotation appear only when their flags are set; for example scaleX 98304 prints
  // 1.50000, while translations are printed unscaled.
  std::string text = "MATRIX";
  if (m.hasScale) text += Format(" ScaleX %.5f, ScaleY %.5f,", m.scaleX / 65536.0, m.scaleY / 65536.0);
  if (m.hasRotate) {
    text += Format(" RotateSkew0 %.5f, RotateSkew1 %.5f,", m.rotateSkew0 / 65536.0, m.rotateSkew1 / 65536.0);
  }
  return text + Format(" TranslateX %d, TranslateY %d", m.translateX, m.translateY);
}

std::string Cxform(const CxformRecord& c) {
  std::string text = "CXFORMWITHALPHA";
  if (c.hasMult) text += Format(" Mult R %d G %d B %d A %d", c.mult[0], c.mult[1], c.mult[2], c.mult[3]);
  if (c.hasAdd) text += Format(" Add R %d G %d B %d A %d", c.add[0], c.add[1], c.add[2], c.add[3]);
  // A transform with neither part set is labelled so the line is not left empty.
  if (!c.hasMult && !c.hasAdd) text += " (identity)";
  return text;
}

// Escapes quotes and backslashes with a backslash and control bytes as \xNN; a tab becomes \x09.
// Bytes from 0x80 up pass through unchanged.
std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (unsigned char c : text) {
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += static_cast<char>(c);
    } else if (c < 0x20 || c == 0x7F) {
      quoted += Format("\\x%02X", c);
    } else {
      quoted += static_cast<char>(c);
    }
  }
  return quoted + "\"";
}

// Prints one line per record, each prefixed by indent; fill and line style indexes are printed as
// stored.
void PrintShapeRecords(const std::vector<ShapeRecord>& records, const std::string& indent, std::ostream& out) {
  for (const ShapeRecord& r : records) {
    out << indent;
    switch (r.kind) {
      case ShapeRecord::kStyleChange:
        out << "StyleChange";
        if (r.moveTo) out << Format(" MoveTo (%d, %d)", r.moveX, r.moveY);
        if (r.fill0Flag) out << " FillStyle0 " << r.fill0;
        if (r.fill1Flag) out << " FillStyle1 " << r.fill1;
        if (r.lineStyleFlag) out << " LineStyle " << r.line;
        break;
      case ShapeRecord::kStraight:
        out << Format("StraightEdge (%d, %d)", r.dx, r.dy);
        break;
      case ShapeRecord::kCurved:
        out << Format("CurvedEdge control (%d, %d) anchor (%d, %d)", r.cx, r.cy, r.ax, r.ay);
        break;
      case ShapeRecord::kEnd:
        out << "EndShape";
        break;
    }
    out << '\n';
  }
}

// Reads a type byte, then a value, until the payload is used up. An unknown type throws, and
// DumpSwf adds the tag name and offset to the message.
std::string PushValues(const Bytes& payload) {
  BitReader in(payload);
  std::string text;
  while (!in.AtEnd()) {
    const uint32_t type = in.UI8();
    switch (type) {
      case 0: text += " string " + Quoted(in.String()); break;
      case 1: {
        const uint32_t bits = in.UI32();
        float value;
        static_assert(sizeof value == sizeof bits);
        // memcpy reinterprets the 32 bits as a float without breaking aliasing rules; bits
        // 0x3F800000 print as 1.
        std::memcpy(&value, &bits, sizeof value);
        text += Format(" float %g", value);
        break;
      }
      case 2: text += " null"; break;
      case 3: text += " undefined"; break;
      case 4: text += Format(" register %u", in.UI8()); break;
      case 5: text += in.UI8() ? " true" : " false"; break;
      case 6: {
        // Two 32-bit halves, the high one first.
        const uint64_t high = in.UI32();
        // high is 64-bit before the shift, since shifting a 32-bit value by 32 is undefined.
        // Halves 0x3FF00000 and 0 give 1.
        const uint64_t bits = (high << 32) | in.UI32();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        text += Format(" double %g", value);
        break;
      }
      // The cast makes the value signed, so 0xFFFFFFFF prints as -1.
      case 7: text += Format(" integer %d", static_cast<int32_t>(in.UI32())); break;
      case 8: text += Format(" constant %u", in.UI8()); break;
      // Type 8 indexes the constant pool with one byte and type 9 with two; both print the same
      // way.
      case 9: text += Format(" constant %u", in.UI16()); break;
      default: throw std::runtime_error("ActionPush has an unknown value type " + std::to_string(type));
    }
  }
  return text;
}

// Decodes the payloads of the actions listed below. Any other action with a payload prints it in
// hex, and an action without one adds nothing.
std::string ActionFields(const ActionRecordView& a) {
  BitReader in(a.payload);
  std::string text;
  switch (a.code) {
    case 0x81: text = " Frame " + std::to_string(in.UI16()); break;
    case 0x83: {
      text = " UrlString " + Quoted(in.String());
      text += " TargetString " + Quoted(in.String());
      break;
    }
    case 0x8B:
    case 0x8C: text = " " + Quoted(in.String()); break;
    case 0x8A: {
      text = " Frame " + std::to_string(in.UI16());
      text += " SkipCount " + std::to_string(in.UI8());
      break;
    }
    // Returned directly because PushValues reads the whole payload itself and needs no
    // trailing-byte check.
    case 0x96: return PushValues(a.payload);
    case 0x99:
    // The offset is signed: 0xFFFE prints as -2, a jump backwards.
    case 0x9D: text = " BranchOffset " + std::to_string(static_cast<int16_t>(in.UI16())); break;
    default: return a.payload.empty() ? "" : " payload " + Hex(a.payload);
  }
  // Reached only for codes handled in the switch above, all of which have names. Bytes left over
  // after the known fields throw.
  if (!in.AtEnd()) throw std::runtime_error(std::string(ActionName(a.code)) + " has trailing bytes");
  return text;
}

// ActionEndFlag is printed after the list every time, even when the list is empty.
void PrintActions(const std::vector<ActionRecordView>& actions, const std::string& indent, std::ostream& out) {
  for (const ActionRecordView& a : actions) {
    const char* name = ActionName(a.code);
    out << indent << (name ? name : Format("Action 0x%02X", a.code)) << ActionFields(a) << '\n';
  }
  out << indent << "ActionEndFlag\n";
}

// Types 0x00, 0x10 and 0x12 are handled by name. Anything else indexes the bitmap names with type
// - 0x40, so 0x40 to 0x43 map in order, and 0x41 is a clipped bitmap.
void PrintFillStyle(const FillStyle& f, std::ostream& out) {
  switch (f.type) {
    case 0x00: out << "solid " << Rgba(f.color) << '\n'; return;
    case 0x10:
    case 0x12:
      out << (f.type == 0x10 ? "linear gradient " : "radial gradient ") << Matrix(f.matrix) << '\n';
      // The eight spaces place the gradient entries under the "    N: " prefix written by
      // PrintDefineShape3.
      for (const GradientEntry& e : f.gradient) out << "        Ratio " << e.ratio << ' ' << Rgba(e.color) << '\n';
      return;
    default:
      static const char* const kBitmaps[] = {"repeating bitmap", "clipped bitmap", "non-smoothed repeating bitmap",
                                             "non-smoothed clipped bitmap"};
      out << kBitmaps[f.type - 0x40] << " BitmapId " << f.bitmapId << ' ' << Matrix(f.matrix) << '\n';
  }
}

void PrintDefineShape3(const Tag& tag, std::ostream& out) {
  const DefineShape3 s = DecodeDefineShape3(tag);
  out << "  ShapeId " << s.id << "\n  ShapeBounds " << Rect(s.bounds) << '\n';
  out << "  FillStyles " << s.fills.size() << '\n';
  for (size_t i = 0; i < s.fills.size(); ++i) {
    // Styles are numbered from 1, the way the SWF format counts style indexes, so these numbers
    // line up with the indexes in the shape records.
    out << "    " << i + 1 << ": ";
    PrintFillStyle(s.fills[i], out);
  }
  out << "  LineStyles " << s.lines.size() << '\n';
  for (size_t i = 0; i < s.lines.size(); ++i) {
    out << "    " << i + 1 << ": Width " << s.lines[i].width << ' ' << Rgba(s.lines[i].color) << '\n';
  }
  // The bit counts are printed as decoded, before the records that depend on them.
  out << "  NumFillBits " << s.fillBits << ", NumLineBits " << s.lineBits << '\n';
  out << "  ShapeRecords\n";
  PrintShapeRecords(s.records, "    ", out);
}

void PrintPlaceObject2(const Tag& tag, std::ostream& out) {
  const PlaceObject2 p = DecodePlaceObject2(tag);
  // Flag bit 0x01 marks a move of the object already at this depth, and 0x02 marks that a
  // character id is present.
  out << "  Depth " << p.depth;
  if (p.flags & 0x01) out << ", Move";
  if (p.flags & 0x02) out << ", CharacterId " << p.characterId;
  out << '\n';
  // Each optional field prints only when the decoder filled it.
  if (p.matrix) out << "  Matrix " << Matrix(*p.matrix) << '\n';
  if (p.cxform) out << "  ColorTransform " << Cxform(*p.cxform) << '\n';
  if (p.ratio) out << "  Ratio " << *p.ratio << '\n';
  if (p.name) out << "  Name " << Quoted(*p.name) << '\n';
  if (p.clipDepth) out << "  ClipDepth " << *p.clipDepth << '\n';
}

void PrintDefineFont(const Tag& tag, std::ostream& out) {
  const DefineFont f = DecodeDefineFont(tag);
  out << "  FontId " << f.id << ", glyphs " << f.glyphs.size() << '\n';
  for (size_t i = 0; i < f.glyphs.size(); ++i) {
    // offsets is indexed with the glyph index, so the decoder must return one offset for each
    // glyph.
    out << "    glyph " << i << " at OffsetTable " << f.offsets[i] << '\n';
    PrintShapeRecords(f.glyphs[i], "      ", out);
  }
}

void PrintDefineFontInfo(const Tag& tag, std::ostream& out) {
  const DefineFontInfo i = DecodeDefineFontInfo(tag);
  // Each set flag bit is named after the hex value; several may appear together.
  out << "  FontId " << i.fontId << ", FontName " << Quoted(i.name) << Format(", flags 0x%02X", i.flags);
  if (i.flags & 0x20) out << " Unicode";
  if (i.flags & 0x10) out << " ShiftJIS";
  if (i.flags & 0x08) out << " ANSI";
  if (i.flags & 0x04) out << " Italic";
  if (i.flags & 0x02) out << " Bold";
  if (i.flags & 0x01) out << " WideCodes";
  out << "\n  CodeTable";
  // A font has byte codes or wide codes, and both loops print whichever list was filled.
  for (uint8_t code : i.codes) out << Format(" %02X", code);
  for (uint16_t code : i.wideCodes) out << Format(" %04X", code);
  out << '\n';
}

void PrintDefineText2(const Tag& tag, std::ostream& out) {
  const DefineText2 t = DecodeDefineText2(tag);
  out << "  CharacterId " << t.id << "\n  TextBounds " << Rect(t.bounds) << "\n  TextMatrix " << Matrix(t.matrix)
      << "\n  GlyphBits " << t.glyphBits << ", AdvanceBits " << t.advanceBits << '\n';
  for (const TextRecordView& r : t.records) {
    out << "  TextRecord";
    // Bit 0x08 carries the font and height, 0x04 the colour, 0x01 and 0x02 the offsets; only the
    // fields present are printed.
    if (r.flags & 0x08) out << " FontId " << r.fontId << " TextHeight " << r.height;
    if (r.flags & 0x04) out << ' ' << Rgba(r.color);
    if (r.flags & 0x01) out << " XOffset " << r.xOffset;
    if (r.flags & 0x02) out << " YOffset " << r.yOffset;
    out << "\n    GlyphEntries";
    // Each entry prints as glyph index / advance.
    for (const auto& [index, advance] : r.glyphs) out << ' ' << index << '/' << advance;
    out << '\n';
  }
}

void PrintDefineButton2(const Tag& tag, std::ostream& out) {
  const DefineButton2 b = DecodeDefineButton2(tag);
  // Bit 0 of the flags marks TrackAsMenu.
  out << "  ButtonId " << b.id << ((b.flags & 1) ? ", TrackAsMenu" : "") << ", ActionOffset " << b.actionOffset << '\n';
  for (const ButtonRecordView& r : b.records) {
    out << "  ButtonRecord states";
    if (r.states & 0x08) out << " hit";
    if (r.states & 0x04) out << " down";
    if (r.states & 0x02) out << " over";
    if (r.states & 0x01) out << " up";
    out << ", CharacterId " << r.characterId << ", PlaceDepth " << r.depth << "\n    PlaceMatrix "
        << Matrix(r.matrix) << "\n    ColorTransform " << Cxform(r.cxform) << '\n';
  }
  // Entry i names bit 0x8000 >> i of the combined condition word; the last entry is bit 0x0001.
  static const char* const kConditions[] = {
      "IdleToOverDown", "OutDownToIdle", "OutDownToOverDown", "OverDownToOutDown", "OverDownToOverUp",
      "OverUpToOverDown", "OverUpToIdle", "IdleToOverUp", "OverDownToIdle"};
  for (const ButtonCondActionView& c : b.condActions) {
    out << "  ButtonCondAction CondActionSize " << c.size << ", conditions";
    // IdleToOverDown is the high bit of the first byte; the second byte holds the key
    // code above OverDownToIdle.
    const uint32_t bits = (c.condition1 << 8) | c.condition2;
    for (int i = 0; i < 8; ++i) {
      if (bits & (0x8000u >> i)) out << ' ' << kConditions[i];
    }
    if (bits & 0x0001) out << ' ' << kConditions[8];
    // The key code is bits 1 to 7; condition2 0x0E gives (0x0E >> 1) & 0x7F = 7.
    if (bits & 0x00FE) out << " CondKeyPress " << ((bits >> 1) & 0x7F);
    out << '\n';
    PrintActions(c.actions, "    ", out);
  }
}

const char* SoundFormatName(int format) {
  // Format numbers not listed print as unknown.
  switch (format) {
    case 0: return "uncompressed, native-endian";
    case 1: return "ADPCM";
    case 2: return "MP3";
    case 3: return "uncompressed, little-endian";
    case 6: return "Nellymoser";
    default: return "unknown";
  }
}

std::string SoundFormat(int rate, int size, int type) {
  // rate indexes kRates directly, so it must be 0 to 3.
  static const char* const kRates[] = {"5.5 kHz", "11 kHz", "22 kHz", "44 kHz"};
  return Format("%s, %s, %s", kRates[rate], size ? "16-bit" : "8-bit", type ? "stereo" : "mono");
}

void PrintDefineSound(const Tag& tag, std::ostream& out) {
  const DefineSound s = DecodeDefineSound(tag);
  // Only the sound data's length is printed, not its bytes.
  out << "  SoundId " << s.id << ", SoundFormat " << s.format << " (" << SoundFormatName(s.format) << "), "
      << SoundFormat(s.rate, s.size, s.type) << "\n  SoundSampleCount " << s.sampleCount << ", SoundData "
      << s.data.size() << " bytes\n";
}

void PrintSoundStreamHead(const Tag& tag, std::ostream& out) {
  const SoundStreamHead h = DecodeSoundStreamHead(tag);
  out << "  Playback " << SoundFormat(h.playbackRate, h.playbackSize, h.playbackType) << "\n  StreamSoundCompression "
      << h.compression << " (" << SoundFormatName(h.compression) << "), " << SoundFormat(h.rate, h.size, h.type)
      << "\n  StreamSoundSampleCount " << h.sampleCount << '\n';
}

void PrintStartSound(const Tag& tag, std::ostream& out) {
  const StartSound s = DecodeStartSound(tag);
  out << "  SoundId " << s.soundId << "\n  SoundInfo";
  if (s.syncStop) out << " SyncStop";
  if (s.syncNoMultiple) out << " SyncNoMultiple";
  if (s.hasInPoint) out << " InPoint " << s.inPoint;
  if (s.hasOutPoint) out << " OutPoint " << s.outPoint;
  if (s.hasLoops) out << " LoopCount " << s.loopCount;
  // Each envelope point prints as a position with its left and right levels.
  for (const auto& [pos, left, right] : s.envelope) out << Format(" envelope (%u, %u, %u)", pos, left, right);
  out << '\n';
}

void PrintDefineEditText(const Tag& tag, std::ostream& out) {
  const DefineEditText e = DecodeDefineEditText(tag);
  out << "  CharacterId " << e.id << "\n  Bounds " << Rect(e.bounds) << "\n  flags";
  // Bit 0x0100, the font flag, is left out of this table because it is shown below as the font
  // line; flags 0x4108 print WordWrap, Border and then that font line.
  static const std::pair<uint16_t, const char*> kFlags[] = {
      {0x4000, "WordWrap"}, {0x2000, "Multiline"}, {0x1000, "Password"}, {0x0800, "ReadOnly"},
      {0x0010, "NoSelect"}, {0x0008, "Border"},   {0x0002, "HTML"},     {0x0001, "UseOutlines"}};
  for (const auto& [bit, name] : kFlags) {
    if (e.flags & bit) out << ' ' << name;
  }
  out << '\n';
  if (e.flags & 0x0100) out << "  FontId " << e.fontId << ", FontHeight " << e.fontHeight << '\n';
  if (e.textColor) out << "  TextColor " << Rgba(*e.textColor) << '\n';
  if (e.maxLength) out << "  MaxLength " << *e.maxLength << '\n';
  if (e.hasLayout) {
    // int{} prints align as a number even if it is stored in a character-sized type.
    out << "  Align " << int{e.align} << ", LeftMargin " << e.leftMargin << ", RightMargin " << e.rightMargin
        << ", Indent " << e.indent << ", Leading " << e.leading << '\n';
  }
  out << "  VariableName " << Quoted(e.variableName) << '\n';
  if (e.initialText) out << "  InitialText " << Quoted(*e.initialText) << '\n';
}

// Tags not listed here get only the header line from DumpSwf. Errors thrown by Decode functions
// pass up to DumpSwf.
void PrintTagFields(const Tag& tag, std::ostream& out) {
  switch (static_cast<TagCode>(tag.code)) {
    case TagCode::RemoveObject: {
      const RemoveObject r = DecodeRemoveObject(tag);
      out << "  CharacterId " << r.characterId << ", Depth " << r.depth << '\n';
      break;
    }
    case TagCode::SetBackgroundColor: out << "  BackgroundColor " << Rgb(DecodeSetBackgroundColor(tag)) << '\n'; break;
    case TagCode::DefineFont: PrintDefineFont(tag, out); break;
    case TagCode::DoAction: PrintActions(DecodeDoAction(tag), "  ", out); break;
    case TagCode::DefineFontInfo: PrintDefineFontInfo(tag, out); break;
    case TagCode::DefineSound: PrintDefineSound(tag, out); break;
    case TagCode::StartSound: PrintStartSound(tag, out); break;
    case TagCode::SoundStreamHead: PrintSoundStreamHead(tag, out); break;
    case TagCode::DefineBitsJPEG2: {
      const DefineBitsJpeg2 j = DecodeDefineBitsJpeg2(tag);
      out << "  CharacterId " << j.id << ", ImageData " << j.imageData.size() << " bytes\n";
      break;
    }
    case TagCode::PlaceObject2: PrintPlaceObject2(tag, out); break;
    case TagCode::DefineShape3: PrintDefineShape3(tag, out); break;
    case TagCode::DefineText2: PrintDefineText2(tag, out); break;
    case TagCode::DefineButton2: PrintDefineButton2(tag, out); break;
    case TagCode::DefineEditText: PrintDefineEditText(tag, out); break;
    default: break;
  }
}

}  // namespace

// Output is written as the tags are read, so a fault partway through leaves the lines already
// printed in out.
void DumpSwf(std::span<const uint8_t> bytes, std::ostream& out) {
  // The signature first: a compressed or foreign file would only fail later for
  // reasons that do not help.
  const std::string signature(bytes.begin(), bytes.begin() + std::min<size_t>(bytes.size(), 3));
  if (signature == "CWS") throw std::runtime_error("the movie is compressed (CWS); only uncompressed movies are read");
  if (bytes.size() >= 3 && signature != "FWS") {
    throw std::runtime_error("not a SWF file: the signature is " + Quoted(signature));
  }
  const SwfFile file = ParseSwf(bytes);
  // Checked before anything is printed, so a length mismatch writes no output.
  if (file.fileLength != file.actualSize) {
    throw std::runtime_error("the header gives a file length of " + std::to_string(file.fileLength) +
                             " bytes, the file has " + std::to_string(file.actualSize));
  }
  out << "Signature FWS, Version " << file.version << ", FileLength " << file.fileLength << '\n'
      << "FrameSize " << Rect(file.frameSize) << '\n'
      << Format("FrameRate %.2f (%d + %d/256), FrameCount %d\n",
                file.frameRate + file.frameRateFraction / 256.0, file.frameRate, file.frameRateFraction,
                file.frameCount);
  for (const Tag& tag : file.tags) {
    const char* name = TagName(tag.code);
    // Each tag line begins with the tag's byte offset in brackets, which the error message below
    // repeats.
    out << Format("[%zu] ", tag.offset) << (name ? name : "unknown tag") << " (code " << tag.code << ", length "
        << tag.body.size() << (tag.longHeader ? ", long header" : "") << ")\n";
    // Only std::runtime_error is caught and thrown again with the tag's name (or code) and offset;
    // the original message is kept. Other exceptions pass through unchanged.
    try {
      PrintTagFields(tag, out);
    } catch (const std::runtime_error& fault) {
      throw std::runtime_error((name ? std::string(name) : "tag " + std::to_string(tag.code)) + " at offset " +
                               std::to_string(tag.offset) + ": " + fault.what());
    }
  }
  // Checked after all tags are printed, so the dump of every tag comes before this error.
  if (!file.endsWithEnd) throw std::runtime_error("the file ends without an End tag");
  // The End line is printed from file.endOffset after the loop, not from file.tags.
  out << Format("[%zu] End\n", file.endOffset);
}

}  // namespace swfreader
