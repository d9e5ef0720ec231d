#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "swf/interactive/ActionRecords.h"

namespace swf {

class DoActionTag;
class Frame;
struct ButtonCondAction;

// An action a caller can attach to a frame or queue on a button event. Each append
// makes a record of its own, so the action may be changed or destroyed afterwards.
class Action {
 public:
  virtual ~Action() = default;

  void AppendToButton(ButtonCondAction& eventActions) const;
  void AppendToDoAction(DoActionTag& doAction) const;
  // A DoAction tag of its own at the end of the frame.
  void AppendToFrame(Frame& frame) const;

 protected:
  virtual std::unique_ptr<ActionRecord> MakeRecord() const = 0;
};

class StopAction : public Action {
 protected:
  std::unique_ptr<ActionRecord> MakeRecord() const override;
};

class PlayAction : public Action {
 protected:
  std::unique_ptr<ActionRecord> MakeRecord() const override;
};

class GotoFrameAction : public Action {
 public:
  explicit GotoFrameAction(int32_t frameIndex) : frameIndex_(frameIndex) {}

 protected:
  std::unique_ptr<ActionRecord> MakeRecord() const override;

 private:
  int32_t frameIndex_;
};

// Strings are 8-bit text that ends at its first 0 byte, as the record stores them.
class GetUrlAction : public Action {
 public:
  explicit GetUrlAction(std::string url, std::string target = "");

 protected:
  std::unique_ptr<ActionRecord> MakeRecord() const override;

 private:
  std::string url_;
  std::string target_;
};

}  // namespace swf
