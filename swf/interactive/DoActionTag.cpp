/*
 * A DoAction tag is written as its action records followed by the end code.
 */
#include "swf/interactive/DoActionTag.h"

#include "swf/core/SwfBuffer.h"

namespace swf {

void DoActionTag::Write(SwfBuffer& buffer) const {
  SwfBuffer body;
  WriteActionList(records_, body);
  buffer.WriteTag(TagCode::DoAction, body);
}

}  // namespace swf
