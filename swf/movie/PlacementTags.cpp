/*
 * Writes the two placement tags: each builds its body in a fresh buffer, then wraps it with its
 * tag code. PlaceObject2 writes eight one-bit flags, then depth, character id and the optional
 * matrix; RemoveObject writes only id and depth.
 */
#include "swf/movie/PlacementTags.h"

#include "swf/core/SwfBuffer.h"

namespace swf {

PlaceObject2Tag::PlaceObject2Tag(uint16_t depth, uint16_t characterId, std::optional<Matrix> matrix)
    : depth_(depth), characterId_(characterId), matrix_(std::move(matrix)) {}

void PlaceObject2Tag::Write(SwfBuffer& buffer) const {
  SwfBuffer body;
  body.WriteBits(0, 1);  // PlaceFlagHasClipActions
  body.WriteBits(0, 1);  // PlaceFlagHasClipDepth
  body.WriteBits(0, 1);  // PlaceFlagHasName
  body.WriteBits(0, 1);  // PlaceFlagHasRatio
  body.WriteBits(0, 1);  // PlaceFlagHasColorTransform
  // PlaceFlagHasMatrix is set exactly when a matrix was given, which tells a reader that matrix
  // bytes follow the character id.
  body.WriteBits(matrix_.has_value(), 1);
  body.WriteBits(1, 1);  // PlaceFlagHasCharacter
  body.WriteBits(0, 1);  // PlaceFlagMove
  body.WriteUI16(depth_);
  body.WriteUI16(characterId_);
  if (matrix_) matrix_->Write(body);
  buffer.WriteTag(TagCode::PlaceObject2, body);
}

void RemoveObjectTag::Write(SwfBuffer& buffer) const {
  SwfBuffer body;
  // The id comes before the depth here, the reverse of PlaceObject2's order.
  body.WriteUI16(characterId_);
  body.WriteUI16(depth_);
  buffer.WriteTag(TagCode::RemoveObject, body);
}

}  // namespace swf
