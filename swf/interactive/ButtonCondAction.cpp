/*
 * A button's condition-action record is written with its conditions as two bytes, high byte first,
 * followed by its action list.
 */
#include "swf/interactive/ButtonCondAction.h"

#include "swf/core/SwfBuffer.h"

namespace swf {
namespace {

void WriteConditions(uint16_t conditions, SwfBuffer& buffer) {
  buffer.WriteUI8(conditions >> 8);
  buffer.WriteUI8(conditions & 0xFF);
}

}  // namespace

void ButtonCondAction::Write(SwfBuffer& buffer) const {
  SwfBuffer record;
  WriteConditions(Conditions, record);
  WriteActionList(Actions, record);
  // CondActionSize counts its own 2 bytes, so it is the offset from this field to the next record.
  buffer.WriteUI16(record.TotalLength() + 2);
  buffer.Append(record);
}

void ButtonCondAction::WriteLast(SwfBuffer& buffer) const {
  buffer.WriteUI16(0);
  WriteConditions(Conditions, buffer);
  for (const auto& action : Actions) action->Write(buffer);
  buffer.Align();
  buffer.WriteUI8(0);
}

}  // namespace swf
