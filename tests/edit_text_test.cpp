/*
 * Checks that an EditTextObject added to a frame writes a DefineEditText tag, then PlaceObject2
 * and ShowFrame, and what that tag's body holds. Fields drops the character id and the bounds, so
 * each test compares the bytes from the flags onward as spaced hex. The variable name is built
 * from the position, the size and the depth, and the depth is 1 unless SetDepth changes it.
 */
#include <gtest/gtest.h>

#include "swf/core/CharacterIds.h"
#include "swf/movie/Movie.h"
#include "swf/text/EditTextObject.h"
#include "tests/support/MovieFixture.h"
#include "tests/support/SwfReader.h"
#include "tests/support/TagNames.h"

using namespace swf;

namespace {

class EditTexts : public swftest::MovieFixture {
 protected:
  // The body after the id and the RECT.
  static std::string Fields(const swftest::Tag& tag) {
    swftest::BitReader in(tag.body);
    in.UI16();
    swftest::ReadRect(in);
    // Every byte after the bounds becomes two hex digits, with one space between bytes.
    return swftest::Hex(in.Take(in.Remaining()));
  }
};

TEST_F(EditTexts, EditableFieldWithItsVariableAndText) {
  EditTextObject field(0, 0, 2000, 400, "Hello");
  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(field).ok());
  const auto file = WriteAndRead();
  EXPECT_EQ(swftest::TagNames(file), (swftest::TagNameList{"DefineEditText", "PlaceObject2", "ShowFrame"}));
  // The variable name and the initial text each end in a zero byte.
  EXPECT_EQ(Fields(file.tags[0]),
            "84 28 00 00 00 FF 00 00 00 00 00 00 00 28 00 "
            "54 65 78 74 46 69 65 6C 64 5F 30 5F 30 5F 32 30 30 30 5F 34 30 30 5F 31 00 "  // TextField_0_0_2000_400_1
            "48 65 6C 6C 6F 00");
}

TEST_F(EditTexts, SettersAndNames) {
  const struct {
    const char* name;
    std::function<void(EditTextObject&)> set;
    const char* flagsAndColor;
    const char* variable;
  } cases[] = {
      {"read-only", [](EditTextObject& f) { f.SetEditable(false); }, "8C 28 00 00 00 FF", "TextField_-200_-10_2000_400_1"},
      {"any non-zero is editable", [](EditTextObject& f) { f.SetEditable(5); }, "84 28 00 00 00 FF", "TextField_-200_-10_2000_400_1"},
      {"red", [](EditTextObject& f) { f.SetTextColor(255, 0, 0); }, "84 28 FF 00 00 FF", "TextField_-200_-10_2000_400_1"},
      {"depth 7", [](EditTextObject& f) { f.SetDepth(7); }, "84 28 00 00 00 FF", "TextField_-200_-10_2000_400_7"},
  };
  // Each case builds a new field at a negative position, so the name keeps the signs as written,
  // e.g. TextField_-200_-10_2000_400_1.
  for (const auto& c : cases) {
    EditTextObject field(-200, -10, 2000, 400, "");
    c.set(field);
    EXPECT_EQ(field.VariableName(), c.variable) << c.name;
    ASSERT_TRUE(movie_.GetFrame(0)->AddObject(field).ok());
    const auto fields = Fields(WriteAndRead().tags[0]);
    // Six bytes in spaced hex take 6 × 3 − 1 = 17 characters: the flags and the color, whose last
    // byte stays FF in every case.
    EXPECT_EQ(fields.substr(0, 17), c.flagsAndColor) << c.name;
    // The last five characters are the zero that ends the variable name and the zero that is the
    // whole empty text.
    EXPECT_EQ(fields.substr(fields.size() - 5), "00 00") << c.name;  // empty initial text
  }
}

TEST_F(EditTexts, EveryAdditionWritesACompleteDefinition) {
  EditTextObject field(0, 0, 100, 100, "Hi");
  field.SetTextColor(0, 0, 255);
  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(field).ok());
  // The first addition has already written its definition with depth 1, so only the second one
  // carries 9.
  field.SetDepth(9);  // does not change what was written
  ASSERT_TRUE(movie_.GetFrame(1)->AddObject(field).ok());
  const auto file = WriteAndRead();
  EXPECT_EQ(swftest::TagNames(file),
            (swftest::TagNameList{"DefineEditText", "PlaceObject2", "ShowFrame", "DefineEditText", "PlaceObject2",
                                  "ShowFrame"}));
  const std::string first = Fields(file.tags[0]), second = Fields(file.tags[3]);
  // Both definitions carry the blue color, because it was set before either addition.
  EXPECT_NE(first.find("00 00 FF FF"), std::string::npos);
  EXPECT_NE(second.find("00 00 FF FF"), std::string::npos);
  EXPECT_NE(first.find("5F 31 00 48 69 00"), std::string::npos);   // ..._1, "Hi"
  EXPECT_NE(second.find("5F 39 00 48 69 00"), std::string::npos);  // ..._9, "Hi"
}

}  // namespace
