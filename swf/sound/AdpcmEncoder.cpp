/*
 * Turns 16-bit PCM into the SWF ADPCM bit stream, tracking a predicted value and a step index per
 * channel. Encode holds each frame back until the next one arrives, because a packet's first frame
 * takes its step index from the difference to the frame after it. Every other frame gets one 5-bit
 * code per channel. Start writes the code-size field once, Finish flushes the held frame and pads,
 * and EncodedSize counts the same layout.
 */
#include "swf/sound/AdpcmEncoder.h"

#include <algorithm>
#include <cstdlib>

#include "swf/core/SwfBuffer.h"

namespace swf {
namespace {

constexpr std::array<int32_t, 89> kStepSizes = {
    7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
    130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
    544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
    2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
    9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};

// Step index changes by the magnitude of a 5-bit code.
constexpr int32_t kIndexChanges[] = {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16};

// The smallest step index whose step covers the first difference (63 at most).
int32_t FirstStepIndex(int32_t value, int32_t next) {
  const int32_t difference = std::abs(next - value);
  for (int32_t j = 0; j < 64; ++j)
    if (kStepSizes[j] >= difference) return j;
  return 63;
}

}  // namespace

AdpcmEncoder::AdpcmEncoder(bool stereo) : channels_(stereo ? 2 : 1) {}

void AdpcmEncoder::EncodeSample(Channel& channel, int32_t value, SwfBuffer& out) {
  int32_t d = value - channel.Predicted;
  int32_t sign = 0;
  if (d < 0) {
    sign = 1 << (kCodeBits - 1);
    d = -d;
  }
  int32_t step = kStepSizes[channel.StepIndex];
  int32_t code = 0, vp = 0;
  // Builds the 4 magnitude bits from the top bit down, halving the step each time. E.g. with
  // Predicted 0, StepIndex 0 (step 7) and value 20, bits 8, 4, 2 and 1 are all set and vp is 7 + 3
  // + 1 + 0 = 11, so Predicted becomes 11 and code 15 moves StepIndex to 16.
  for (int32_t bit = 1 << (kCodeBits - 2); bit != 0; bit >>= 1) {
    if (d >= step) {
      d -= step;
      code |= bit;
      vp += step;
    }
    step >>= 1;
  }
  vp += step;
  const int32_t predicted = sign ? channel.Predicted - vp : channel.Predicted + vp;
  channel.Predicted = std::clamp(predicted, -32768, 32767);
  // The clamp keeps StepIndex a valid index into the 89 step sizes.
  channel.StepIndex = std::clamp(channel.StepIndex + kIndexChanges[code], 0, 88);
  out.WriteBits(static_cast<uint32_t>(code | sign), kCodeBits);
}

void AdpcmEncoder::Start(SwfBuffer& out) {
  if (started_) return;
  // The 2-bit code-size field: 3 means 5-bit codes.
  out.WriteBits(static_cast<uint32_t>(kCodeBits - 2), 2);
  started_ = true;
}

void AdpcmEncoder::EncodeFrame(const int16_t* frame, const int16_t* next, SwfBuffer& out) {
  const bool packetStart = framesDone_++ % kPacketFrames == 0;
  for (int c = 0; c < channels_; ++c) {
    Channel& channel = state_[c];
    if (!packetStart) {
      EncodeSample(channel, frame[c], out);
      continue;
    }
    // Each channel's packet header is the 16-bit raw sample, then a 6-bit step index: 22 bits in
    // all.
    out.WriteBits(static_cast<uint32_t>(frame[c]), 16);
    channel.Predicted = frame[c];
    channel.StepIndex = FirstStepIndex(frame[c], next[c]);
    out.WriteBits(static_cast<uint32_t>(channel.StepIndex), 6);
  }
}

void AdpcmEncoder::Encode(std::span<const int16_t> samples, SwfBuffer& out) {
  Start(out);
  const size_t frames = samples.size() / channels_;
  for (size_t f = 0; f < frames; ++f) {
    const int16_t* frame = samples.data() + f * channels_;
    // The held frame is encoded only now, with this frame as its successor.
    if (haveWaiting_) EncodeFrame(waiting_.data(), frame, out);
    std::copy(frame, frame + channels_, waiting_.begin());
    haveWaiting_ = true;
  }
}

void AdpcmEncoder::Finish(SwfBuffer& out) {
  Start(out);
  // The last frame has no successor, so it is its own; if it starts a packet, the difference is 0
  // and it gets step index 0.
  if (haveWaiting_) EncodeFrame(waiting_.data(), waiting_.data(), out);
  haveWaiting_ = false;
  out.Align();
}

uint64_t AdpcmEncoder::EncodedSize(uint64_t frames, bool stereo) {
  const uint64_t packets = (frames + kPacketFrames - 1) / kPacketFrames;
  // E.g. 4097 mono frames make 2 packets: 2 × 22 + 4095 × 5 = 20519 bits, plus the 2-bit header,
  // which rounds up to 2566 bytes.
  const uint64_t bitsPerChannel = packets * 22 + (frames - packets) * kCodeBits;
  return (2 + bitsPerChannel * (stereo ? 2 : 1) + 7) / 8;
}

}  // namespace swf
