#pragma once

#include <cstdint>
#include <span>

#include "swf/core/Status.h"

namespace swf {

// The PCM samples of a RIFF/WAVE file, as the file holds them.
struct WavAudio {
  int Channels = 0;
  uint32_t SampleRate = 0;
  int BitsPerSample = 0;
  uint32_t Frames = 0;               // whole sample frames in Data
  std::span<const uint8_t> Data;     // within the file's bytes
};

// Reads the "fmt " and "data" chunks of a WAV file held in memory and skips any
// other chunk (with the pad byte after an odd size). Every size is checked against
// the file. Accepts PCM (also in the extensible format) of 8, 16, 24 or 32 bits in
// one or two channels at 1000 Hz or more; refuses anything else with the reason.
Status ReadWav(std::span<const uint8_t> file, WavAudio& audio);

}  // namespace swf
