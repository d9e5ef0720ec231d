#pragma once

#include <cstdint>

#include "swf/interactive/ActionRecords.h"

namespace swf {

class SwfBuffer;

// BUTTONCONDACTION: the event conditions and the actions run on any of them.
struct ButtonCondAction {
  // The condition word, first byte in the high 8 bits, as it is written.
  uint16_t Conditions = 0;
  ActionRecordList Actions;

  // Not the last record: CondActionSize, then the conditions and the actions.
  void Write(SwfBuffer& buffer) const;
  // The last record: CondActionSize 0.
  void WriteLast(SwfBuffer& buffer) const;
};

}  // namespace swf
