/*
 * Checks the tags a ButtonObject writes once it is added to a frame: its state shapes are defined
 * before the DefineButton2, and only the button itself is placed. Each test adds a button to
 * `movie_`, writes and re-reads the movie through `WriteAndRead`, and decodes the button
 * definition by tag position. The position depends on how many shapes precede it: four distinct
 * states put it at index 4, and one shared state at index 1. Event queueing must happen before the
 * first AddObject, since the definition is fixed from then on.
 */
#include <gtest/gtest.h>

#include "swf/core/CharacterIds.h"
#include "swf/interactive/Action.h"
#include "swf/interactive/ButtonObject.h"
#include "swf/movie/Movie.h"
#include "swf/shapes/RectangleShape.h"
#include "tests/support/MovieFixture.h"
#include "tests/support/SwfReader.h"
#include "tests/support/TagNames.h"

using namespace swf;

namespace {

class Buttons : public swftest::MovieFixture {
 protected:
  // Each call makes a new 100 by 50 shape, so four calls give four separately defined characters.
  std::shared_ptr<RectangleShape> Rectangle() { return std::make_shared<RectangleShape>(0, 0, 100, 50); }
};

// The states take ids 1 to 4 in constructor order and the button takes id 5. The last five bytes
// are the single condition record: no size because it is the last one, no condition bits, and an
// empty action list.
TEST_F(Buttons, FourStateButtonDefinesItsStatesFirstAndPlacesOnlyItself) {
  auto a = Rectangle(), b = Rectangle(), c = Rectangle(), d = Rectangle();
  ButtonObject button(a, b, c, d);
  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(button).ok());
  const auto file = WriteAndRead();
  EXPECT_EQ(swftest::TagNames(file),
            (swftest::TagNameList{"DefineShape3", "DefineShape3", "DefineShape3", "DefineShape3", "DefineButton2",
                                  "PlaceObject2", "ShowFrame"}));

  const auto def = swftest::DecodeDefineButton2(file.tags[4]);
  EXPECT_EQ(def.id, 5);
  EXPECT_EQ(def.actionOffset, 31);
  ASSERT_EQ(def.records.size(), 4u);
  const uint8_t states[] = {0x1, 0x2, 0x4, 0x8};  // up, over, down, hit
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(def.records[i].states, states[i]);
    EXPECT_EQ(def.records[i].characterId, i + 1);
    EXPECT_EQ(def.records[i].depth, 1);
    EXPECT_TRUE(def.records[i].identityMatrixByte);
    EXPECT_FALSE(def.records[i].cxform.hasAdd || def.records[i].cxform.hasMult);
  }
  ASSERT_EQ(def.condActions.size(), 1u);
  EXPECT_EQ(def.condActions[0].size, 0);
  EXPECT_EQ(swftest::Hex(std::span(file.tags[4].body).last(5)), "00 00 00 00 00");
  EXPECT_EQ(swftest::DecodePlaceObject2(file.tags[5]).characterId, 5);
}

// With one shape, the hit state reuses the over tint, and the up state has no transform. The
// offsets span -128 to 128, and 128 needs 9 signed bits, hence nbits 9.
TEST_F(Buttons, SimpleButtonTintsOverDownAndHit) {
  auto s = Rectangle();
  ButtonObject button(s, {128, 34, 34, 0}, {128, -128, 0, 0});
  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(button).ok());
  const auto file = WriteAndRead();
  const auto def = swftest::DecodeDefineButton2(file.tags[1]);
  ASSERT_EQ(def.records.size(), 4u);
  EXPECT_FALSE(def.records[0].cxform.hasAdd);
  const int32_t expected[4][4] = {{0, 0, 0, 0}, {128, 34, 34, 0}, {128, -128, 0, 0}, {128, 34, 34, 0}};
  for (int i = 1; i < 4; ++i) {
    const auto& cx = def.records[i].cxform;
    EXPECT_TRUE(cx.hasAdd && !cx.hasMult);
    EXPECT_EQ(cx.nbits, 9);
    EXPECT_EQ(std::vector<int32_t>(cx.add, cx.add + 4), std::vector<int32_t>(expected[i], expected[i] + 4));
    EXPECT_EQ(def.records[i].characterId, def.records[0].characterId);
  }
}

// Offsets far outside the byte range are cut to plus or minus 255, so the record still encodes in
// a small field.
TEST_F(Buttons, ColourOffsetsAreClampedToWhatAPlayerShows) {
  auto s = Rectangle();
  ButtonObject button(s, {32767, -32768, 0, 0}, {0, 0, 0, 0});
  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(button).ok());
  const auto def = swftest::DecodeDefineButton2(WriteAndRead().tags[1]);
  EXPECT_EQ(def.records[1].cxform.add[0], 255);
  EXPECT_EQ(def.records[1].cxform.add[1], -255);
}

// All queued events merge their bits into one record and their actions run in queue order. Event 1
// sets the second condition byte, and events 2 to 9 set the first. The action codes are the SWF
// stop (0x07), play (0x06) and goto-frame (0x81).
TEST_F(Buttons, QueuedEventsShareOneConditionActionRecord) {
  const struct {
    std::vector<std::pair<std::shared_ptr<Action>, int>> queue;
    uint8_t first, second;
    std::vector<uint8_t> codes;
  } cases[] = {
      {{{std::make_shared<StopAction>(), 6}, {std::make_shared<PlayAction>(), 9}}, 0x09, 0x00, {0x07, 0x06}},
      {{{std::make_shared<StopAction>(), 1}}, 0x00, 0x01, {0x07}},
      {{{std::make_shared<StopAction>(), 2}, {std::make_shared<StopAction>(), 3}, {std::make_shared<StopAction>(), 4}, {std::make_shared<StopAction>(), 5}},
       0xF0, 0x00, {0x07, 0x07, 0x07, 0x07}},
      {{{std::make_shared<GotoFrameAction>(2), 7}, {std::make_shared<StopAction>(), 8}}, 0x06, 0x00, {0x81, 0x07}},
  };
  for (const auto& c : cases) {
    ButtonObject button(Rectangle(), Rectangle(), Rectangle(), Rectangle());
    for (const auto& [action, event] : c.queue) {
      EXPECT_TRUE(button.QueueEvent(*action, event).ok());
    }
    ASSERT_TRUE(movie_.GetFrame(0)->AddObject(button).ok());
    const auto def = swftest::DecodeDefineButton2(WriteAndRead().tags[4]);
    ASSERT_EQ(def.condActions.size(), 1u);
    EXPECT_EQ(def.condActions[0].condition1, c.first);
    EXPECT_EQ(def.condActions[0].condition2, c.second);
    std::vector<uint8_t> codes;
    for (const auto& a : def.condActions[0].actions) codes.push_back(a.code);
    EXPECT_EQ(codes, c.codes);
  }
}

// Only events 1 to 9 are accepted. After AddObject the definition is final, so the late Stop is
// never written and the record stays empty.
TEST_F(Buttons, UnknownEventsAndLateQueueingAreRefused) {
  ButtonObject button(Rectangle(), Rectangle(), Rectangle(), Rectangle());
  EXPECT_FALSE(button.QueueEvent(StopAction(), 0).ok());
  EXPECT_FALSE(button.QueueEvent(StopAction(), 10).ok());
  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(button).ok());
  const Status late = button.QueueEvent(StopAction(), 6);
  EXPECT_FALSE(late.ok());
  EXPECT_NE(late.Message().find("already"), std::string::npos);
  const auto def = swftest::DecodeDefineButton2(WriteAndRead().tags[4]);
  EXPECT_TRUE(def.condActions[0].actions.empty());
  EXPECT_EQ(def.condActions[0].condition1, 0);
}

// The second AddObject places the button again without redefining it. The button keeps its own
// hold on the state, so releasing the caller's pointer changes nothing. The Translate ends up in
// the state record's matrix.
TEST_F(Buttons, DefinedOnceAndStatesMayGoAwayAfterwards) {
  auto state = Rectangle();
  state->Translate(10, 20);
  ButtonObject button(state, {255, 0, 0, 0}, {0, 0, 255, 0});
  ASSERT_TRUE(button.QueueEvent(GotoFrameAction(1), 6).ok());
  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(button).ok());
  state.reset();  // the caller lets go of the state shape
  ASSERT_TRUE(movie_.GetFrame(2)->AddObject(button).ok());
  const auto file = WriteAndRead();
  EXPECT_EQ(swftest::TagNames(file),
            (swftest::TagNameList{"DefineShape3", "DefineButton2", "PlaceObject2", "ShowFrame", "ShowFrame",
                                  "PlaceObject2", "ShowFrame"}));
  const auto def = swftest::DecodeDefineButton2(file.tags[1]);
  EXPECT_FALSE(def.records[0].identityMatrixByte);
  EXPECT_EQ(def.records[0].matrix.translateX, 10);
  EXPECT_EQ(def.records[0].matrix.translateY, 20);
}

// A shape placed before joining a button keeps its own placement. Once it is a state, adding it to
// frame 1 still returns ok but writes nothing, so frame 1 is a bare ShowFrame.
TEST_F(Buttons, StatesAreNeverPlacedByThemselvesAfterwards) {
  auto state = Rectangle();
  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(*state).ok());  // placed: not a state yet
  ButtonObject button(state, {0, 0, 0, 0}, {0, 0, 0, 0});
  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(button).ok());
  ASSERT_TRUE(movie_.GetFrame(1)->AddObject(*state).ok());
  const auto file = WriteAndRead();
  EXPECT_EQ(swftest::TagNames(file),
            (swftest::TagNameList{"DefineShape3", "PlaceObject2", "DefineButton2", "PlaceObject2", "ShowFrame",
                                  "ShowFrame"}));
}

// A null state makes AddObject fail before anything is defined, so the movie holds no definition
// of the button.
TEST_F(Buttons, MissingStateIsRefused) {
  ButtonObject button(Rectangle(), nullptr, Rectangle(), Rectangle());
  EXPECT_FALSE(movie_.GetFrame(0)->AddObject(button).ok());
  EXPECT_FALSE(button.DefinedIn(movie_));
}

}  // namespace
