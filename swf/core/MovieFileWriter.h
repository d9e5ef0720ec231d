#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "swf/core/Status.h"
#include "swf/movie/Tag.h"

namespace swf {

// The tags of a whole movie in file order, with the number of ShowFrame tags.
class TagSequence {
 public:
  void Append(std::unique_ptr<Tag> tag);
  const std::vector<std::unique_ptr<Tag>>& Tags() const { return tags_; }
  uint32_t FrameCount() const { return frameCount_; }

 private:
  std::vector<std::unique_ptr<Tag>> tags_;
  uint32_t frameCount_ = 0;
};

struct MovieHeader {
  int32_t Width = 0;   // twips
  int32_t Height = 0;  // twips
  int32_t FrameRate = 0;
  uint32_t FrameCount = 0;
};

// Encodes the 22-byte header of an uncompressed version 5 file.
void WriteMovieHeader(const MovieHeader& header, uint32_t fileLength, SwfBuffer& buffer);

// Writes the header, every tag and the End tag to path, replacing any file there
// only when the whole file was written. Resets the character id counter once the
// movie was built.
Status WriteMovieFile(const std::string& path, int32_t width, int32_t height, int32_t frameRate,
                      const TagSequence& tags);

}  // namespace swf
