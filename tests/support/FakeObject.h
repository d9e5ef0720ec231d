#pragma once

#include <memory>

#include "swf/core/SwfBuffer.h"
#include "swf/movie/DisplayObject.h"
#include "swf/movie/Movie.h"
#include "swf/movie/PlacementTransform.h"

namespace swftest {

// A display object with a one-byte definition (tag code 1000), so that movie and
// placement tests do not depend on any real kind.
class FakeDefinitionTag : public swf::CharacterTag {
 public:
  static constexpr auto kCode = static_cast<swf::TagCode>(1000);
  void Write(swf::SwfBuffer& buffer) const override {
    swf::SwfBuffer body;
    body.WriteUI16(CharacterId());
    buffer.WriteTag(kCode, body);
  }
};

class FakeObject : public swf::DisplayObject {
 public:
  swf::Status AddToFrame(swf::Frame& frame, swf::Movie& movie) override {
    if (!DefinedIn(movie)) {
      auto tag = std::make_unique<FakeDefinitionTag>();
      SetDefined(movie, movie.Define(*tag));
      frame.Append(std::move(tag));
    }
    if (!InButton()) PlaceOnFrame(frame, movie);
    return swf::Status::Ok();
  }
  bool HasTransform() const override { return !transform.IsIdentity(); }
  std::optional<swf::Matrix> BuildMatrix() const override { return transform.BuildMatrix(bounds); }

  swf::PlacementTransform transform;
  swf::Rect bounds = swf::Rect::FromCorners(0, 0, 2000, 1000);
};

}  // namespace swftest
