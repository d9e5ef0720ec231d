#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace swf {

class SwfBuffer;

// The ADPCM sound format of SWF: packets of 4096 sample frames, each starting with
// the raw first sample and a step index per channel, followed by one code per
// sample and channel. Codes may be 2 to 5 bits wide; the library writes 5-bit codes.
class AdpcmEncoder {
 public:
  explicit AdpcmEncoder(bool stereo);

  // Interleaved samples, left before right, in blocks of whole frames. A packet's
  // first frame needs the frame after it, so the last frame of a block waits for
  // the next block or for Finish.
  void Encode(std::span<const int16_t> samples, SwfBuffer& out);
  // Encodes the frame still waiting and pads the last byte with zero bits.
  void Finish(SwfBuffer& out);

  // The bytes a sound of `frames` sample frames encodes to.
  static uint64_t EncodedSize(uint64_t frames, bool stereo);

  static constexpr int kPacketFrames = 4096;

 private:
  static constexpr int kCodeBits = 5;

  struct Channel {
    int32_t Predicted = 0;
    int32_t StepIndex = 0;
  };

  void Start(SwfBuffer& out);
  // One frame; `next` is the frame after it (the frame itself for the last).
  void EncodeFrame(const int16_t* frame, const int16_t* next, SwfBuffer& out);
  void EncodeSample(Channel& channel, int32_t value, SwfBuffer& out);

  int channels_;
  bool started_ = false;
  uint64_t framesDone_ = 0;
  std::array<Channel, 2> state_{};
  std::array<int16_t, 2> waiting_{};
  bool haveWaiting_ = false;
};

}  // namespace swf
