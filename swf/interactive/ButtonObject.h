#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "swf/interactive/ButtonCondAction.h"
#include "swf/movie/DisplayObject.h"

namespace swf {

class Action;
class ShapeBase;

// A button: four state shapes (up, over, down, hit test), or one shape for all four
// tinted by colour offsets in the over, down and hit states, and the actions it runs
// on pointer events. It reads its states each time it defines itself: when it is
// first added to a movie.
class ButtonObject : public DisplayObject {
 public:
  using ColorOffset = std::array<int32_t, 4>;  // red, green, blue, alpha

  ButtonObject(std::shared_ptr<ShapeBase> up, std::shared_ptr<ShapeBase> over,
               std::shared_ptr<ShapeBase> down, std::shared_ptr<ShapeBase> hitTest);
  // Over and hit-test states offset by overColor, the down state by downColor.
  // Offsets are clamped to -255..255: a player clamps the tinted colour anyway.
  ButtonObject(std::shared_ptr<ShapeBase> state, const ColorOffset& overColor,
               const ColorOffset& downColor);

  // Runs the action on the event (1 to 9, below). All queued actions run, in queue
  // order, on every event queued. Refused for other events and once the button is
  // in a movie, since its definition is then made.
  //   1 pointer leaves while pressed (menus)   2 enters while pressed (menus)
  //   3 released outside   4 dragged back over   5 dragged out   6 released over (a click)
  //   7 pressed   8 rolled out   9 rolled over
  Status QueueEvent(const Action& action, int32_t iEvent);

  Status AddToFrame(Frame& frame, Movie& movie) override;

 private:
  std::array<std::shared_ptr<ShapeBase>, 4> states_;
  bool simple_;
  ColorOffset overColor_{};
  ColorOffset downColor_{};
  ColorOffset hitColor_{};
  std::shared_ptr<ButtonCondAction> eventActions_ = std::make_shared<ButtonCondAction>();
  bool everDefined_ = false;
};

}  // namespace swf
