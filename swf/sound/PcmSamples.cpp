/*
 * Produces a WAV file's samples as interleaved 16-bit blocks at a rate a movie plays. The
 * constructor picks that rate and an upper bound on the output frames. Next then hands out each
 * widened input block as it is, or, when the file's rate is not one of the four, passes the blocks
 * through a libsamplerate converter made on first use. ReadBlock is the only reader of the file,
 * and its framesRead_ tells both paths when the input is used up.
 */
#include "swf/sound/PcmSamples.h"

#include <samplerate.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace swf {
namespace {

constexpr std::array<double, 4> kSwfRates = {5512.5, 11025, 22050, 44100};
// Input frames widened at a time, and output frames resampled at a time: small
// enough to stay in the cache, large enough to make calls cheap.
constexpr uint32_t kBlockFrames = 16384;
constexpr long kOutFrames = 16384;

// The rate's index when a file already plays at it (5512.5 Hz is stored as 5512
// or 5513), else -1.
int ExactRate(uint32_t rate) {
  if (rate == 5512 || rate == 5513) return 0;
  for (size_t i = 1; i < kSwfRates.size(); ++i)
    if (rate == kSwfRates[i]) return static_cast<int>(i);
  return -1;
}

int TargetRate(uint32_t rate) {
  for (size_t i = 0; i < kSwfRates.size(); ++i)
    if (kSwfRates[i] >= rate) return static_cast<int>(i);
  // Rates above 44100 Hz come down to 44100. E.g. 8000 Hz gives index 1 (11025 Hz), and 48000 Hz
  // gives index 3.
  return 3;
}

// Keeps the top 16 bits of each little-endian sample. 8-bit samples are unsigned, so a byte of 128
// becomes 0 and a byte of 0 becomes -32768.
int16_t Widen(const uint8_t* p, int bits) {
  switch (bits) {
    case 8:
      return static_cast<int16_t>((p[0] - 128) * 256);
    case 16:
      return static_cast<int16_t>(p[0] | p[1] << 8);
    case 24:
      return static_cast<int16_t>(p[1] | p[2] << 8);
    default:
      return static_cast<int16_t>(p[2] | p[3] << 8);
  }
}

Status ResampleError(int error) {
  return Status::Error(std::string("the sound cannot be resampled: ") + src_strerror(error));
}

}  // namespace

void PcmSamples::ResamplerDeleter::operator()(SRC_STATE_tag* state) const { src_delete(state); }

PcmSamples::PcmSamples(platform::ByteSource& file, const WavAudio& audio) : file_(file), audio_(audio) {
  if (const int exact = ExactRate(audio.SampleRate); exact >= 0) {
    soundRate_ = exact;
    maxFrames_ = audio.Frames;
    return;
  }
  soundRate_ = TargetRate(audio.SampleRate);
  // E.g. 48000 Hz goes to 44100 Hz with ratio 0.91875, so 48000 input frames allow at most 44101
  // output frames.
  ratio_ = kSwfRates[soundRate_] / audio.SampleRate;
  // The room a whole-sound conversion gives its output: one frame more than the
  // exact length.
  maxFrames_ = static_cast<uint64_t>(std::ceil(audio.Frames * ratio_)) + 1;
}

PcmSamples::~PcmSamples() = default;

Status PcmSamples::ReadBlock(uint32_t& frames) {
  // At the end of the data this is 0, and Next takes the empty block that results as the end.
  frames = std::min(kBlockFrames, audio_.Frames - framesRead_);
  const int bytes = audio_.BitsPerSample / 8;
  const uint64_t frameBytes = audio_.FrameBytes();
  raw_.resize(frames * frameBytes);
  if (Status status = file_.Read(audio_.DataOffset + framesRead_ * frameBytes, raw_); !status.ok()) return status;
  const uint8_t* p = raw_.data();
  widened_.resize(static_cast<size_t>(frames) * audio_.Channels);
  for (int16_t& sample : widened_) {
    sample = Widen(p, audio_.BitsPerSample);
    p += bytes;
  }
  framesRead_ += frames;
  return Status::Ok();
}

Status PcmSamples::Next(std::span<const int16_t>& block) {
  block = {};
  if (ended_) return Status::Ok();
  if (ratio_ != 1) return Resample(block);
  uint32_t frames = 0;
  if (Status status = ReadBlock(frames); !status.ok()) return status;
  if (frames == 0) ended_ = true;
  block = widened_;
  return Status::Ok();
}

Status PcmSamples::Resample(std::span<const int16_t>& block) {
  const int channels = audio_.Channels;
  if (!resampler_) {
    int error = 0;
    resampler_.reset(src_new(SRC_SINC_MEDIUM_QUALITY, channels, &error));
    if (!resampler_) return ResampleError(error);
    out_.resize(static_cast<size_t>(kOutFrames) * channels);
  }
  // The resampler holds back the frames its filter still needs: keep feeding it
  // until it gives some out, and at the end until it gives none.
  for (;;) {
    // Refills only once the converter has taken the whole previous block.
    if (inUsed_ == inFrames_ && framesRead_ < audio_.Frames) {
      if (Status status = ReadBlock(inFrames_); !status.ok()) return status;
      inUsed_ = 0;
      in_.resize(widened_.size());
      src_short_to_float_array(widened_.data(), in_.data(), static_cast<int>(widened_.size()));
    }
    SRC_DATA data{};
    // Samples are interleaved, so a frame offset is multiplied by the channel count.
    data.data_in = in_.data() + static_cast<size_t>(inUsed_) * channels;
    data.input_frames = inFrames_ - inUsed_;
    data.data_out = out_.data();
    data.output_frames = kOutFrames;
    // Set as soon as the last block has been read, even while part of it is still unconsumed, so
    // the converter can flush what it holds back.
    data.end_of_input = framesRead_ == audio_.Frames;
    data.src_ratio = ratio_;
    if (int error = src_process(resampler_.get(), &data)) return ResampleError(error);
    inUsed_ += static_cast<uint32_t>(data.input_frames_used);
    // The cap keeps the total within MaxFrames, the bound SoundObject checks and sizes its buffer
    // by.
    const auto frames = static_cast<uint64_t>(std::min<long>(data.output_frames_gen, maxFrames_ - framesMade_));
    if (frames > 0) {
      framesMade_ += frames;
      resampled_.resize(frames * channels);
      src_float_to_short_array(out_.data(), resampled_.data(), static_cast<int>(resampled_.size()));
      block = resampled_;
      return Status::Ok();
    }
    // Ends only after a call that produced nothing, once all input has been given or the cap has
    // been reached.
    if (data.end_of_input && (inUsed_ == inFrames_ || framesMade_ == maxFrames_)) {
      ended_ = true;
      return Status::Ok();
    }
    // Without this, a converter that neither takes input nor gives output would loop forever.
    if (data.input_frames_used == 0 && inUsed_ < inFrames_) {
      return Status::Error("the sound cannot be resampled: the resampler takes no more input");
    }
  }
}

}  // namespace swf
