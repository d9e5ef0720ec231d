#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "swf/core/ColorTransform.h"
#include "swf/core/Matrix.h"
#include "swf/core/Tag.h"
#include "swf/interactive/ButtonCondAction.h"

namespace swf {

// BUTTONRECORD of DefineButton2: which states show the character, and how.
struct ButtonRecord {
  bool StateHitTest = false;
  bool StateDown = false;
  bool StateOver = false;
  bool StateUp = false;
  uint16_t CharacterId = 0;
  uint16_t PlaceDepth = 1;
  Matrix PlaceMatrix = Matrix::Identity();
  swf::ColorTransform ColorTransform = swf::ColorTransform::None();

  void Write(SwfBuffer& buffer) const;
};

// DefineButton2 (code 34), TrackAsMenu off.
class DefineButton2Tag : public CharacterTag {
 public:
  void AddRecord(const ButtonRecord& record) { records_.push_back(record); }
  // Shared with the button, which may define itself again in another movie.
  void AddCondAction(std::shared_ptr<const ButtonCondAction> condAction) {
    condActions_.push_back(std::move(condAction));
  }
  void Write(SwfBuffer& buffer) const override;

 private:
  std::vector<ButtonRecord> records_;
  std::vector<std::shared_ptr<const ButtonCondAction>> condActions_;
};

}  // namespace swf
