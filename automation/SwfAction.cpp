/*
 * Builds one swf action into an automation object, replacing whatever action it held before. Each
 * Make member constructs its action, and Hold stores it with a kind number from 1 to 5. That
 * number matches the member's dispatch id in VantorMembers.h. The two URL members first convert
 * their BSTRs, and they refuse any string over 255 bytes without calling Hold, so the earlier
 * action and kind stay in place.
 */
#include "automation/SwfAction.h"

#include "automation/Failure.h"

namespace vantor {
namespace {

// The limit applies to each converted string on its own: 255 bytes passes and 256 is refused.
constexpr size_t kMaxUrlBytes = 255;

}  // namespace

void* SwfAction::FindInterface(REFIID iid) {
  if (iid == IID_IswfAction || iid == IID_IDispatch || iid == IID_IUnknown) return static_cast<IswfAction*>(this);
  // The class id hands back the object itself. AddAction and QueueEvent query with CLSID_swfAction
  // to reach an SwfAction behind a plain IUnknown.
  if (iid == CLSID_swfAction) return this;
  return nullptr;
}

HRESULT SwfAction::Hold(std::unique_ptr<swf::Action> action, int32_t kind) {
  action_ = std::move(action);
  kind_ = kind;
  return S_OK;
}

HRESULT SwfAction::MakeActionStop() { return Hold(std::make_unique<swf::StopAction>(), 1); }

HRESULT SwfAction::MakeActionPlay() { return Hold(std::make_unique<swf::PlayAction>(), 2); }

HRESULT SwfAction::MakeActionGotoFrame(int32_t frame) {
  return Hold(std::make_unique<swf::GotoFrameAction>(frame), 3);
}

HRESULT SwfAction::MakeActionGotoURL(BSTR url) {
  const std::string converted = platform::BstrToAnsi(url);
  if (converted.size() > kMaxUrlBytes) return Fail(E_INVALIDARG, "the URL is longer than the 255 bytes an action holds");
  return Hold(std::make_unique<swf::GetUrlAction>(converted), 4);
}

HRESULT SwfAction::MakeActionGotoURLTarget(BSTR url, BSTR target) {
  const std::string convertedUrl = platform::BstrToAnsi(url);
  const std::string convertedTarget = platform::BstrToAnsi(target);
  if (convertedUrl.size() > kMaxUrlBytes) {
    return Fail(E_INVALIDARG, "the URL is longer than the 255 bytes an action holds");
  }
  if (convertedTarget.size() > kMaxUrlBytes) {
    return Fail(E_INVALIDARG, "the target is longer than the 255 bytes an action holds");
  }
  return Hold(std::make_unique<swf::GetUrlAction>(convertedUrl, convertedTarget), 5);
}

}  // namespace vantor
