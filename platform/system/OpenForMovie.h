#pragma once

#include <memory>
#include <string>

#include "platform/system/RegularFile.h"
#include "platform/system/Status.h"
#include "platform/system/Unexported.h"

namespace platform {

// Opens `path` for reading if it is a regular file that a movie can hold: files over
// 2 GB are refused, since a movie's lengths are 32-bit. `opened`, if given, tells
// whether the file could be opened at all.
PLATFORM_UNEXPORTED Status OpenForMovie(const std::string& path, std::unique_ptr<RegularFile>& file,
                                        bool* opened = nullptr);

}  // namespace platform
