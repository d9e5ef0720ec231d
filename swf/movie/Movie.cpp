#include "swf/movie/Movie.h"

#include "swf/core/MovieFileWriter.h"
#include "swf/interactive/Action.h"
#include "swf/interactive/DoActionTag.h"
#include "swf/movie/DepthAssignment.h"
#include "swf/movie/DisplayObject.h"
#include "swf/movie/FrameControlTags.h"

namespace swf {

Status Frame::AddObject(DisplayObject& object) { return object.AddToFrame(*this, movie_); }

void Frame::RemoveObject(DisplayObject& object) { object.RemoveFromFrame(*this, movie_); }

void Frame::AddAction(const Action& action) {
  auto tag = std::make_unique<DoActionTag>();
  action.AppendToDoAction(*tag);
  Append(std::move(tag));
}

void Frame::SetBackground(uint32_t rgb) { Append(std::make_unique<SetBackgroundColorTag>(rgb)); }

Frame* Movie::GetFrame(int32_t index) {
  if (index < 0 || index >= kMaxFrames) return nullptr;
  frameCount_ = std::max(frameCount_, index + 1);
  const size_t wanted = static_cast<size_t>(index);
  if (wanted >= frames_.size()) {
    const size_t oldSize = frames_.size();
    frames_.resize(wanted + 8);
    for (size_t i = oldSize; i < frames_.size(); ++i) frames_[i] = std::make_unique<Frame>(*this);
  }
  return frames_[wanted].get();
}

Status Movie::Write(const std::string& path) {
  // Kept to put back if the file cannot be written: the movie then stays as it was.
  PlacementIndex unwritten = placementIndex_;
  AssignDepths(placementIndex_);

  static const ShowFrameTag kShowFrame;
  TagSequence sequence;
  for (int32_t i = 0; i < frameCount_; ++i) {
    for (const auto& tag : frames_[i]->Tags()) sequence.Append(*tag);
    sequence.Append(kShowFrame);
  }
  Status status = WriteMovieFile(path, width_, height_, frameRate_, sequence);
  if (!status.ok()) {
    placementIndex_ = std::move(unwritten);
    return status;
  }
  frames_.clear();
  frameCount_ = 0;
  return status;
}

void Movie::RecordPlacement(int32_t characterId, PlaceObject2Tag* placement, uint16_t depthKey) {
  placementIndex_[characterId].push_back(PlacementRecord{placement, nullptr, depthKey});
}

void Movie::RecordRemoval(int32_t characterId, RemoveObjectTag* removal) {
  auto& records = placementIndex_[characterId];
  if (!records.empty()) records.back().Removal = removal;
}

}  // namespace swf
