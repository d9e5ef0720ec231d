#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/system/FileBytes.h"
#include "swf/core/Status.h"

namespace swf {

// A JPEG file's bytes as they were when the file was read, read once and shared by
// every tag that embeds them until the movie has been written. They are kept out of
// memory (see KeptFile).
using JpegBytes = std::shared_ptr<const platform::FileBytes>;

// Reads the whole file; refuses one that is no JPEG file (see CheckJpeg). The
// bytes are embedded as they are.
Status ReadJpegFile(const std::string& path, JpegBytes& bytes);

}  // namespace swf
