/*
 * A movie grows frames on demand, gathers tags through its frames and objects, counts placements
 * and claims character ids. Write checks the limits, assigns depths, streams each frame's tags
 * followed by ShowFrame, and then resets the movie for the next file.
 */
#include "swf/movie/Movie.h"

#include <string>

#include "swf/core/MovieFileWriter.h"
#include "swf/movie/DepthAssignment.h"
#include "swf/movie/DisplayObject.h"
#include "swf/movie/FrameControlTags.h"

namespace swf {

// A movie past the format's limits cannot be written, so the addition that takes
// it there is refused at once, and every one after it before any work is done.
Status Frame::AddObject(DisplayObject& object) {
  if (Status full = movie_.CheckLimits(); !full.ok()) return full;
  if (Status status = object.AddToFrame(*this, movie_); !status.ok()) return status;
  // Checked again because the addition itself may claim ids or add placements past the limits.
  return movie_.CheckLimits();
}

void Frame::RemoveObject(DisplayObject& object) { object.RemoveFromFrame(*this, movie_); }

void Frame::SetBackground(uint32_t rgb) { Append(std::make_unique<SetBackgroundColorTag>(rgb)); }

Status Movie::SetSize(int32_t width, int32_t height) {
  for (int32_t size : {width, height}) {
    if (size < 0 || size > kMaxStageSize) {
      return Status::InvalidArgument("a stage size of " + std::to_string(size) +
                                     " twips is not one of the 0 to 65535 a movie can hold");
    }
  }
  width_ = width;
  height_ = height;
  return Status::Ok();
}

Status Movie::SetFrameRate(int32_t rate) {
  if (rate < 0 || rate > kMaxFrameRate) {
    return Status::InvalidArgument("a frame rate of " + std::to_string(rate) +
                                   " is not one of the 0 to 255 frames a second a movie can hold");
  }
  frameRate_ = rate;
  return Status::Ok();
}

Frame* Movie::GetFrame(int32_t index) {
  if (index < 0 || index >= kMaxFrames) return nullptr;
  // frameCount_ follows the highest index asked for: GetFrame(3) on an empty movie gives 4 frames
  // to write, while frames_ grows to 11 entries so the next calls need no resize.
  frameCount_ = std::max(frameCount_, index + 1);
  const size_t wanted = static_cast<size_t>(index);
  if (wanted >= frames_.size()) {
    const size_t oldSize = frames_.size();
    frames_.resize(wanted + 8);
    for (size_t i = oldSize; i < frames_.size(); ++i) frames_[i] = std::make_unique<Frame>(*this);
  }
  return frames_[wanted].get();
}

uint16_t Movie::Define(CharacterTag& tag) {
  uint16_t id = 0;
  // When the table grants an id, the tag takes it; otherwise outOfIds_ makes CheckLimits refuse
  // every later addition and the write.
  if (ids_->Claim(tag.CharacterId(), id)) {
    tag.SetCharacterId(id);
  } else {
    outOfIds_ = true;
  }
  return tag.CharacterId();
}

Status Movie::CheckLimits() const {
  if (outOfIds_) {
    return Status::Unsupported("the movie defines more than the 65535 characters a file can hold; nothing was written");
  }
  if (placements_ > kMaxPlacements) {
    return Status::Unsupported("the movie places objects " + std::to_string(placements_) +
                               " times, more than the 65536 depths a file has; nothing was written");
  }
  return Status::Ok();
}

Status Movie::Write(const std::string& path) {
  Status status = CheckLimits();
  if (status.ok()) {
    // Depths must be final before the placement tags are serialised.
    AssignDepths(placementIndex_);

    // One ShowFrame object closes every frame.
    static const ShowFrameTag kShowFrame;
    TagSequence sequence;
    for (int32_t i = 0; i < frameCount_; ++i) {
      for (const auto& tag : frames_[i]->Tags()) sequence.Append(*tag);
      sequence.Append(kShowFrame);
    }
    status = WriteMovieFile(path, width_, height_, frameRate_, sequence);
    // The movie stays as it was, to be written elsewhere.
    if (!status.ok()) return status;
    // This thread's next movie draws its ids from the start again.
    ResetCharacterIds();
  }
  // Reached after a successful write or when the limits refused it: either way the movie starts
  // empty.
  frames_.clear();
  frameCount_ = 0;
  placementIndex_.clear();
  placements_ = 0;
  // The fresh table is also made file_, so definitions recorded against the old file stop matching
  // and objects define themselves again.
  ids_ = std::make_shared<CharacterIdTable>();
  file_ = ids_;
  outOfIds_ = false;
  return status;
}

void Movie::RecordPlacement(int32_t characterId, PlaceObject2Tag* placement, uint16_t depthKey) {
  placementIndex_[characterId].push_back(PlacementRecord{placement, nullptr, depthKey});
  ++placements_;
}

void Movie::RecordRemoval(int32_t characterId, RemoveObjectTag* removal) {
  auto& records = placementIndex_[characterId];
  // The removal goes with the latest placement of that character; with none recorded, it is not
  // indexed.
  if (!records.empty()) records.back().Removal = removal;
}

}  // namespace swf
