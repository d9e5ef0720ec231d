#pragma once

#include "swf/core/Tag.h"
#include "swf/interactive/ActionRecords.h"

namespace swf {

// DoAction (code 12): the frame's action records and the ActionEndFlag.
class DoActionTag : public Tag {
 public:
  void Add(std::unique_ptr<ActionRecord> record) { records_.push_back(std::move(record)); }
  void Write(SwfBuffer& buffer) const override;

 private:
  ActionRecordList records_;
};

}  // namespace swf
