#pragma once

#include <cstdint>

namespace swf {

// The codes of the actions this library writes: ActionStop, ActionPlay, ActionGotoFrame
// and ActionGetURL of the SWF file format documentation, and the ActionEndFlag that
// closes a list. Codes from 0x80 carry a payload.
enum class ActionCode : uint8_t {
  End = 0x00,
  Play = 0x06,
  Stop = 0x07,
  GotoFrame = 0x81,
  GetURL = 0x83,
};

}  // namespace swf
