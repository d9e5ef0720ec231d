/*
 * Fills 16 bytes from getrandom, retrying short reads and EINTR, then writes each byte as two
 * lowercase hex digits, high half first: 0x3f becomes "3f".
 */
#include "album/RandomToken.h"

#include <sys/random.h>

#include <cerrno>
#include <system_error>

std::string RandomToken() {
  unsigned char bytes[16];
  size_t filled = 0;
  // getrandom may fill fewer bytes than asked, so the loop resumes at the offset reached.
  while (filled < sizeof bytes) {
    const ssize_t n = getrandom(bytes + filled, sizeof bytes - filled, 0);
    if (n < 0) {
      if (errno == EINTR) continue;
      // The kernel's generator is there on every system Pictavo runs on.
      throw std::system_error(errno, std::generic_category(), "getrandom");
    }
    filled += static_cast<size_t>(n);
  }
  static const char digits[] = "0123456789abcdef";
  std::string token;
  for (const unsigned char b : bytes) {
    token += digits[b >> 4];
    token += digits[b & 15];
  }
  return token;
}
