/*
 * Objects keep one definition per movie file, keyed by a weak pointer to the file's identity, and
 * place or remove themselves with tags the movie indexes for later depth assignment.
 */
#include "swf/movie/DisplayObject.h"

#include <memory>
#include <vector>

#include "swf/movie/Movie.h"
#include "swf/movie/PlacementTags.h"

namespace swf {
namespace {

bool SameFile(const std::weak_ptr<const void>& a, const std::shared_ptr<const void>& b) {
  // Control blocks are compared, not addresses: an entry left by an earlier file never matches a
  // new file's pointer.
  return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

int32_t DisplayObject::CharacterIdIn(const Movie& movie) const {
  for (const Definition& definition : definitions_) {
    if (SameFile(definition.File, movie.File())) return definition.CharacterId;
  }
  return -1;
}

void DisplayObject::SetDefined(const Movie& movie, int32_t characterId) {
  std::erase_if(definitions_, [&movie](const Definition& definition) {
    // Entries for this file and for files already gone are dropped, so at most one entry per live
    // file remains.
    return definition.File.expired() || SameFile(definition.File, movie.File());
  });
  definitions_.push_back(Definition{movie.File(), characterId});
  characterId_ = characterId;
}

void DisplayObject::PlaceOnFrame(Frame& frame, Movie& movie) {
  const int32_t id = CharacterIdIn(movie);
  auto tag = std::make_unique<PlaceObject2Tag>(depth_, static_cast<uint16_t>(id),
                                               HasTransform() ? BuildMatrix() : std::nullopt);
  // depth_ is only the sort key here; AssignDepths later sets the tag's final depth.
  movie.RecordPlacement(id, tag.get(), depth_);
  frame.Append(std::move(tag));
}

void DisplayObject::RemoveFromFrame(Frame& frame, Movie& movie) {
  // Not defined in this file: the removal names no character of it (0xFFFF).
  const int32_t id = CharacterIdIn(movie);
  auto tag = std::make_unique<RemoveObjectTag>(static_cast<uint16_t>(id), depth_);
  movie.RecordRemoval(id, tag.get());
  frame.Append(std::move(tag));
}

}  // namespace swf
