#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace swf {

class SwfBuffer;

// An ACTIONRECORD: UI8 code; codes from 0x80 carry a UI16 payload length and the payload.
// Each record is named after its action in the SWF documentation; callers make them
// through the actions of Action.h.
class ActionRecord {
 public:
  virtual ~ActionRecord() = default;
  virtual void Write(SwfBuffer& buffer) const = 0;
};

using ActionRecordList = std::vector<std::unique_ptr<ActionRecord>>;

class ActionStopRecord : public ActionRecord {
 public:
  void Write(SwfBuffer& buffer) const override;
};

class ActionPlayRecord : public ActionRecord {
 public:
  void Write(SwfBuffer& buffer) const override;
};

// Frames count from 0; the low 16 bits of the index are written.
class ActionGotoFrameRecord : public ActionRecord {
 public:
  explicit ActionGotoFrameRecord(int32_t frameIndex) : frameIndex_(frameIndex) {}
  void Write(SwfBuffer& buffer) const override;

 private:
  int32_t frameIndex_;
};

class ActionGetURLRecord : public ActionRecord {
 public:
  ActionGetURLRecord(std::string url, std::string target)
      : url_(std::move(url)), target_(std::move(target)) {}
  void Write(SwfBuffer& buffer) const override;

 private:
  std::string url_;
  std::string target_;
};

// Writes each record, then the ActionEndFlag.
void WriteActionList(const ActionRecordList& records, SwfBuffer& buffer);

}  // namespace swf
