// libFuzzer target: any bytes given to the JPEG check must be accepted or refused
// with a reason, never read out of bounds, crash or hang.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "swf/shapes/JpegValidation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const swf::Status status = swf::CheckJpeg(std::span<const uint8_t>(data, size));
  if (!status.ok() && status.Message().empty()) std::abort();
  return 0;
}
