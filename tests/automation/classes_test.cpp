/*
 * Exercises the swfObject, swfAction and swfMovie classes end to end. Each test creates objects
 * through their ProgIDs, builds shapes, text, buttons, pictures, sounds and actions, and adds them
 * to one movie. It then writes the movie into a temporary folder and parses it back with the SWF
 * reader to check tags, matrices and depths. The fixture owns that folder and the movie, and
 * WriteAndRead is the usual last step. A successful write empties the movie, so a second write
 * starts from nothing. Failures are checked both by HRESULT and by the error description that
 * LastErrorText reads back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "automation/VantorInterfaces.h"
#include "platform/runtime/Bstr.h"
#include "tests/support/AdpcmDecoder.h"
#include "tests/support/Creation.h"
#include "tests/support/ErrorText.h"
#include "tests/support/SwfReader.h"
#include "tests/support/TagNames.h"
#include "tests/support/TempDir.h"
#include "tests/support/VantorRegistration.h"
#include "tests/support/WavFile.h"

using namespace swftest;
using platform::Bstr;

namespace {

// A JPEG fixture shared by the picture, fill and retried-write tests.
const std::string kPicture = std::string(FIXTURES_DIR) + "/quadrants.jpg";

class Classes : public ::testing::Test {
 protected:
  // Each call creates a fresh object, so tests that need several independent objects call these
  // again rather than reusing one.
  ComPtr<IswfObject> Object() { return Create<IswfObject>(u"Vantor.swfObject", IID_IswfObject); }
  ComPtr<IswfAction> Action() { return Create<IswfAction>(u"Vantor.swfAction", IID_IswfAction); }

  // Starts at -1 so that a getter that fails and leaves the value untouched cannot pass for an
  // empty object, whose kind is 0.
  static int16_t Kind(const ComPtr<IswfObject>& object) {
    int16_t kind = -1;
    object->get_ObjectType(&kind);
    return kind;
  }

  // Writes with kWriteMovieGuard, the only first argument that makes WriteMovie write anything,
  // then parses the file back. A failed write is recorded with its error text, but ReadSwf still
  // runs. Each call overwrites the same movie.swf.
  SwfFile WriteAndRead() {
    const std::string path = dir_.File("movie.swf");
    EXPECT_EQ(movie_->WriteMovie(kWriteMovieGuard, Bstr::FromUtf8(path)), S_OK) << LastErrorText();
    return ReadSwf(path);
  }

  TempDir dir_;
  // Created once per test; every WriteAndRead writes this movie.
  ComPtr<IswfMovie> movie_ = Create<IswfMovie>(u"Vantor.swfMovie", IID_IswfMovie);
};

TEST_F(Classes, MakersSetTheKindAndDeleteEmpties) {
  auto object = Object();
  auto font = Object();
  ASSERT_EQ(font->MakeFont(Bstr::FromUtf8("Arial")), S_OK);
  ASSERT_EQ(font->AddGlyph(Bstr::FromUtf8("Arial"), Bstr::FromUtf8("Hi"), 'H'), S_OK);
  // A four-sample 16-bit mono WAV, just enough for MakeSound to accept.
  const auto wav = WavFile().Format(1, 22050, 16).Data16({1, 2, 3, 4}).Bytes();
  std::ofstream(dir_.File("sound.wav"), std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), wav.size());

  // Every maker runs on the same object, which Delete empties before the next case, so each case
  // also checks that a deleted object can be made again.
  const struct {
    const char* name;
    std::function<HRESULT()> make;
    int16_t kind;
  } cases[] = {
      {"rectangle", [&] { return object->MakeRectangle(0, 0, 10, 10); }, 3310},
      {"circle", [&] { return object->MakeCircle(0, 0, 10); }, 3320},
      {"polygon", [&] { return object->MakePolygon(0, 0); }, 3330},
      {"oval", [&] { return object->MakeOval(0, 0, 10, 5); }, 3340},
      {"text", [&] { return object->MakeText(Bstr::FromUtf8("Hi"), font.get()); }, 3350},
      {"text fitted", [&] { return object->MakeTextEx(Bstr::FromUtf8("Hi"), font.get(), 10, 10, 200); }, 3350},
      {"single glyph", [&] { return object->MakeTextSimple(Bstr::FromUtf8("Arial"), Bstr::FromUtf8("Title"), 0, 0, 300); }, 3351},
      {"edit text", [&] { return object->MakeEditText(0, 0, 100, 20, Bstr::FromUtf8("x")); }, 3380},
      {"picture", [&] { return object->MakePicture(0, 0, 100, 100, 32, 24, Bstr::FromUtf8(kPicture)); }, 3390},
      {"font", [&] { return object->MakeFont(Bstr::FromUtf8("F")); }, 1200},
      {"sound", [&] { return object->MakeSound(Bstr::FromUtf8(dir_.File("sound.wav"))); }, 2100},
  };
  // put_ObjectType returns S_OK but must leave the kind the maker set; Delete then brings it back
  // to 0.
  for (const auto& c : cases) {
    ASSERT_EQ(c.make(), S_OK) << c.name << ": " << LastErrorText();
    EXPECT_EQ(Kind(object), c.kind) << c.name;
    EXPECT_EQ(object->put_ObjectType(7), S_OK);
    EXPECT_EQ(Kind(object), c.kind) << c.name;
    ASSERT_EQ(object->Delete(), S_OK);
    EXPECT_EQ(Kind(object), 0) << c.name;
  }
  // The font was only passed as an argument to the text makers, so it keeps its own kind through
  // all the Delete calls on the other object.
  EXPECT_EQ(Kind(font), 1200);
}

TEST_F(Classes, ButtonsAndTheirKinds) {
  auto state = Object(), button = Object(), empty = Object();
  auto action = Action();
  ASSERT_EQ(state->MakeRectangle(0, 0, 100, 100), S_OK);
  // MakeButtonSimple alone gives kind 1101; queuing an event below turns it into 1100.
  ASSERT_EQ(button->MakeButtonSimple(state.get(), 255, 0, 0, 0, 0, 0, 255, 0), S_OK);
  EXPECT_EQ(Kind(button), 1101);
  ASSERT_EQ(action->MakeActionGotoFrame(1), S_OK);
  EXPECT_EQ(button->QueueEvent(action.get(), 6), S_OK);
  EXPECT_EQ(Kind(button), 1100);
  EXPECT_EQ(button->QueueEvent(movie_.get(), 6), E_POINTER);  // not an action
  EXPECT_EQ(button->QueueEvent(Action().get(), 6), E_INVALIDARG);  // an action object holding none
  // Event 6 is taken and 12 refused, so the event number is range-checked.
  EXPECT_EQ(button->QueueEvent(action.get(), 12), E_INVALIDARG);
  // A movie in a state slot is refused outright, while an empty object is accepted and leaves the
  // button as it was.
  EXPECT_EQ(button->MakeButton(state.get(), state.get(), state.get(), movie_.get()), E_POINTER);
  EXPECT_EQ(button->MakeButton(state.get(), state.get(), state.get(), empty.get()), S_OK);  // not a shape
  EXPECT_EQ(Kind(button), 1100);  // unchanged
  ASSERT_EQ(button->MakeButton(state.get(), state.get(), state.get(), state.get()), S_OK);
  EXPECT_EQ(Kind(button), 1100);
}

TEST_F(Classes, EditTextHeightIsAcceptedAndNotWritten) {
  auto field = Object();
  ASSERT_EQ(field->MakeEditText(0, 0, 2000, 400, Bstr::FromUtf8("x")), S_OK);
  // SetEditTextHeight succeeds, yet the written field has a font height of 0.
  EXPECT_EQ(field->SetEditTextHeight(600), S_OK);
  ASSERT_EQ(movie_->AddObject(field.get()), S_OK);
  const auto file = WriteAndRead();
  ASSERT_EQ(NameOf(file.tags[0]), "DefineEditText");
  const auto text = DecodeDefineEditText(file.tags[0]);
  EXPECT_EQ(text.flags, 0x8428);  // HasText, HasTextColor, HasLayout, Border: no HasFont
  EXPECT_EQ(text.fontHeight, 0);
  EXPECT_EQ(text.initialText, "x");
}

TEST_F(Classes, SettersOnTheWrongKindChangeNothing) {
  auto object = Object(), polygon = Object();
  // Translate on an empty object is accepted, but the rectangle made next must not inherit it: its
  // placement below carries no matrix.
  EXPECT_EQ(object->Translate(10, 10), S_OK);  // empty
  ASSERT_EQ(object->MakeRectangle(0, 0, 100, 50), S_OK);
  // A straight line on a rectangle and an edit-text colour on a shape are both accepted and
  // ignored.
  EXPECT_EQ(object->AddStraightLine(10, 10), S_OK);
  EXPECT_EQ(object->SetEditTextColor(255, 0, 0), S_OK);
  ASSERT_EQ(polygon->MakePolygon(0, 0), S_OK);
  ASSERT_EQ(polygon->AddStraightLine(100, 0), S_OK);
  ASSERT_EQ(polygon->AddCurvedLine(10, 10, 10, 10), S_OK);
  ASSERT_EQ(polygon->AddNewPath(5, 5), S_OK);
  ASSERT_EQ(movie_->AddObject(object.get()), S_OK);
  ASSERT_EQ(movie_->AddObject(polygon.get()), S_OK);
  const auto file = WriteAndRead();
  // Tags come out as the rectangle's shape, its placement, then the polygon's shape.
  EXPECT_EQ(DecodeDefineShape3(file.tags[0]).records.size(), 6u);  // a plain rectangle
  EXPECT_EQ(DecodeDefineShape3(file.tags[2]).records.size(), 5u);
  EXPECT_FALSE(DecodePlaceObject2(file.tags[1]).matrix);
}

// A foreign object that answers every query with itself, as some script engines'
// wrappers do.
class AnswersEverything final : public IUnknown {
 public:
  // Hands back itself for any interface asked and counts a reference, so a callee cannot tell it
  // from a library object by querying it.
  HRESULT QueryInterface(REFIID, void** object) override {
    *object = this;
    AddRef();
    return S_OK;
  }
  // Plain counters with no deletion: the object lives on the test's stack, and comparing
  // references with 1 shows whether every reference taken was given back.
  ULONG AddRef() override { return ++references; }
  ULONG Release() override { return --references; }

  ULONG references = 1;
  uint8_t zeros[256] = {};  // read as if it were one of the library's objects
};

TEST_F(Classes, ObjectArgumentsThatAreMissingForeignOrOfAnotherClassAreRefusedWithAReason) {
  AnswersEverything foreign;
  auto object = Object(), state = Object(), button = Object();
  auto action = Action();
  ASSERT_EQ(object->MakeRectangle(0, 0, 10, 10), S_OK);
  ASSERT_EQ(state->MakeRectangle(0, 0, 10, 10), S_OK);
  ASSERT_EQ(button->MakeButtonSimple(state.get(), 0, 0, 0, 0, 0, 0, 0, 0), S_OK);
  ASSERT_EQ(action->MakeActionStop(), S_OK);
  // Each member is paired with an object of a library class it does not accept.
  const struct {
    const char* member;
    std::function<HRESULT(IUnknown*)> call;
    IUnknown* otherClass;
  } members[] = {
      {"AddObject", [&](IUnknown* p) { return movie_->AddObject(p); }, action.get()},
      {"RemoveObject", [&](IUnknown* p) { return movie_->RemoveObject(p); }, action.get()},
      {"AddAction", [&](IUnknown* p) { return movie_->AddAction(p); }, object.get()},
      {"MakeText", [&](IUnknown* p) { return Object()->MakeText(Bstr::FromUtf8("A"), p); }, action.get()},
      {"MakeButton", [&](IUnknown* p) { return Object()->MakeButton(state.get(), state.get(), p, state.get()); },
       movie_.get()},
      {"MakeButtonSimple", [&](IUnknown* p) { return Object()->MakeButtonSimple(p, 0, 0, 0, 0, 0, 0, 0, 0); },
       action.get()},
      {"QueueEvent", [&](IUnknown* p) { return button->QueueEvent(p, 6); }, object.get()},
  };
  for (const auto& m : members) {
    // Each member is tried with the foreign object, with that other-class object and with null.
    for (IUnknown* given : {static_cast<IUnknown*>(&foreign), m.otherClass, static_cast<IUnknown*>(nullptr)}) {
      // Clearing the description first means every refusal must write its own reason rather than
      // leave an older one standing.
      SetErrorDescription(u"");
      EXPECT_EQ(m.call(given), E_POINTER) << m.member;
      EXPECT_FALSE(LastErrorText().empty()) << m.member;
    }
    EXPECT_EQ(foreign.references, 1u) << m.member << " keeps a reference to the foreign object";
  }
  // None of the refused calls may have added anything, so the movie writes no tags at all.
  EXPECT_TRUE(WriteAndRead().tags.empty());
}

TEST_F(Classes, ForeignAndEmptyObjectsAreRefusedOrIgnored) {
  auto empty = Object();
  auto action = Action();
  EXPECT_EQ(movie_->AddObject(movie_.get()), E_POINTER);
  EXPECT_EQ(movie_->AddObject(nullptr), E_POINTER);
  EXPECT_EQ(movie_->AddObject(action.get()), E_POINTER);
  EXPECT_EQ(movie_->RemoveObject(action.get()), E_POINTER);
  EXPECT_EQ(movie_->AddAction(empty.get()), E_POINTER);
  // An empty object and an action holding nothing are both accepted, yet neither adds anything to
  // the written movie.
  EXPECT_EQ(movie_->AddObject(empty.get()), S_OK);
  EXPECT_EQ(movie_->AddAction(action.get()), S_OK);  // holds no action
  EXPECT_TRUE(WriteAndRead().tags.empty());

  auto text = Object();
  // With the movie as its font, MakeTextEx still returns S_OK but leaves the object empty, while
  // MakeText refuses the same argument with E_POINTER.
  EXPECT_EQ(text->MakeTextEx(Bstr::FromUtf8("Hi"), movie_.get(), 0, 0, 100), S_OK);
  EXPECT_EQ(Kind(text), 0);
  EXPECT_EQ(text->MakeText(Bstr::FromUtf8("Hi"), movie_.get()), E_POINTER);
}

TEST_F(Classes, TransformsReachThePlacement) {
  // Rotation and scale act about the centre of the bounds, (1000, 500).
  const struct {
    const char* name;
    std::function<HRESULT(IswfObject*)> set;
    int32_t scaleX, scaleY, skew0, skew1, translateX, translateY;
  } cases[] = {
      {"translate", [](IswfObject* o) { return o->Translate(100, 50); }, 65536, 65536, 0, 0, 100, 50},
      {"quarter turn", [](IswfObject* o) { return o->Rotate(90 * 65536); }, 0, 0, 65536, -65536, 1500, -500},
      {"eighth turn", [](IswfObject* o) { return o->Rotate(45 * 65536); }, 46340, 46340, 46340, -46340, 647, -560},
      {"scale", [](IswfObject* o) { return o->Scale(131072, 65536); }, 131072, 65536, 0, 0, -1000, 0},
      {"scale y only", [](IswfObject* o) { return o->Scale(65536, 131072); }, 65536, 131072, 0, 0, 0, -500},
      {"scale ex", [](IswfObject* o) { return o->ScaleEx(32768, 65536); }, 32768, 65536, 0, 0, 500, 0},
  };
  // Each case uses a fresh 2000 by 1000 rectangle and writes on its own. The previous write
  // emptied the movie, so tag 1 is always this shape's placement.
  for (const auto& c : cases) {
    auto shape = Object();
    ASSERT_EQ(shape->MakeRectangle(0, 0, 2000, 1000), S_OK);
    ASSERT_EQ(c.set(shape.get()), S_OK) << c.name;
    ASSERT_EQ(movie_->AddObject(shape.get()), S_OK) << c.name;
    const auto file = WriteAndRead();
    const auto placement = DecodePlaceObject2(file.tags.at(1));
    ASSERT_TRUE(placement.matrix) << c.name;
    const MatrixRecord& m = *placement.matrix;
    EXPECT_EQ(std::vector<int32_t>({m.scaleX, m.scaleY, m.rotateSkew0, m.rotateSkew1, m.translateX, m.translateY}),
              std::vector<int32_t>({c.scaleX, c.scaleY, c.skew0, c.skew1, c.translateX, c.translateY}))
        << c.name;
  }
}

TEST_F(Classes, OneObjectAddedTwiceIsDefinedOnceAndPlacedWithEachTranslation) {
  auto shape = Object();
  ASSERT_EQ(shape->MakeRectangle(0, 0, 2000, 1000), S_OK);
  ASSERT_EQ(shape->Translate(100, 0), S_OK);
  // The placement takes the translation in force at AddObject time, so the later Translate changes
  // only the second placement.
  ASSERT_EQ(movie_->AddObject(shape.get()), S_OK);
  ASSERT_EQ(shape->Translate(0, 300), S_OK);  // sets, does not add
  ASSERT_EQ(movie_->AddObject(shape.get()), S_OK);
  const auto file = WriteAndRead();
  // The shape is defined once even though it is placed twice.
  ASSERT_EQ(swftest::TagNames(file),
            (swftest::TagNameList{"DefineShape3", "PlaceObject2", "PlaceObject2", "ShowFrame"}));
  const auto first = DecodePlaceObject2(file.tags[1]), second = DecodePlaceObject2(file.tags[2]);
  EXPECT_EQ(std::pair(first.matrix->translateX, first.matrix->translateY), std::pair(100, 0));
  EXPECT_EQ(std::pair(second.matrix->translateX, second.matrix->translateY), std::pair(0, 300));
}

TEST_F(Classes, MovieSettingsTheFileCannotHoldAreRefusedWithAReason) {
  // Cleared so the texts found below come from these two refusals.
  SetErrorDescription(u"");
  EXPECT_EQ(movie_->SetSize(70000, 100), E_INVALIDARG);
  EXPECT_NE(LastErrorText().find("70000"), std::string::npos) << LastErrorText();
  EXPECT_EQ(movie_->SetFrameRate(256), E_INVALIDARG);
  EXPECT_NE(LastErrorText().find("256"), std::string::npos) << LastErrorText();
  const auto file = WriteAndRead();
  // Both refused settings leave the defaults in place: a frame xmax of 11000 and a rate of 12.
  EXPECT_EQ(file.frameSize.xmax, 11000);
  EXPECT_EQ(file.frameRate, 12);
}

TEST_F(Classes, DepthIsCutToSixteenBits) {
  auto a = Object(), b = Object();
  ASSERT_EQ(a->MakeRectangle(0, 0, 10, 10), S_OK);
  ASSERT_EQ(b->MakeRectangle(0, 0, 10, 10), S_OK);
  ASSERT_EQ(a->SetDepth(70000), S_OK);  // 4464
  ASSERT_EQ(b->SetDepth(5000), S_OK);
  ASSERT_EQ(movie_->AddObject(a.get()), S_OK);
  ASSERT_EQ(movie_->AddObject(b.get()), S_OK);
  const auto file = WriteAndRead();
  // Each object writes its shape and then its placement. a comes out at depth 0 and b at 1, so a
  // ranks below b, which holds only because 70000 was cut to 4464, under b's 5000.
  EXPECT_EQ(DecodePlaceObject2(file.tags[1]).depth, 0);
  EXPECT_EQ(DecodePlaceObject2(file.tags[3]).depth, 1);
}

TEST_F(Classes, MovieMembers) {
  Bstr name;
  ASSERT_EQ(movie_->get_filename(name.Out()), S_OK);
  EXPECT_EQ(name.View(), u"test.swf");
  // put_filename succeeds, but get_filename still answers test.swf.
  EXPECT_EQ(movie_->put_filename(Bstr::FromUtf8("other.swf")), S_OK);
  ASSERT_EQ(movie_->get_filename(name.Out()), S_OK);
  EXPECT_EQ(name.View(), u"test.swf");
  EXPECT_EQ(movie_->MakeMovie(), S_OK);

  ASSERT_EQ(movie_->GotoFrame(3), S_OK);
  ASSERT_EQ(movie_->SetFrameBkColor(1, 2, 3), S_OK);
  ASSERT_EQ(movie_->GotoFrame(10), S_OK);  // makes no frame by itself
  const auto file = WriteAndRead();
  // GotoFrame(3) makes frames 0 to 3, and the background colour is the first tag of frame 3.
  EXPECT_EQ(file.frameCount, 4);
  EXPECT_EQ(Hex(file.Frame(3).at(0).body), "01 02 03");

  // GotoFrame(-1) is accepted, but the current frame then cannot take a background colour.
  EXPECT_EQ(movie_->GotoFrame(-1), S_OK);
  EXPECT_EQ(movie_->SetFrameBkColor(1, 2, 3), E_INVALIDARG);
}

TEST_F(Classes, ReadFileContentGivesOneByteMore) {
  const struct {
    std::string content;
    uint32_t elements;
  } cases[] = {{"0123456789", 11}, {"", 1}};
  for (const auto& c : cases) {
    std::ofstream(dir_.File("data")) << c.content;
    VARIANT result;
    ASSERT_EQ(movie_->ReadFileContent(Bstr::FromUtf8(dir_.File("data")), &result), S_OK);
    ASSERT_EQ(result.vt, VT_ARRAY | VT_UI1);
    ASSERT_NE(result.parray, nullptr);
    EXPECT_EQ(result.parray->rgsabound[0].cElements, c.elements);
    EXPECT_EQ(static_cast<uint8_t*>(result.parray->pvData)[c.elements - 1], 0);
    VariantClear(&result);
  }
  // A missing file is not an error here: the call gives S_OK and a byte-array VARIANT whose array
  // is null.
  VARIANT missing;
  ASSERT_EQ(movie_->ReadFileContent(Bstr::FromUtf8(dir_.File("missing")), &missing), S_OK);
  EXPECT_EQ(missing.vt, VT_ARRAY | VT_UI1);
  EXPECT_EQ(missing.parray, nullptr);
}

TEST_F(Classes, TemporaryFileThroughContent) {
  // With the trailing separator, the temporary file is the folder plus test.swf, the same path
  // WriteMovie is given.
  ASSERT_EQ(movie_->SetTempDir(Bstr::FromUtf8(dir_.Path() + "/")), S_OK);
  ASSERT_EQ(movie_->WriteMovie(kWriteMovieGuard, Bstr::FromUtf8(dir_.File("test.swf"))), S_OK);
  VARIANT content;
  ASSERT_EQ(movie_->get_Content(&content), S_OK);
  ASSERT_NE(content.parray, nullptr);
  EXPECT_EQ(content.parray->rgsabound[0].cElements, 25u);  // an empty movie, and the extra 0
  VariantClear(&content);
  ASSERT_EQ(movie_->DeleteTempFile(), S_OK);
  EXPECT_FALSE(std::filesystem::exists(dir_.File("test.swf")));
  // Deleting the temporary file again, after it is gone, still succeeds.
  EXPECT_EQ(movie_->DeleteTempFile(), S_OK);

  // Without the trailing separator the name is glued to the folder's.
  ASSERT_EQ(movie_->SetTempDir(Bstr::FromUtf8(dir_.File("out"))), S_OK);
  ASSERT_EQ(movie_->WriteMovie(kWriteMovieGuard, Bstr::FromUtf8(dir_.File("outtest.swf"))), S_OK);
  ASSERT_EQ(movie_->get_Content(&content), S_OK);
  EXPECT_NE(content.parray, nullptr);
  VariantClear(&content);
  // A 300-character folder name is refused.
  EXPECT_EQ(movie_->SetTempDir(Bstr::FromUtf8(std::string(300, 'd'))), E_INVALIDARG);
}

TEST_F(Classes, WritingReportsFailuresAndTheGuardWritesNothing) {
  const std::string path = dir_.File("movie.swf");
  // Any first argument other than kWriteMovieGuard returns S_OK and writes nothing.
  EXPECT_EQ(movie_->WriteMovie(12345, Bstr::FromUtf8(path)), S_OK);
  EXPECT_FALSE(std::filesystem::exists(path));
  // A missing folder gives E_FAIL, and the message names the path.
  EXPECT_EQ(movie_->WriteMovie(kWriteMovieGuard, Bstr::FromUtf8(dir_.File("missing/movie.swf"))), E_FAIL);
  EXPECT_NE(LastErrorText().find("missing/movie.swf"), std::string::npos);
}

// A file that cannot be used is refused with a reason naming it or what it lacks, and
// leaves the object as it was: empty, or the rectangle a fill was asked of. Pictures,
// sounds and ReadFileContent read regular files only, at once: a pipe without a writer
// must not hold the caller, a device must not be read as a file.
TEST_F(Classes, BadFilesAreRefusedWithAReasonAndChangeNothing) {
  // A FIFO with no writer; opening it for reading would block until a writer came.
  ASSERT_EQ(mkfifo(dir_.File("pipe").c_str(), 0600), 0);
  std::ofstream(dir_.File("noise.wav")) << "RIFF not really";
  std::ofstream(dir_.File("text.jpg")) << "not a picture";
  // Chooses which call a case makes; the makers names follow the same order and label each trace.
  enum Maker { kMakePicture, kMakeSound, kFillJpeg, kReadContent };
  const char* const makers[] = {"MakePicture", "MakeSound", "SetBitmapFillJpeg", "ReadFileContent"};
  struct Case {
    std::string file;
    Maker maker;
    int width;  // of a picture or a fill
    HRESULT result;
    const char* says;  // in the error's description; nullptr: not looked at
  };
  // Per-file cases; the special files below add all four makers for each of them.
  std::vector<Case> cases = {
      {dir_.File("missing.jpg"), kMakePicture, 32, E_FAIL, "missing.jpg"},
      {kPicture, kMakePicture, 0, E_INVALIDARG, nullptr},
      {dir_.File("missing.wav"), kMakeSound, 0, E_POINTER, nullptr},
      {dir_.File("noise.wav"), kMakeSound, 0, E_FAIL, "not a WAVE file"},
      {dir_.File("text.jpg"), kMakePicture, 32, E_FAIL, "start-of-image"},
      {dir_.File("text.jpg"), kFillJpeg, 32, E_FAIL, "text.jpg"},
      {dir_.File("missing.jpg"), kFillJpeg, 32, E_FAIL, nullptr},
      {kPicture, kFillJpeg, 0, E_INVALIDARG, nullptr},
  };
  const struct {
    std::string path;
    const char* reason;
  } specialFiles[] = {{dir_.File("pipe"), "not a regular file"},
                      {"/dev/zero", "not a regular file"},
                      {dir_.Path(), "it is a folder"}};
  // A pipe, a character device and a folder must each be refused by every maker.
  for (const auto& special : specialFiles) {
    cases.push_back({special.path, kMakePicture, 32, E_FAIL, special.reason});
    cases.push_back({special.path, kMakeSound, 0, E_POINTER, special.reason});
    cases.push_back({special.path, kFillJpeg, 32, E_FAIL, special.reason});
    cases.push_back({special.path, kReadContent, 0, E_INVALIDARG, special.reason});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(makers[c.maker]) + " of " + c.file);
    const Bstr file = Bstr::FromUtf8(c.file);
    auto object = Object();
    // A fill is asked of a rectangle, which must survive the failure; the other makers start from
    // an empty object.
    if (c.maker == kFillJpeg) {
      ASSERT_EQ(object->MakeRectangle(0, 0, 10, 10), S_OK);
    }
    const int16_t kind = Kind(object);
    SetErrorDescription(u"");
    VARIANT content;
    switch (c.maker) {
      case kMakePicture:
        EXPECT_EQ(object->MakePicture(0, 0, 10, 10, c.width, 24, file), c.result);
        break;
      case kMakeSound:
        EXPECT_EQ(object->MakeSound(file), c.result);
        break;
      case kFillJpeg:
        EXPECT_EQ(object->SetBitmapFillJpeg(c.width, 24, file), c.result);
        break;
      case kReadContent:
        EXPECT_EQ(movie_->ReadFileContent(file, &content), c.result);
        EXPECT_EQ(content.parray, nullptr);
        break;
    }
    if (c.says) {
      EXPECT_NE(LastErrorText().find(c.says), std::string::npos) << LastErrorText();
    }
    // Failed makers leave the object empty, and a failed fill keeps the rectangle's kind.
    EXPECT_EQ(Kind(object), c.maker == kFillJpeg ? kind : 0);
  }

  auto line = Object();
  ASSERT_EQ(line->MakeRectangle(0, 0, 10, 10), S_OK);
  const int16_t rectangle = Kind(line);
  // A line width of 70000 is refused, and the rectangle's kind is unchanged.
  EXPECT_EQ(line->SetLineWidth(70000), E_INVALIDARG);
  EXPECT_EQ(Kind(line), rectangle);
  // Nor is a movie written into a device (a pipe's refusal is bounded in ReplaceFile's tests).
  EXPECT_EQ(movie_->WriteMovie(kWriteMovieGuard, Bstr::FromUtf8("/dev/null")), E_FAIL);
  EXPECT_EQ(LastErrorText(), "cannot write '/dev/null': it is not a regular file");
}

// A sound is read from its file a block at a time, wherever its chunks lie: behind
// 8 GB of skipped chunks (a sparse file, far more than a movie could hold) its data
// chunk gives the sound that the same file without them gives.
TEST_F(Classes, ASoundIsReadFromItsPlaceInALargeFile) {
  const auto samples = SineSweep(22050, 40000);
  const auto wav = WavFile().Format(1, 22050, 16).Data16(samples).Bytes();
  // Writes the WAV's 12-byte header, then skippedChunks JUNK chunks whose bodies are passed over
  // by seeking, then the WAV's own chunks. It then makes the sound, writes the movie and returns
  // the DefineSound data, or empty bytes if there is none.
  const auto soundData = [&](int skippedChunks) {
    const std::string path = dir_.File("sound.wav");
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(wav.data()), 12);  // RIFF, its size and WAVE
      for (int i = 0; i < skippedChunks; ++i) {
        out.write("JUNK\xFE\xFF\xFF\xFF", 8);
        // The seek writes nothing, so each skipped body is a hole in the file rather than stored
        // bytes.
        out.seekp(0xFFFFFFFE, std::ios::cur);
      }
      out.write(reinterpret_cast<const char*>(wav.data()) + 12, static_cast<std::streamsize>(wav.size() - 12));
    }
    auto sound = Object();
    EXPECT_EQ(sound->MakeSound(Bstr::FromUtf8(path)), S_OK) << LastErrorText();
    EXPECT_EQ(movie_->AddObject(sound.get()), S_OK);
    std::filesystem::remove(path);
    for (const auto& tag : WriteAndRead().tags)
      if (NameOf(tag) == "DefineSound") return DecodeDefineSound(tag).data;
    return Bytes{};
  };
  const auto plain = soundData(0);
  // The stored data is ADPCM; decoded, it must follow the 40000-sample sweep with a
  // signal-to-noise ratio above 25.
  EXPECT_GT(SignalToNoise(samples, DecodeAdpcm(plain, 1, 40000)), 25.0);
  EXPECT_EQ(soundData(2), plain);
}

// A failed write keeps the movie, so that it can be written elsewhere; a successful
// one empties it.
TEST_F(Classes, AFailedWriteKeepsTheMovieForAnotherPath) {
  auto picture = Object();
  ASSERT_EQ(picture->MakePicture(0, 0, 100, 100, 32, 24, Bstr::FromUtf8(kPicture)), S_OK);
  ASSERT_EQ(movie_->AddObject(picture.get()), S_OK);
  ASSERT_EQ(movie_->GotoFrame(1), S_OK);
  ASSERT_EQ(movie_->SetFrameBkColor(1, 2, 3), S_OK);
  // The write fails on the missing folder, and the retried write still holds everything: the
  // picture's bitmap and shape, its placement and both frames.
  EXPECT_EQ(movie_->WriteMovie(kWriteMovieGuard, Bstr::FromUtf8(dir_.File("missing/movie.swf"))), E_FAIL);
  const SwfFile retried = WriteAndRead();
  EXPECT_EQ(retried.frameCount, 2);
  EXPECT_EQ(swftest::TagNames(retried),
            (swftest::TagNameList{"DefineBitsJPEG2", "DefineShape3", "PlaceObject2", "ShowFrame", "SetBackgroundColor",
                                  "ShowFrame"}));
  // That write succeeded, so the movie is now empty and the next write has no frames.
  EXPECT_EQ(WriteAndRead().frameCount, 0);
}

TEST_F(Classes, StatesAndFontsMayGoBeforeTheirButtonOrTextIsAdded) {
  auto button = Object(), text = Object();
  {
    auto state = Object(), font = Object();
    ASSERT_EQ(state->MakeRectangle(0, 0, 100, 100), S_OK);
    ASSERT_EQ(button->MakeButtonSimple(state.get(), 0, 0, 0, 0, 0, 0, 0, 0), S_OK);
    ASSERT_EQ(font->MakeFont(Bstr::FromUtf8("Arial")), S_OK);
    ASSERT_EQ(font->AddGlyph(Bstr::FromUtf8("Arial"), Bstr::FromUtf8("A"), 'A'), S_OK);
    ASSERT_EQ(text->MakeText(Bstr::FromUtf8("A"), font.get()), S_OK);
    ASSERT_EQ(state->MakeCircle(0, 0, 5), S_OK);  // remade ...
    ASSERT_EQ(font->Delete(), S_OK);
  }  // ... and released
  ASSERT_EQ(movie_->AddObject(button.get()), S_OK);
  ASSERT_EQ(movie_->AddObject(text.get()), S_OK);
  const auto file = WriteAndRead();
  // The button still shows the rectangle and the text still has its font. Button and text
  // therefore keep what their state and font were when made, even after those objects change and
  // are released.
  EXPECT_EQ(swftest::TagNames(file),
            (swftest::TagNameList{"DefineShape3", "DefineButton2", "PlaceObject2", "DefineFont", "DefineFontInfo",
                                  "DefineText2", "PlaceObject2", "ShowFrame"}));
  EXPECT_EQ(DecodeDefineShape3(file.tags[0]).records[1].kind, ShapeRecord::kStraight);  // the rectangle
}

TEST_F(Classes, ActionsGoToFramesAndButtons) {
  auto action = Action();
  ASSERT_EQ(action->MakeActionStop(), S_OK);
  ASSERT_EQ(action->MakeActionPlay(), S_OK);  // replaces the stop
  ASSERT_EQ(movie_->AddAction(action.get()), S_OK);
  ASSERT_EQ(movie_->GotoFrame(1), S_OK);
  // The same action object added at frames 0 and 1 gives each frame the same action.
  ASSERT_EQ(movie_->AddAction(action.get()), S_OK);
  // Changing the action afterwards does not alter what was already added: frames 0 and 1 keep the
  // first action, and frame 1 gains the URL one.
  ASSERT_EQ(action->MakeActionGotoURL(Bstr::FromUtf8("")), S_OK);
  ASSERT_EQ(movie_->AddAction(action.get()), S_OK);
  const auto file = WriteAndRead();
  EXPECT_EQ(Hex(file.Frame(0).at(0).body), "06 00");
  EXPECT_EQ(Hex(file.Frame(1).at(0).body), "06 00");
  EXPECT_EQ(Hex(file.Frame(1).at(1).body), "83 02 00 00 00 00");
}

}  // namespace
