/*
 * A button defines its four state shapes, then a DefineButton2 tag with one record per state and
 * its single shared condition-action record, and places itself. QueueEvent ORs each event's flag
 * into that record and appends the action's record to it.
 */
#include "swf/interactive/ButtonObject.h"

#include <algorithm>
#include <string>

#include "swf/interactive/Action.h"
#include "swf/interactive/DefineButton2Tag.h"
#include "swf/movie/Movie.h"
#include "swf/shapes/ShapeBase.h"

namespace swf {
namespace {

ButtonObject::ColorOffset Clamped(ButtonObject::ColorOffset offset) {
  for (int32_t& term : offset) term = std::clamp(term, -255, 255);
  return offset;
}

// The condition word of BUTTONCONDACTION, first byte in the high 8 bits.
uint16_t ConditionFlag(int32_t iEvent) {
  if (iEvent == 1) return 0x0001;  // CondOverDownToIdle, the low bit of the second byte
  // Events 2 to 9 take bits from 0x8000 downward: event 2 gives 0x8000, event 6 gives 0x0800,
  // event 9 gives 0x0100.
  return static_cast<uint16_t>(0x8000 >> (iEvent - 2));
}

}  // namespace

ButtonObject::ButtonObject(std::shared_ptr<ShapeBase> up, std::shared_ptr<ShapeBase> over,
                           std::shared_ptr<ShapeBase> down, std::shared_ptr<ShapeBase> hitTest)
    : states_{std::move(up), std::move(over), std::move(down), std::move(hitTest)}, simple_(false) {}

ButtonObject::ButtonObject(std::shared_ptr<ShapeBase> state, const ColorOffset& overColor,
                           const ColorOffset& downColor)
    : states_{state, state, state, state},
      simple_(true),
      overColor_(Clamped(overColor)),
      downColor_(Clamped(downColor)),
      hitColor_(Clamped(overColor)) {}

Status ButtonObject::QueueEvent(const Action& action, int32_t iEvent) {
  // The tag holds eventActions_ through a shared pointer, so a later queue would change a
  // definition already made; everDefined_ is only ever set, never cleared, in this file.
  if (everDefined_) {
    return Status::Error("the button is already in a movie: queue its events before adding it");
  }
  if (iEvent < 1 || iEvent > 9) {
    return Status::Error("button event " + std::to_string(iEvent) + " is not one of 1 to 9");
  }
  eventActions_->Conditions |= ConditionFlag(iEvent);
  action.AppendToButton(*eventActions_);
  return Status::Ok();
}

Status ButtonObject::AddToFrame(Frame& frame, Movie& movie) {
  if (!DefinedIn(movie)) {
    // Every state is checked before any is added, so a missing one leaves the frame and movie
    // untouched.
    for (const auto& state : states_) {
      if (!state) return Status::Error("a button needs a shape for each of its states");
    }
    for (const auto& state : states_) {
      state->SetInButton();
      if (Status status = state->AddToFrame(frame, movie); !status.ok()) return status;
    }

    auto tag = std::make_unique<DefineButton2Tag>();
    // The up state gets no tint, and the hit state uses the over offset, copied at construction.
    const ColorOffset* offsets[] = {nullptr, &overColor_, &downColor_, &hitColor_};
    for (int i = 0; i < 4; ++i) {
      const ShapeBase& state = *states_[i];
      ButtonRecord record;
      record.StateUp = i == 0;
      record.StateOver = i == 1;
      record.StateDown = i == 2;
      record.StateHitTest = i == 3;
      record.CharacterId = static_cast<uint16_t>(state.CharacterIdIn(movie));
      if (state.HasTransform()) record.PlaceMatrix = *state.BuildMatrix();
      if (simple_ && offsets[i]) record.ColorTransform = swf::ColorTransform::Add(*offsets[i]);
      tag->AddRecord(record);
    }
    tag->AddCondAction(eventActions_);
    everDefined_ = true;
    // Define may give the tag another id; that id becomes the button's definition in this movie.
    SetDefined(movie, movie.Define(*tag));
    frame.Append(std::move(tag));
  }
  PlaceOnFrame(frame, movie);
  return Status::Ok();
}

}  // namespace swf
