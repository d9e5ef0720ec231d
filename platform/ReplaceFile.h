#pragma once

#include <cstdio>
#include <functional>
#include <string>

namespace platform {

// Writes a file through a temporary file in the target's folder and renames it over
// the target only once every byte was written and flushed, so that a failed write
// never leaves a truncated file and never harms an existing one. `write` returns
// false when a write failed. On failure returns false with the reason in `error`.
bool ReplaceFile(const std::string& path, const std::function<bool(std::FILE*)>& write, std::string& error);

}  // namespace platform
