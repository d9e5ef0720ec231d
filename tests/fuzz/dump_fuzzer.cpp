// libFuzzer target: any bytes given to the dump must be printed or refused with a
// reason, never crash, hang or allocate beyond the file's size.
#include <cstddef>
#include <cstdint>
#include <span>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "tools/dump/SwfDump.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Most changes would only break the header's file length: set it right, so that
  // the inputs reach the tags' records.
  std::vector<uint8_t> bytes(data, data + size);
  if (size >= 8) {
    for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<uint8_t>(size >> (8 * i));
  }
  std::ostringstream out;
  try {
    swfreader::DumpSwf(bytes, out);
  } catch (const std::runtime_error&) {
  }
  return 0;
}
