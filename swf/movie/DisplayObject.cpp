#include "swf/movie/DisplayObject.h"

#include <memory>

#include "swf/movie/Movie.h"
#include "swf/movie/PlacementTags.h"

namespace swf {

void DisplayObject::PlaceOnFrame(Frame& frame, Movie& movie) {
  auto tag = std::make_unique<PlaceObject2Tag>(
      depth_, static_cast<uint16_t>(characterId_),
      HasTransform() ? BuildMatrix() : std::nullopt);
  movie.RecordPlacement(characterId_, tag.get(), depth_);
  frame.Append(std::move(tag));
}

void DisplayObject::RemoveFromFrame(Frame& frame, Movie& movie) {
  auto tag = std::make_unique<RemoveObjectTag>(static_cast<uint16_t>(characterId_), depth_);
  movie.RecordRemoval(characterId_, tag.get());
  frame.Append(std::move(tag));
}

}  // namespace swf
