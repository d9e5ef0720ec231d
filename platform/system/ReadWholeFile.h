#pragma once

#include <string>

#include "platform/system/FileBytes.h"
#include "platform/system/Status.h"

namespace platform {

// Reads a whole regular file into memory, as it is at the time of the call; folders,
// pipes and devices are refused, and so are files over 2 GB, since a movie's lengths
// are 32-bit. The reason names the file and what went wrong. `opened`, if given,
// tells whether the file could be opened at all.
Status ReadWholeFile(const std::string& path, FileBytes& bytes, bool* opened = nullptr);

}  // namespace platform
