/*
 * Writes a DefineBitsJPEG2 body: the character id, the FF D9 FF D8 lead-in, the JPEG bytes
 * attached as a blob, then a closing FF D9.
 */
#include "swf/shapes/DefineBitsJpeg2Tag.h"

#include "swf/core/SwfBuffer.h"

namespace swf {

void DefineBitsJpeg2Tag::Write(SwfBuffer& buffer) const {
  SwfBuffer body;
  body.WriteUI16(CharacterId());
  body.WriteUI8(0xFF);
  body.WriteUI8(0xD9);
  body.WriteUI8(0xFF);
  body.WriteUI8(0xD8);
  body.AttachBlob(data_->data(), static_cast<uint32_t>(data_->size()), data_->Kept());
  body.WriteUI8(0xFF);
  body.WriteUI8(0xD9);
  buffer.WriteTag(TagCode::DefineBitsJPEG2, body);
}

}  // namespace swf
