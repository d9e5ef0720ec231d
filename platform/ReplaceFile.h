#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace platform {

// Writes a whole file of `size` bytes at path; `write` writes them to the descriptor
// it is given and returns 0, or the errno of the write that failed.
//
// A symbolic link is followed and its target written. A new file, or a regular file
// of the caller's with a single name in a folder the caller may write, is replaced
// atomically: the bytes go to an unnamed file in the same folder that is linked in
// only once every byte is on disk, so a failed write or a killed process leaves the
// old file as it was and no temporary file behind. Anything else (a file with more
// than one name, or one in a folder the caller cannot write, a pipe, a device) is
// written in place, as a plain open does; room for a regular file is reserved before
// its first byte is overwritten. On failure returns false with the reason in `error`.
bool ReplaceFile(const std::string& path, uint64_t size, const std::function<int(int fd)>& write,
                 std::string& error);

}  // namespace platform
