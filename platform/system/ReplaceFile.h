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
// old file as it was and no temporary file behind. Any other regular file (one with
// more than one name, another owner's, or one in a folder the caller cannot write)
// keeps its inode: the bytes go whole to an unnamed scratch file first and are then
// copied over it, after room for them was reserved; only a process killed during that
// copy can leave the file part old, part new, and where the file system shares blocks
// the copy is a single call. A pipe, a socket or a device is refused, without waiting
// for a reader. On failure returns false with the reason in `error`.
bool ReplaceFile(const std::string& path, uint64_t size, const std::function<int(int fd)>& write,
                 std::string& error);

}  // namespace platform
