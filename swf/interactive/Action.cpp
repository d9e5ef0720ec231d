/*
 * Each append builds a fresh ActionRecord through the subclass's MakeRecord and hands it to a
 * button's condition-action record, to a DoAction tag, or to a new DoAction tag at the end of a
 * frame, so nothing written refers back to the action.
 */
#include "swf/interactive/Action.h"

#include "swf/core/TextUpToNul.h"
#include "swf/interactive/ButtonCondAction.h"
#include "swf/interactive/DoActionTag.h"
#include "swf/movie/Movie.h"

namespace swf {

void Action::AppendToButton(ButtonCondAction& eventActions) const {
  eventActions.Actions.push_back(MakeRecord());
}

void Action::AppendToDoAction(DoActionTag& doAction) const { doAction.Add(MakeRecord()); }

void Action::AppendToFrame(Frame& frame) const {
  auto tag = std::make_unique<DoActionTag>();
  AppendToDoAction(*tag);
  frame.Append(std::move(tag));
}

std::unique_ptr<ActionRecord> StopAction::MakeRecord() const { return std::make_unique<ActionStopRecord>(); }

std::unique_ptr<ActionRecord> PlayAction::MakeRecord() const { return std::make_unique<ActionPlayRecord>(); }

std::unique_ptr<ActionRecord> GotoFrameAction::MakeRecord() const {
  return std::make_unique<ActionGotoFrameRecord>(frameIndex_);
}

// Both strings are trimmed here, so what is stored is exactly what the 0-terminated record fields
// can carry.
GetUrlAction::GetUrlAction(std::string url, std::string target)
    : url_(TextUpToNul(std::move(url))), target_(TextUpToNul(std::move(target))) {}

std::unique_ptr<ActionRecord> GetUrlAction::MakeRecord() const {
  return std::make_unique<ActionGetURLRecord>(url_, target_);
}

}  // namespace swf
