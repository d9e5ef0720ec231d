#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/system/Unexported.h"

namespace platform {

// True when the kernel may fall back to another way of copying.
PLATFORM_UNEXPORTED bool CopyUnsupported(int error);

// Copies `size` bytes from `inOffset` of `in` to `out` inside the kernel, with
// copy_file_range where the two files allow it (block sharing or an in-kernel copy),
// else with sendfile, which copies between any two files. `outOffset` null means the
// current position of `out`. Returns 0 or an errno; EIO when `in` ends early.
PLATFORM_UNEXPORTED int KernelCopy(int in, uint64_t inOffset, int out, const uint64_t* outOffset, size_t size);

}  // namespace platform
