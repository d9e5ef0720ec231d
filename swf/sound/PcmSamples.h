#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/system/ByteSource.h"
#include "swf/core/Status.h"
#include "swf/sound/WavReader.h"

struct SRC_STATE_tag;

namespace swf {

// The file's samples as 16-bit values, channels interleaved, at one of the four
// rates a movie plays: widened (8-bit ones as (byte - 128) × 256) and, for a rate
// that is not one of the four, resampled to the smallest one not below it (44100 Hz
// above that), so the sound keeps its pitch and length. They are read from the file
// and come out a block at a time, so that a long sound is never held whole in any
// of these forms.
class PcmSamples {
 public:
  // `file` is read from while the samples are taken, and must outlive them.
  PcmSamples(platform::ByteSource& file, const WavAudio& audio);
  ~PcmSamples();
  PcmSamples(const PcmSamples&) = delete;
  PcmSamples& operator=(const PcmSamples&) = delete;

  int Channels() const { return audio_.Channels; }
  int SoundRate() const { return soundRate_; }  // 0: 5512.5 Hz, 1: 11025, 2: 22050, 3: 44100
  bool SixteenBit() const { return audio_.BitsPerSample > 8; }
  // No more frames than this come out; the exact count when nothing is resampled.
  uint64_t MaxFrames() const { return maxFrames_; }

  // The next block of samples, valid until the next call; empty after the last.
  Status Next(std::span<const int16_t>& block);

 private:
  struct ResamplerDeleter {
    void operator()(SRC_STATE_tag* state) const;
  };

  // Reads and widens the next input block; `frames` is its frame count.
  Status ReadBlock(uint32_t& frames);
  Status Resample(std::span<const int16_t>& block);

  platform::ByteSource& file_;
  WavAudio audio_;
  int soundRate_ = 0;
  double ratio_ = 1;  // output rate / file rate; 1 when nothing is resampled
  uint64_t maxFrames_ = 0;
  uint32_t framesRead_ = 0;
  uint64_t framesMade_ = 0;
  bool ended_ = false;
  std::unique_ptr<SRC_STATE_tag, ResamplerDeleter> resampler_;
  std::vector<uint8_t> raw_;  // the input block as the file holds it
  std::vector<int16_t> widened_;
  // Resampling: the input block as floats, how much of it the resampler took, and
  // its output.
  std::vector<float> in_;
  uint32_t inFrames_ = 0;
  uint32_t inUsed_ = 0;
  std::vector<float> out_;
  std::vector<int16_t> resampled_;
};

}  // namespace swf
