#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "swf/core/CharacterIds.h"
#include "swf/core/Status.h"
#include "swf/core/Tag.h"

namespace swf {

class CharacterTag;
class DisplayObject;
class Movie;
class PlaceObject2Tag;
class RemoveObjectTag;

// One frame's tags, in the order of the calls that made them. The frame owns them
// until the movie is written.
class Frame {
 public:
  explicit Frame(Movie& movie) : movie_(movie) {}
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  Status AddObject(DisplayObject& object);
  void RemoveObject(DisplayObject& object);
  // Red in bits 0..7, green 8..15, blue 16..23.
  void SetBackground(uint32_t rgb);

  void Append(std::unique_ptr<Tag> tag) { tags_.push_back(std::move(tag)); }
  const std::vector<std::unique_ptr<Tag>>& Tags() const { return tags_; }

 private:
  Movie& movie_;
  std::vector<std::unique_ptr<Tag>> tags_;
};

// A placement not yet written: its PlaceObject2 tag, the RemoveObject tag linked to
// it, and its depth sort key. The tags belong to their frames.
struct PlacementRecord {
  PlaceObject2Tag* Placement = nullptr;
  RemoveObjectTag* Removal = nullptr;
  uint16_t DepthKey = 0;
};

// Every placement not yet written, grouped by character id, in placement order.
using PlacementIndex = std::map<int32_t, std::vector<PlacementRecord>>;

// The stage, the frames and the placements of one movie. Writing it assigns the
// final depths, writes the file and empties the movie; size and rate stay.
class Movie {
 public:
  // The file header counts frames in 16 bits.
  static constexpr int32_t kMaxFrames = 65535;
  // The header's stage fields hold 0 to 65535 twips, its rate field whole frames
  // a second up to 255.
  static constexpr int32_t kMaxStageSize = 65535;
  static constexpr int32_t kMaxFrameRate = 255;
  // Depths are 16-bit and numbered from 0.
  static constexpr size_t kMaxPlacements = 65536;

  Movie() = default;
  Movie(const Movie&) = delete;
  Movie& operator=(const Movie&) = delete;

  // Both refuse, changing nothing, what the file header cannot hold.
  Status SetSize(int32_t width, int32_t height);
  Status SetFrameRate(int32_t rate);

  // The frame at index, made on demand with seven more of headroom. Returns null
  // for an index outside 0 .. kMaxFrames - 1.
  Frame* GetFrame(int32_t index);

  // Writes the file and empties the movie. A movie past the format's limits (which
  // Frame::AddObject already refused to go on with) is refused and emptied before
  // anything is written; when the file cannot be written
  // the movie stays as it was, so that it can be written again elsewhere.
  Status Write(const std::string& path);

  // Gives a definition about to be appended to one of the frames its id in the file
  // being built (unique in it) and returns that id.
  uint16_t Define(CharacterTag& tag);
  // Stands for the file being built: a new one after each write. Objects remember
  // by it which file holds their definition.
  const std::shared_ptr<const void>& File() const { return file_; }

  void RecordPlacement(int32_t characterId, PlaceObject2Tag* placement, uint16_t depthKey);
  // Links the removal to the latest unwritten placement of the character, if any.
  void RecordRemoval(int32_t characterId, RemoveObjectTag* removal);

  int32_t FrameCount() const { return frameCount_; }

  // The reason the movie cannot be written, once it defines more characters or
  // makes more placements than a file holds.
  Status CheckLimits() const;

 private:

  std::vector<std::unique_ptr<Frame>> frames_;
  int32_t frameCount_ = 0;
  int32_t frameRate_ = 12;
  int32_t width_ = 11000;
  int32_t height_ = 8000;
  PlacementIndex placementIndex_;
  size_t placements_ = 0;  // the records in placementIndex_
  std::shared_ptr<CharacterIdTable> ids_ = std::make_shared<CharacterIdTable>();
  std::shared_ptr<const void> file_ = ids_;
  bool outOfIds_ = false;
};

}  // namespace swf
