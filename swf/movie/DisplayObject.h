#pragma once

#include <cstdint>
#include <optional>

#include "swf/core/Matrix.h"
#include "swf/core/Status.h"

namespace swf {

class Frame;
class Movie;

// Everything a caller can add to a frame. Added for the first time, an object
// appends its definition tags; then it places itself with a PlaceObject2 tag.
class DisplayObject {
 public:
  virtual ~DisplayObject() = default;

  // Appends the definition (if needed) and the placement. On failure the object is
  // not placed and the reason is returned.
  virtual Status AddToFrame(Frame& frame, Movie& movie) = 0;
  virtual void RemoveFromFrame(Frame& frame, Movie& movie);
  virtual bool HasTransform() const { return false; }
  virtual std::optional<Matrix> BuildMatrix() const { return std::nullopt; }

  // Stores the low 16 bits; takes effect at the next placement.
  void SetDepth(int32_t depth) { depth_ = static_cast<uint16_t>(depth); }
  uint16_t Depth() const { return depth_; }
  bool Defined() const { return defined_; }
  bool InButton() const { return inButton_; }
  // A button state is defined by its button and never placed by itself.
  void SetInButton() { inButton_ = true; }
  int32_t CharacterId() const { return characterId_; }

 protected:
  void PlaceOnFrame(Frame& frame, Movie& movie);
  // For kinds whose definition takes its id before it is written.
  void SetCharacterId(int32_t characterId) { characterId_ = characterId; }
  void SetDefined(int32_t characterId) {
    characterId_ = characterId;
    defined_ = true;
  }
  // Called by setters that change the definition: the next addition defines anew.
  void ClearDefined() { defined_ = false; }

 private:
  uint16_t depth_ = 1;
  bool defined_ = false;
  bool inButton_ = false;
  int32_t characterId_ = -1;
};

}  // namespace swf
