#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "swf/core/ReadWholeFile.h"
#include "swf/core/Status.h"

namespace swf {

// A JPEG file's bytes, read once and shared by every tag that embeds them until the
// movie has been written.
using JpegBytes = std::shared_ptr<const FileBytes>;

// Reads the whole file; refuses one that is no JPEG file (see CheckJpeg). The
// bytes are embedded as they are.
Status ReadJpegFile(const std::string& path, JpegBytes& bytes);

}  // namespace swf
