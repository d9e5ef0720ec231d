/*
 * DefineButton2 is written as character id, flags byte, ActionOffset, the button records with
 * their end flag, then each condition-action record, the last one with size 0.
 */
#include "swf/interactive/DefineButton2Tag.h"

#include "swf/core/SwfBuffer.h"

namespace swf {

void ButtonRecord::Write(SwfBuffer& buffer) const {
  // The four reserved bits and four state flags fill one byte, so the UI16 fields after them stay
  // aligned.
  buffer.WriteBits(0, 4);  // ButtonReserved
  buffer.WriteBits(StateHitTest, 1);
  buffer.WriteBits(StateDown, 1);
  buffer.WriteBits(StateOver, 1);
  buffer.WriteBits(StateUp, 1);
  buffer.WriteUI16(CharacterId);
  buffer.WriteUI16(PlaceDepth);
  PlaceMatrix.Write(buffer);
  ColorTransform.Write(buffer);
}

void DefineButton2Tag::Write(SwfBuffer& buffer) const {
  SwfBuffer body;
  body.WriteUI16(CharacterId());
  body.WriteUI8(0);  // ReservedFlags and TrackAsMenu

  SwfBuffer records;
  for (const ButtonRecord& record : records_) record.Write(records);
  records.WriteUI8(0);  // CharacterEndFlag

  // From the ActionOffset field to the first condition-action record.
  body.WriteUI16(condActions_.empty() ? 0 : records.TotalLength() + 2);
  body.Append(records);
  // Only the final record takes WriteLast, as its CondActionSize of 0 marks the end.
  for (size_t i = 0; i < condActions_.size(); ++i) {
    if (i + 1 < condActions_.size()) {
      condActions_[i]->Write(body);
    } else {
      condActions_[i]->WriteLast(body);
    }
  }
  buffer.WriteTag(TagCode::DefineButton2, body);
}

}  // namespace swf
