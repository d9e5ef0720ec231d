#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "swf/core/Matrix.h"
#include "swf/core/Status.h"

namespace swf {

class Frame;
class Movie;

// Everything a caller can add to a frame. Added for the first time to the file a
// movie is building, an object appends its definition tags there; then it places
// itself with a PlaceObject2 tag. Its definition belongs to that file: added to
// another movie, or to the same one after it was written, it defines itself again.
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
  // Whether the file the movie is building holds the object's current definition.
  bool DefinedIn(const Movie& movie) const { return CharacterIdIn(movie) >= 0; }
  // The id of that definition, or -1.
  int32_t CharacterIdIn(const Movie& movie) const;
  bool InButton() const { return inButton_; }
  // A button state is defined by its button and never placed by itself.
  void SetInButton() { inButton_ = true; }
  // The id of the latest definition, or the one drawn for it when the object was
  // made; -1 before either.
  int32_t CharacterId() const { return characterId_; }

 protected:
  void PlaceOnFrame(Frame& frame, Movie& movie);
  // For kinds whose definition takes its id before it is written.
  void SetCharacterId(int32_t characterId) { characterId_ = characterId; }
  // Records the definition just appended to one of the movie's frames.
  void SetDefined(const Movie& movie, int32_t characterId);
  // Called by setters that change the definition: the next addition defines anew,
  // in every movie.
  void ClearDefined() { definitions_.clear(); }

 private:
  struct Definition {
    std::weak_ptr<const void> File;  // Movie::File() of the file holding it
    int32_t CharacterId;
  };

  uint16_t depth_ = 1;
  bool inButton_ = false;
  int32_t characterId_ = -1;
  // One per file the object is defined in; those of files already written are
  // dropped as new ones come.
  std::vector<Definition> definitions_;
};

}  // namespace swf
