#pragma once

#include <cstdint>
#include <span>

#include "swf/core/Status.h"

namespace swf {

// Whether the bytes can be a JPEG file a player decodes: the start-of-image marker,
// then marker segments up to a complete frame header (any SOF kind, progressive
// ones included) before the image data. The reason says what is missing.
Status CheckJpeg(std::span<const uint8_t> bytes);

}  // namespace swf
