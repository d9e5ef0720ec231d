#pragma once

#include <cstdint>
#include <span>

#include "platform/system/ByteSource.h"
#include "swf/core/Status.h"

namespace swf {

// Whether the bytes can be a JPEG file a player decodes: the start-of-image marker,
// marker segments with a complete frame header (any SOF kind, progressive ones
// included), then scans whose tables are defined before them, up to the end-of-image
// marker. What follows that marker is not looked at. Image data running to the end of
// the file is kept without the end-of-image marker, as players show it, unless it ends
// in half a marker (FF). Huffman tables may be left out only by Motion-JPEG frames
// (marked by an AVI1 application segment), for which decoders use the standard's
// example tables; arithmetic-coded frames need none and lossless ones no quantisation
// tables. The reason says what is missing or damaged, or why the bytes could not be
// read. The bytes are read a window at a time, so a file is checked without holding it.
Status CheckJpeg(platform::ByteSource& bytes);
Status CheckJpeg(std::span<const uint8_t> bytes);

}  // namespace swf
