/*
 * Checks the text that the dump tool prints for SWF files. The input is either a movie written
 * through the MovieFixture or bytes built by hand. Dump runs DumpSwf in process on a byte span.
 * WriteAndDump writes the fixture's movie and dumps the file read back, so each expected listing
 * pins both the written bytes and the dump format. Malformed input must make DumpSwf throw
 * std::runtime_error carrying a reason. The last tests run the built tool through popen to check
 * its exit status and which stream each message goes to.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <functional>
#include <sstream>

#include "platform/system/CodePage.h"
#include "swf/interactive/Action.h"
#include "swf/interactive/ButtonObject.h"
#include "swf/shapes/RectangleShape.h"
#include "swf/sound/SoundObject.h"
#include "swf/text/EditTextObject.h"
#include "swf/text/FontObject.h"
#include "swf/text/TextObject.h"
#include "tests/support/MovieFixture.h"
#include "tools/dump/SwfDump.h"

using namespace swf;

namespace {

std::string Dump(std::span<const uint8_t> bytes) {
  std::ostringstream out;
  swfreader::DumpSwf(bytes, out);
  return out.str();
}

class Dumps : public swftest::MovieFixture {
 protected:
  // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a value;
  // after a failed write, whatever is on disk is still dumped.
  std::string WriteAndDump() {
    const Status status = movie_.Write(MoviePath());
    EXPECT_TRUE(status.ok()) << status.Message();
    return Dump(swftest::ReadFileBytes(MoviePath()));
  }
};

TEST_F(Dumps, Rectangle) {
  ASSERT_TRUE(movie_.SetSize(4000, 3000).ok());
  // The dump shows this as #996633, so the value's low byte is written first, as red.
  movie_.GetFrame(0)->SetBackground(0x336699);
  RectangleShape rectangle(100, 200, 1100, 700);
  rectangle.SetSolidFill(Color::Rgba(255, 0, 0, 128));
  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(rectangle).ok());
  // Moving after the first addition shows only in the second placement's matrix, TranslateX 50 and
  // TranslateY -20; the shape is defined once.
  rectangle.Translate(50, -20);
  ASSERT_TRUE(movie_.GetFrame(1)->AddObject(rectangle).ok());
  movie_.GetFrame(1)->RemoveObject(rectangle);
  // Bracketed offsets count bytes from the file start. The header takes 22, and each short tag
  // header adds 2: DefineShape3 at 27 plus 2 plus length 37 puts the next tag at 66.
  EXPECT_EQ(WriteAndDump(), R"dump(Signature FWS, Version 5, FileLength 101
FrameSize RECT Nbits 17: Xmin 0, Xmax 4000, Ymin 0, Ymax 3000
FrameRate 12.00 (12 + 0/256), FrameCount 2
[22] SetBackgroundColor (code 9, length 3)
  BackgroundColor RGB #996633
[27] DefineShape3 (code 32, length 37)
  ShapeId 1
  ShapeBounds RECT Nbits 12: Xmin 100, Xmax 1100, Ymin 200, Ymax 700
  FillStyles 1
    1: solid RGBA #FF000080
  LineStyles 1
    1: Width 20 RGBA #000000FF
  NumFillBits 1, NumLineBits 1
  ShapeRecords
    StyleChange MoveTo (100, 200) FillStyle1 1 LineStyle 1
    StraightEdge (1001, 0)
    StraightEdge (0, 501)
    StraightEdge (-1001, 0)
    StraightEdge (0, -501)
    EndShape
[66] PlaceObject2 (code 26, length 5)
  Depth 0, CharacterId 1
[73] ShowFrame (code 1, length 0)
[75] PlaceObject2 (code 26, length 14)
  Depth 1, CharacterId 1
  Matrix MATRIX ScaleX 1.00000, ScaleY 1.00000, RotateSkew0 0.00000, RotateSkew1 0.00000, TranslateX 50, TranslateY -20
[91] RemoveObject (code 5, length 4)
  CharacterId 1, Depth 1
[97] ShowFrame (code 1, length 0)
[99] End
)dump");
}

// A font written in UTF-8 with a code past a byte: the table in 16-bit codes.
TEST_F(Dumps, WideCodes) {
  // Under UTF-8 the code 0x3A9 does not fit a byte, which the dump expects to show as WideCodes
  // with a table of 16-bit codes.
  ASSERT_TRUE(platform::SetAnsiCodePage(platform::kUtf8CodePage));
  auto font = std::make_shared<FontObject>("Test");
  for (int32_t code : {0x3A9, int32_t{'A'}}) {
    auto glyph = std::make_unique<GlyphShape>();
    glyph->AddRecord(EndShapeRecord());
    ASSERT_TRUE(font->AddGlyphEntry(std::move(glyph), code, 800).ok());
  }
  const Status added = movie_.GetFrame(0)->AddObject(*font);
  // Restored before checking the result, so a failing ASSERT cannot return with UTF-8 still in
  // force for later tests.
  platform::SetAnsiCodePage(1252);
  ASSERT_TRUE(added.ok());
  EXPECT_NE(WriteAndDump().find("FontName \"Test\", flags 0x01 WideCodes\n  CodeTable 03A9 0041\n"), std::string::npos);
}

TEST_F(Dumps, Text) {
  auto font = std::make_shared<FontObject>("Test");
  auto glyph = std::make_unique<GlyphShape>();
  StyleChangeRecord::Fields move;
  move.StateFillStyle1 = move.StateMoveTo = true;
  move.MoveDeltaX = 10;
  move.MoveDeltaY = -20;
  move.FillStyle1 = 1;
  glyph->AddRecord(StyleChangeRecord(move));
  glyph->AddRecord(StraightEdgeRecord(300, 0));
  glyph->AddRecord(EndShapeRecord());
  ASSERT_TRUE(font->AddGlyphEntry(std::move(glyph), 'H', 800).ok());
  // Only the two H's reach GlyphEntries, as glyph 0 with advance 800 each, because 'i' and the
  // space have no glyph in the font. The bounds' Xmax of 1600 is those two advances.
  TextObject text("Hi H", font);
  text.SetSolidFill(Color::Rgba(20, 40, 120, 255));
  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(text).ok());
  // With no code above a byte, the code table holds 48, the code of 'H', as a single byte rather
  // than as 16-bit codes.
  EXPECT_EQ(WriteAndDump(), R"dump(Signature FWS, Version 5, FileLength 85
FrameSize RECT Nbits 17: Xmin 0, Xmax 11000, Ymin 0, Ymax 8000
FrameRate 12.00 (12 + 0/256), FrameCount 1
[22] DefineFont (code 10, length 11)
  FontId 1, glyphs 1
    glyph 0 at OffsetTable 2
      StyleChange MoveTo (10, -20) FillStyle1 1
      StraightEdge (300, 0)
      EndShape
[35] DefineFontInfo (code 13, length 9)
  FontId 1, FontName "Test", flags 0x10 ShiftJIS
  CodeTable 48
[46] DefineText2 (code 33, length 26)
  CharacterId 2
  TextBounds RECT Nbits 12: Xmin 0, Xmax 1600, Ymin -100, Ymax 924
  TextMatrix MATRIX TranslateX 0, TranslateY 0
  GlyphBits 1, AdvanceBits 11
  TextRecord FontId 1 TextHeight 1024 RGBA #142878FF
    GlyphEntries 0/800 0/800
[74] PlaceObject2 (code 26, length 5)
  Depth 0, CharacterId 2
[81] ShowFrame (code 1, length 0)
[83] End
)dump");
}

TEST_F(Dumps, ButtonWithActions) {
  auto up = std::make_shared<RectangleShape>(0, 0, 100, 50);
  // These offsets become the over and down states' colour transforms. Up keeps the identity, and
  // hit is written with the over offset.
  ButtonObject button(up, {60, 60, 60, 0}, {-60, -60, -60, 0});
  // Both actions are queued under the same condition, 6, which the dump names OverDownToOverUp,
  // and land in one ButtonCondAction in the order queued.
  ASSERT_TRUE(button.QueueEvent(GotoFrameAction(1), 6).ok());
  // The quote inside the string checks that the dump escapes quotes.
  ASSERT_TRUE(button.QueueEvent(GetUrlAction("http://example.org/a\"b", "_blank"), 6).ok());
  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(button).ok());
  // A frame action goes in its own DoAction tag after the frame's placements.
  StopAction().AppendToFrame(*movie_.GetFrame(0));
  // DefineButton2 is longer than 62 bytes, so it takes a 6-byte long header: 56 plus 6 plus 89
  // puts the placement at 151.
  EXPECT_EQ(WriteAndDump(), R"dump(Signature FWS, Version 5, FileLength 166
FrameSize RECT Nbits 17: Xmin 0, Xmax 11000, Ymin 0, Ymax 8000
FrameRate 12.00 (12 + 0/256), FrameCount 1
[22] DefineShape3 (code 32, length 32)
  ShapeId 1
  ShapeBounds RECT Nbits 8: Xmin 0, Xmax 100, Ymin 0, Ymax 50
  FillStyles 1
    1: solid RGBA #FFFFFFFF
  LineStyles 1
    1: Width 20 RGBA #000000FF
  NumFillBits 1, NumLineBits 1
  ShapeRecords
    StyleChange MoveTo (0, 0) FillStyle1 1 LineStyle 1
    StraightEdge (101, 0)
    StraightEdge (0, 51)
    StraightEdge (-101, 0)
    StraightEdge (0, -51)
    EndShape
[56] DefineButton2 (code 34, length 89, long header)
  ButtonId 2, ActionOffset 43
  ButtonRecord states up, CharacterId 1, PlaceDepth 1
    PlaceMatrix MATRIX TranslateX 0, TranslateY 0
    ColorTransform CXFORMWITHALPHA (identity)
  ButtonRecord states over, CharacterId 1, PlaceDepth 1
    PlaceMatrix MATRIX TranslateX 0, TranslateY 0
    ColorTransform CXFORMWITHALPHA Add R 60 G 60 B 60 A 0
  ButtonRecord states down, CharacterId 1, PlaceDepth 1
    PlaceMatrix MATRIX TranslateX 0, TranslateY 0
    ColorTransform CXFORMWITHALPHA Add R -60 G -60 B -60 A 0
  ButtonRecord states hit, CharacterId 1, PlaceDepth 1
    PlaceMatrix MATRIX TranslateX 0, TranslateY 0
    ColorTransform CXFORMWITHALPHA Add R 60 G 60 B 60 A 0
  ButtonCondAction CondActionSize 0, conditions OverDownToOverUp
    ActionGotoFrame Frame 1
    ActionGetURL UrlString "http://example.org/a\"b" TargetString "_blank"
    ActionEndFlag
[151] PlaceObject2 (code 26, length 5)
  Depth 0, CharacterId 2
[158] DoAction (code 12, length 2)
  ActionStop
  ActionEndFlag
[162] ShowFrame (code 1, length 0)
[164] End
)dump");
}

TEST_F(Dumps, FieldAndSound) {
  // The dump prints the tab as \x09, and the variable name carries the field's bounds.
  EditTextObject field(0, 0, 2000, 400, "Type\there");
  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(field).ok());
  std::unique_ptr<SoundObject> sound;
  ASSERT_TRUE(SoundObject::Make(swftest::ReadFileBytes(FIXTURES_DIR "/wav/mono16.wav"), sound).ok());
  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(*sound).ok());
  // The field takes id 1. The sound adds a stream head, then DefineSound with id 2, then a
  // StartSound for that id, all in frame 0.
  EXPECT_EQ(WriteAndDump(), R"dump(Signature FWS, Version 5, FileLength 157
FrameSize RECT Nbits 17: Xmin 0, Xmax 11000, Ymin 0, Ymax 8000
FrameRate 12.00 (12 + 0/256), FrameCount 1
[22] DefineEditText (code 37, length 59)
  CharacterId 1
  Bounds RECT Nbits 12: Xmin 0, Xmax 2000, Ymin 0, Ymax 400
  flags Border
  TextColor RGBA #000000FF
  Align 0, LeftMargin 0, RightMargin 0, Indent 0, Leading 40
  VariableName "TextField_0_0_2000_400_1"
  InitialText "Type\x09here"
[83] PlaceObject2 (code 26, length 5)
  Depth 0, CharacterId 1
[90] SoundStreamHead (code 18, length 4)
  Playback 22 kHz, 16-bit, mono
  StreamSoundCompression 1 (ADPCM), 5.5 kHz, 16-bit, mono
  StreamSoundSampleCount 64
[96] DefineSound (code 14, length 50)
  SoundId 2, SoundFormat 1 (ADPCM), 22 kHz, 16-bit, mono
  SoundSampleCount 64, SoundData 43 bytes
[148] StartSound (code 15, length 3)
  SoundId 2
  SoundInfo SyncNoMultiple
[153] ShowFrame (code 1, length 0)
[155] End
)dump");
}

void SetFileLength(std::vector<uint8_t>& bytes) {
  // Writes the vector's size little-endian into bytes 4 to 7, the header's file length; call it
  // again after any change of size.
  for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<uint8_t>(bytes.size() >> (8 * i));
}

// The header of a movie of one frame, 12.5 frames a second on a 20 x 20 pixel
// stage, followed by the given tags.
std::vector<uint8_t> SmallMovie(std::vector<uint8_t> tags) {
  // Bytes 4 to 7 stay zero here for SetFileLength to fill once the tags are appended.
  std::vector<uint8_t> bytes = {'F', 'W', 'S', 5, 0, 0, 0, 0, 0x50, 0x00, 0xC8, 0x00, 0x0C, 0x80, 0x80, 0x0C, 0x01, 0x00};
  bytes.insert(bytes.end(), tags.begin(), tags.end());
  SetFileLength(bytes);
  return bytes;
}

TEST(DumpSmallMovie, HeaderFieldsAndUnknownTags) {
  // A tag of code 500 with a long header, ShowFrame, End.
  const auto movie = SmallMovie({0x3F, 0x7D, 2, 0, 0, 0, 0xAB, 0xCD, 0x40, 0x00, 0x00, 0x00});
  // The tag after the unknown one starts at 26, which is 18 plus a 6-byte long header plus 2 bytes
  // of body; an unknown code is listed with its length, not rejected.
  EXPECT_EQ(Dump(movie),
            "Signature FWS, Version 5, FileLength 30\n"
            "FrameSize RECT Nbits 10: Xmin 0, Xmax 400, Ymin 0, Ymax 400\n"
            "FrameRate 12.50 (12 + 128/256), FrameCount 1\n"
            "[18] unknown tag (code 500, length 2, long header)\n"
            "[26] ShowFrame (code 1, length 0)\n"
            "[28] End\n");
}

TEST(DumpSmallMovie, MalformedFilesGiveTheirReason) {
  const auto good = SmallMovie({0x40, 0x00, 0x00, 0x00});
  // Each case changes its own copy of the good movie, so changes never pile up across cases.
  auto with = [&](std::function<void(std::vector<uint8_t>&)> change) {
    auto bytes = good;
    change(bytes);
    return bytes;
  };
  // A DefineShape3 of id 1 whose bounds are cut short.
  const auto cutShape = SmallMovie({0x03, 0x08, 0x01, 0x00, 0x00, 0x00, 0x00});
  // A fill style of type 0x20, which no version defines.
  const auto badFill = SmallMovie({0x05, 0x08, 0x01, 0x00, 0x00, 0x01, 0x20, 0x00, 0x00});
  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  } cases[] = {
      {"empty", {}, "too short for a header"},
      {"wrong signature", with([](auto& b) { b[0] = 'X'; }), "not a SWF file: the signature is \"XWS\""},
      {"compressed", with([](auto& b) { b[0] = 'C'; }), "compressed (CWS)"},
      {"cut in the frame size", {'F', 'W', 'S', 5, 11, 0, 0, 0, 0x78, 0, 0}, "the file ends inside the header"},
      {"cut after the header", std::vector<uint8_t>(good.begin(), good.begin() + 19),
       "ends inside a tag header at offset 18"},
      {"file length wrong", with([](auto& b) { b[4] += 1; }), "the header gives a file length of 23 bytes, the file has 22"},
      {"tag past the end", with([&](auto& b) { b[18] = 0x45; SetFileLength(b); }),
       "tag 1 at offset 18 is 5 bytes long, past the end of the file (2 bytes left)"},
      {"long length past the end", with([&](auto& b) {
         // A tag whose long length field is all ones, which the reason must quote as the full
         // unsigned value 4294967295.
         b.insert(b.begin() + 18, {0x7F, 0x00, 0xFF, 0xFF, 0xFF, 0xFF});
         // The file length is set again after the insertion, so the tag's length is the only fault
         // in the file.
         SetFileLength(b);
       }),
       "tag 1 at offset 18 is 4294967295 bytes long"},
      {"no End tag", with([&](auto& b) { b.resize(20); SetFileLength(b); }), "the file ends without an End tag"},
      {"bytes after End", with([&](auto& b) { b.push_back(0); SetFileLength(b); }), "bytes after the End tag at offset 20"},
      {"record past its tag", cutShape, "DefineShape3 at offset 18: read past the end"},
      {"unknown fill style", badFill, "DefineShape3 at offset 18: unknown fill style type"},
  };
  for (const auto& c : cases) {
    // SCOPED_TRACE names the case on any failure inside, including the ADD_FAILURE when no
    // exception is thrown.
    SCOPED_TRACE(c.name);
    try {
      Dump(c.bytes);
      ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& fault) {
      // Only a substring is required, so the message may add more around the reason.
      EXPECT_NE(std::string(fault.what()).find(c.reason), std::string::npos) << fault.what();
    }
  }
}

// The tool's status and what it writes to the streams `redirect` leaves on the pipe.
std::pair<int, std::string> RunDumpTool(const std::string& arguments, const std::string& redirect = "2>&1") {
  // The arguments pass through the shell, so redirect decides which streams reach the pipe: "2>&1"
  // merges standard error in, while "2>&1 >/dev/null" keeps standard error alone.
  FILE* pipe = popen((VANTOR_DUMP " " + arguments + " " + redirect).c_str(), "r");
  std::string output;
  char chunk[256];
  while (size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
  const int status = pclose(pipe);
  // A tool that does not exit normally, for example one killed by a signal, reports -1, which no
  // case expects.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST_F(Dumps, ToolPrintsTheDumpOrSaysWhyNot) {
  ASSERT_TRUE(movie_.Write(MoviePath()).ok());
  const auto [status, output] = RunDumpTool(MoviePath());
  EXPECT_EQ(status, 0);
  // A good file's output must match the in-process dump exactly.
  EXPECT_EQ(output, Dump(swftest::ReadFileBytes(MoviePath())));

  const std::string missing = dir_.File("missing.swf");
  // A missing file exits with 1, and the message names the program, the path and the system's
  // error text.
  EXPECT_EQ(RunDumpTool(missing),
            std::make_pair(1, "vantor-dump: " + missing + ": cannot open the file: No such file or directory\n"));
  // No file argument is a usage error, with status 2.
  EXPECT_EQ(RunDumpTool("").first, 2);
}

TEST(DumpTool, HelpAndVersionGoToStandardOutputAndUsageErrorsToStandardError) {
  const struct {
    std::string arguments;
    int status;
    std::string out;  // its start
  } cases[] = {
      {"--help", 0, "usage: vantor-dump MOVIE.swf"},
      {"--version", 0, "vantor-dump " VANTOR_VERSION "\n"},
      {"--frobnicate", 2, ""},
      {"a.swf b.swf", 2, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    // Standard error is discarded, so out holds standard output only.
    const auto [status, out] = RunDumpTool(c.arguments, "2>/dev/null");
    EXPECT_EQ(status, c.status);
    // rfind at position 0 checks that out starts with the expected text.
    EXPECT_EQ(out.rfind(c.out, 0), 0u) << out;
    // Usage errors must print nothing at all on standard output.
    EXPECT_EQ(out.empty(), c.out.empty());
    if (c.status != 0) {
      // Their usage text must appear on standard error instead, which this redirect alone passes
      // to the pipe.
      EXPECT_NE(RunDumpTool(c.arguments, "2>&1 >/dev/null").second.find("usage:"), std::string::npos);
    }
  }
}

}  // namespace
