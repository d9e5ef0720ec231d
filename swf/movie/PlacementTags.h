#pragma once

#include <cstdint>
#include <optional>

#include "swf/core/Matrix.h"
#include "swf/core/Tag.h"

namespace swf {

// PlaceObject2 (code 26), as the library uses it: a new character at a depth, with
// an optional matrix. The depth is replaced by the assigned one when the movie is
// written.
class PlaceObject2Tag : public Tag {
 public:
  PlaceObject2Tag(uint16_t depth, uint16_t characterId, std::optional<Matrix> matrix);
  void Write(SwfBuffer& buffer) const override;

  uint16_t Depth() const { return depth_; }
  void SetDepth(uint16_t depth) { depth_ = depth; }
  uint16_t CharacterId() const { return characterId_; }

 private:
  uint16_t depth_;
  uint16_t characterId_;
  std::optional<Matrix> matrix_;
};

// RemoveObject (code 5).
class RemoveObjectTag : public Tag {
 public:
  RemoveObjectTag(uint16_t characterId, uint16_t depth)
      : characterId_(characterId), depth_(depth) {}
  void Write(SwfBuffer& buffer) const override;

  uint16_t Depth() const { return depth_; }
  void SetDepth(uint16_t depth) { depth_ = depth; }

 private:
  uint16_t characterId_;
  uint16_t depth_;
};

}  // namespace swf
