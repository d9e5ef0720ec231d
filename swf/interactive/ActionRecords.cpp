/*
 * Action records are written as one code byte each, with a length-prefixed payload for GotoFrame
 * and GetURL; a list of them closes with the end code.
 */
#include "swf/interactive/ActionRecords.h"

#include "swf/core/SwfBuffer.h"
#include "swf/interactive/ActionCode.h"

namespace swf {
namespace {

void WriteCode(ActionCode code, SwfBuffer& buffer) { buffer.WriteUI8(static_cast<uint8_t>(code)); }

}  // namespace

void ActionStopRecord::Write(SwfBuffer& buffer) const { WriteCode(ActionCode::Stop, buffer); }

void ActionPlayRecord::Write(SwfBuffer& buffer) const { WriteCode(ActionCode::Play, buffer); }

void ActionGotoFrameRecord::Write(SwfBuffer& buffer) const {
  WriteCode(ActionCode::GotoFrame, buffer);
  // The payload length is always 2, the frame index alone.
  buffer.WriteUI16(2);
  buffer.WriteUI16(static_cast<uint32_t>(frameIndex_));
}

void ActionGetURLRecord::Write(SwfBuffer& buffer) const {
  // The payload is built apart so its length is known before the header: url "a.swf" and an empty
  // target give 5+1+0+1 = 7 bytes.
  SwfBuffer payload;
  payload.WriteString(url_, true);
  payload.WriteString(target_, true);
  WriteCode(ActionCode::GetURL, buffer);
  buffer.WriteUI16(payload.TotalLength());
  buffer.Append(payload);
}

void WriteActionList(const ActionRecordList& records, SwfBuffer& buffer) {
  for (const auto& record : records) record->Write(buffer);
  WriteCode(ActionCode::End, buffer);
}

}  // namespace swf
