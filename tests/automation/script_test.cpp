/*
 * Builds a whole movie the way a script does, with every object created as IDispatch and every
 * member called by name, and then reads the written file back. It checks the frame count, the
 * header's length against the real size, the order of the tags and two fields of the decoded
 * button. It also checks that a member failing under late binding reports DISP_E_EXCEPTION.
 */
#include <gtest/gtest.h>

#include "automation/VantorInterfaces.h"
#include "tests/support/Creation.h"
#include "tests/support/LateBinding.h"
#include "tests/support/SwfReader.h"
#include "tests/support/TagNames.h"
#include "tests/support/TempDir.h"
#include "tests/support/VantorRegistration.h"

using namespace swftest;

namespace {

// A whole movie built the way a script builds it: everything by name, late bound.
TEST(Script, BuildsAMovieByName) {
  TempDir dir;
  auto movie = Create<IDispatch>(u"Vantor.swfMovie", IID_IDispatch);
  auto shape = Create<IDispatch>(u"Vantor.swfObject", IID_IDispatch);
  auto button = Create<IDispatch>(u"Vantor.swfObject", IID_IDispatch);
  auto action = Create<IDispatch>(u"Vantor.swfAction", IID_IDispatch);
  ASSERT_TRUE(movie && shape && button && action);

  // The name is written in lower case, so the lookup must ignore case.
  ASSERT_EQ(CallByName(movie.get(), u"setsize", {Int(6000), Int(4000)}), S_OK);
  ASSERT_EQ(CallByName(movie.get(), u"SetFrameRate", {Int(1)}), S_OK);
  ASSERT_EQ(CallByName(movie.get(), u"SetFrameBkColor", {Int(255), Int(255), Int(255)}), S_OK);
  ASSERT_EQ(CallByName(action.get(), u"MakeActionStop", {}), S_OK);
  ASSERT_EQ(CallByName(movie.get(), u"AddAction", {Object(action.get())}), S_OK);
  ASSERT_EQ(CallByName(shape.get(), u"MakeRectangle", {Int(0), Int(0), Int(6000), Int(4000)}), S_OK);
  ASSERT_EQ(CallByName(shape.get(), u"SetSolidFill", {Int(255), Int(0), Int(0), Int(255)}), S_OK);
  ASSERT_EQ(CallByName(movie.get(), u"AddObject", {Object(shape.get())}), S_OK);
  // The same action object is changed here, after AddAction has already been given it, and is then
  // queued on the button.
  ASSERT_EQ(CallByName(action.get(), u"MakeActionGotoFrame", {Int(0)}), S_OK);
  ASSERT_EQ(CallByName(button.get(), u"MakeButtonSimple",
                       {Object(shape.get()), Int(0), Int(100), Int(0), Int(0), Int(-128), Int(0), Int(0), Int(0)}),
            S_OK);
  ASSERT_EQ(CallByName(button.get(), u"QueueEvent", {Object(action.get()), Int(6)}), S_OK);
  ASSERT_EQ(CallByName(movie.get(), u"AddObject", {Object(button.get())}), S_OK);
  const std::string path = dir.File("script.swf");
  ASSERT_EQ(CallByName(movie.get(), u"WriteMovie", {Int(kWriteMovieGuard), Text(path)}), S_OK);

  VARIANT kind;
  VariantInit(&kind);
  ASSERT_EQ(CallByName(button.get(), u"ObjectType", {}, &kind), S_OK);
  // The kind is read through the ObjectType property with no arguments.
  EXPECT_EQ(kind.iVal, 1100);

  const auto file = ReadSwf(path);
  EXPECT_EQ(file.frameCount, 1);
  EXPECT_EQ(file.fileLength, file.actualSize);
  // The order expected in the file: one DefineShape3 and PlaceObject2 pair for the shape, then a
  // DefineButton2 and a PlaceObject2 for the button.
  EXPECT_EQ(swftest::TagNames(file),
            (swftest::TagNameList{"SetBackgroundColor", "DoAction", "DefineShape3", "PlaceObject2", "DefineButton2",
                                  "PlaceObject2", "ShowFrame"}));
  // Index 4 is the DefineButton2 of the tag list above.
  const auto def = DecodeDefineButton2(file.tags[4]);
  EXPECT_EQ(def.records[2].cxform.add[0], -128);
  EXPECT_EQ(def.condActions[0].condition1, 0x08);

  // A failing member reports through the exception record.
  EXPECT_EQ(CallByName(movie.get(), u"WriteMovie", {Int(kWriteMovieGuard), Text(dir.File("no/such.swf"))}),
            DISP_E_EXCEPTION);
}

}  // namespace
