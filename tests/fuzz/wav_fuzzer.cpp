// libFuzzer target: any bytes as a WAV file must be refused or encoded, never crash,
// hang or allocate more than its ADPCM data, a few times the file's size at most.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "swf/sound/SoundObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::unique_ptr<swf::SoundObject> sound;
  (void)swf::SoundObject::Make(std::span<const uint8_t>(data, size), sound);
  return 0;
}
