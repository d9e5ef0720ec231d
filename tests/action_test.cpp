/*
 * Checks the bytes that actions write into a DoAction tag, and that appending an action copies its
 * records so that they outlive the action. DoActionHex appends every action to one tag and gives
 * the written tag as hex.
 */
#include <gtest/gtest.h>

#include "swf/interactive/Action.h"
#include "swf/interactive/ButtonCondAction.h"
#include "swf/interactive/DoActionTag.h"
#include "tests/support/BufferBytes.h"

using namespace swf;
using swftest::HexWritten;

namespace {

std::string DoActionHex(const std::vector<const Action*>& actions) {
  DoActionTag tag;
  for (const Action* action : actions) action->AppendToDoAction(tag);
  return HexWritten([&](SwfBuffer& b) { tag.Write(b); });
}

// In "goto cut to 16 bits", 70000 is 0x11170, whose low 16 bits 0x1170 show as "70 11". The target
// case's 09 counts "a" and its NUL (2) plus "_blank" and its NUL (7).
TEST(Actions, RecordEncodings) {
  const std::string sixChars = "_blank";
  const struct {
    const char* name;
    std::unique_ptr<Action> action;
    const char* hex;
  } cases[] = {
      {"stop", std::make_unique<StopAction>(), "02 03 07 00"},
      {"play", std::make_unique<PlayAction>(), "02 03 06 00"},
      {"goto 3", std::make_unique<GotoFrameAction>(3), "06 03 81 02 00 03 00 00"},
      {"goto cut to 16 bits", std::make_unique<GotoFrameAction>(70000), "06 03 81 02 00 70 11 00"},
      {"url", std::make_unique<GetUrlAction>("a"), "07 03 83 03 00 61 00 00 00"},
      {"url and target", std::make_unique<GetUrlAction>("a", sixChars),
       "0D 03 83 09 00 61 00 5F 62 6C 61 6E 6B 00 00"},
      {"url cut at a 0 byte", std::make_unique<GetUrlAction>(std::string("a\0b", 3)),
       "07 03 83 03 00 61 00 00 00"},
  };
  for (const auto& c : cases) EXPECT_EQ(DoActionHex({c.action.get()}), c.hex) << c.name;
  // A tag with no actions is one byte long.
  EXPECT_EQ(DoActionHex({}), "01 03 00");
}

TEST(Actions, EachAppendIsAnIndependentCopy) {
  DoActionTag frame1, frame2;
  ButtonCondAction button;
  {
    GetUrlAction url("http://x", "_top");
    url.AppendToDoAction(frame1);
    url.AppendToDoAction(frame2);
    url.AppendToButton(button);
  }  // the action is gone; its records stay
  const std::string hex1 = HexWritten([&](SwfBuffer& b) { frame1.Write(b); });
  EXPECT_EQ(hex1, HexWritten([&](SwfBuffer& b) { frame2.Write(b); }));
  SwfBuffer tail;
  // hex1.substr(6) skips the tag's two header bytes, which print as six characters with their
  // spaces.
  button.WriteLast(tail);
  // The button's record after its five header bytes has the frame's record bytes.
  EXPECT_EQ(swftest::Hex(tail.Bytes().subspan(4)), hex1.substr(6));
}

}  // namespace
