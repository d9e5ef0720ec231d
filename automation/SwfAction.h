#pragma once

#include <memory>

#include "automation/ServerObject.h"
#include "automation/VantorInterfaces.h"
#include "swf/interactive/Action.h"

namespace vantor {

// Holds one action for a frame or a button event.
class SwfAction : public Dispatch<IswfAction, IID_IswfAction> {
 public:
  SwfAction() { OwnObjects<SwfAction>::Add(this); }
  ~SwfAction() { OwnObjects<SwfAction>::Remove(this); }

  // The URL and the target of MakeActionGotoURL(Target) hold at most 255 bytes each
  // once converted; longer ones are refused and the held action stays.
  VANTOR_IswfAction_MEMBERS(VANTOR_OVERRIDING_MEMBER)

  // Null while the object holds no action (kind 0).
  const swf::Action* HeldAction() const { return action_.get(); }
  int32_t Kind() const { return kind_; }

 protected:
  void* FindInterface(REFIID iid);

 private:
  HRESULT Hold(std::unique_ptr<swf::Action> action, int32_t kind);

  std::unique_ptr<swf::Action> action_;
  int32_t kind_ = 0;
};

}  // namespace vantor
