/*
 * Copies bytes between two descriptors inside the kernel: copy_file_range first, then sendfile for
 * all that remains once the files refuse it and `out` is written at its current position.
 */
#include "platform/system/KernelCopy.h"

#include <fcntl.h>
#include <sys/sendfile.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

bool CopyUnsupported(int error) {
  return error == EXDEV || error == EINVAL || error == EOPNOTSUPP || error == ENOSYS;
}

int KernelCopy(int in, uint64_t inOffset, int out, const uint64_t* outOffset, size_t size) {
  loff_t from = static_cast<loff_t>(inOffset);
  loff_t to = outOffset ? static_cast<loff_t>(*outOffset) : 0;
  bool useSendfile = false;
  while (size > 0) {
    ssize_t copied;
    if (!useSendfile) {
      copied = copy_file_range(in, &from, out, outOffset ? &to : nullptr, size, 0);
      // Only a copy at the current position may switch, since sendfile takes no output offset;
      // nothing was copied, so the loop retries the same bytes.
      if (copied < 0 && CopyUnsupported(errno) && !outOffset) {
        useSendfile = true;
        continue;
      }
    } else {
      off_t offset = from;
      copied = sendfile(out, in, &offset, size);
      if (copied > 0) from = offset;
    }
    if (copied < 0 && errno == EINTR) continue;
    if (copied < 0) return errno;
    if (copied == 0) return EIO;  // the source ended early
    size -= static_cast<size_t>(copied);
  }
  return 0;
}

}  // namespace platform
