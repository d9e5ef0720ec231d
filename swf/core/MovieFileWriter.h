#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "swf/core/Status.h"
#include "swf/core/Tag.h"

namespace swf {

// The tags of a whole movie in file order, with the number of ShowFrame tags. The
// tags stay their owners' until the file is written.
class TagSequence {
 public:
  void Append(const Tag& tag);
  const std::vector<const Tag*>& Tags() const { return tags_; }
  uint32_t FrameCount() const { return frameCount_; }

 private:
  std::vector<const Tag*> tags_;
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
// only when the whole file was written (platform::ReplaceFile says how). A movie
// longer than the header's 32-bit FileLength is refused before anything is written.
Status WriteMovieFile(const std::string& path, int32_t width, int32_t height, int32_t frameRate,
                      const TagSequence& tags);

}  // namespace swf
