#pragma once

#include <cstdint>
#include <vector>

#include "swf/core/Status.h"
#include "swf/sound/WavReader.h"

namespace swf {

// 16-bit samples, channels interleaved, at one of the four rates a movie plays.
struct PcmSamples {
  int Channels = 1;
  int SoundRate = 0;        // 0: 5512.5 Hz, 1: 11025, 2: 22050, 3: 44100
  bool SixteenBit = false;  // what the file held: 8-bit or wider
  uint32_t Frames = 0;
  std::vector<int16_t> Samples;
};

// Widens the file's samples to 16 bits (8-bit ones as (byte - 128) × 256) and
// resamples a rate that is not one of the four to the smallest one not below it
// (44100 Hz above that), so the sound keeps its pitch and length.
Status ToPcmSamples(const WavAudio& audio, PcmSamples& pcm);

}  // namespace swf
