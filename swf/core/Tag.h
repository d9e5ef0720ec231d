#pragma once

#include <cstdint>

#include "swf/core/CharacterIds.h"

namespace swf {

class SwfBuffer;

// A SWF tag object. Write builds the body in a fresh buffer and appends the whole
// tag, header included.
class Tag {
 public:
  virtual ~Tag() = default;
  virtual void Write(SwfBuffer& buffer) const = 0;
  virtual bool IsShowFrame() const { return false; }
};

// A tag that defines a character. Its id is drawn when the tag object is made; the
// movie that takes the definition may give it another (Movie::Define).
class CharacterTag : public Tag {
 public:
  uint16_t CharacterId() const { return characterId_; }
  void SetCharacterId(uint16_t id) { characterId_ = id; }

 protected:
  CharacterTag() : characterId_(NextCharacterId()) {}

 private:
  uint16_t characterId_;
};

}  // namespace swf
