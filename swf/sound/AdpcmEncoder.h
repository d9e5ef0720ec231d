#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace swf {

class SwfBuffer;

// The ADPCM sound format of SWF: packets of 4096 sample frames, each starting with
// the raw first sample and a step index per channel, followed by one code per
// sample and channel. Codes are 2 to 5 bits wide; the library uses 5.
class AdpcmEncoder {
 public:
  AdpcmEncoder(bool stereo, int codeBits = 5);

  // Interleaved samples, left before right. Call once with the whole sound.
  void Encode(std::span<const int16_t> samples, SwfBuffer& out);
  // Pads the last byte with zero bits.
  void Finish(SwfBuffer& out);

  static constexpr int kPacketFrames = 4096;

 private:
  struct Channel {
    int32_t Predicted = 0;
    int32_t StepIndex = 0;
  };

  void EncodeSample(Channel& channel, int32_t value, SwfBuffer& out);

  int channels_;
  int codeBits_;
  bool started_ = false;
  uint64_t framesDone_ = 0;
  std::array<Channel, 2> state_{};
};

}  // namespace swf
