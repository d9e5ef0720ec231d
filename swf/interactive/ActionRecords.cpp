#include "swf/interactive/ActionRecords.h"

#include "swf/core/SwfBuffer.h"

namespace swf {

void ActionStop::Write(SwfBuffer& buffer) const { buffer.WriteUI8(0x07); }

void ActionPlay::Write(SwfBuffer& buffer) const { buffer.WriteUI8(0x06); }

void ActionGotoFrame::Write(SwfBuffer& buffer) const {
  buffer.WriteUI8(0x81);
  buffer.WriteUI16(2);
  buffer.WriteUI16(static_cast<uint32_t>(frameIndex_));
}

void ActionGetURL::Write(SwfBuffer& buffer) const {
  SwfBuffer payload;
  payload.WriteString(url_, true);
  payload.WriteString(target_, true);
  buffer.WriteUI8(0x83);
  buffer.WriteUI16(payload.TotalLength());
  buffer.Append(payload);
}

void WriteActionList(const ActionRecordList& records, SwfBuffer& buffer) {
  for (const auto& record : records) record->Write(buffer);
  buffer.WriteUI8(0);
}

}  // namespace swf
