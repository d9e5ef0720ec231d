#pragma once

#include <cstdio>
#include <functional>
#include <string>

#include "swf/core/Status.h"

namespace swf {

// Writes a file through a temporary file in the target's folder and renames it over
// the target only once every byte was written and flushed, so that a failed write
// never leaves a truncated file and never harms an existing one. `write` returns
// false when a write failed.
Status ReplaceFile(const std::string& path, const std::function<bool(std::FILE*)>& write);

}  // namespace swf
