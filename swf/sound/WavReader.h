#pragma once

#include <cstdint>

#include "platform/system/ByteSource.h"
#include "swf/core/Status.h"

namespace swf {

// The PCM samples of a RIFF/WAVE file, as the file holds them.
struct WavAudio {
  int Channels = 0;
  uint32_t SampleRate = 0;
  int BitsPerSample = 0;
  uint32_t Frames = 0;       // whole sample frames in the data chunk
  uint64_t DataOffset = 0;   // where in the file the first of them starts

  int FrameBytes() const { return Channels * (BitsPerSample / 8); }
};

// Reads the "fmt " chunk of a WAV file and finds its "data" chunk, skipping any
// other chunk (with the pad byte after an odd size); the samples stay in the file.
// Every size is checked against the file. Accepts PCM (also in the extensible
// format) of 8, 16, 24 or 32 bits in one or two channels at 1000 Hz or more;
// refuses anything else with the reason.
Status ReadWav(platform::ByteSource& file, WavAudio& audio);

}  // namespace swf
