#pragma once

#include "swf/core/Tag.h"
#include "swf/shapes/JpegFile.h"

namespace swf {

// DefineBitsJPEG2 (code 21): a whole JPEG file, tables included, behind the lead-in
// FF D9 FF D8 and followed by FF D9. The file's bytes travel as a blob.
class DefineBitsJpeg2Tag : public CharacterTag {
 public:
  explicit DefineBitsJpeg2Tag(JpegBytes data) : data_(std::move(data)) {}
  void Write(SwfBuffer& buffer) const override;

 private:
  JpegBytes data_;
};

}  // namespace swf
