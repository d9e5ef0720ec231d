#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "swf/core/Status.h"

namespace swf {

// Reads a whole file into memory; files over 2 GB are refused, since a movie's
// lengths are 32-bit. The reason names the file and what went wrong.
Status ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes);

}  // namespace swf
