#include "swf/sound/PcmSamples.h"

#include <samplerate.h>

#include <array>
#include <cmath>
#include <string>

namespace swf {
namespace {

constexpr std::array<double, 4> kSwfRates = {5512.5, 11025, 22050, 44100};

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
  return 3;
}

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

}  // namespace

Status ToPcmSamples(const WavAudio& audio, PcmSamples& pcm) {
  pcm = PcmSamples{};
  pcm.Channels = audio.Channels;
  pcm.SixteenBit = audio.BitsPerSample > 8;
  const size_t count = static_cast<size_t>(audio.Frames) * audio.Channels;
  const int bytes = audio.BitsPerSample / 8;
  std::vector<int16_t> samples(count);
  for (size_t i = 0; i < count; ++i) samples[i] = Widen(audio.Data.data() + i * bytes, audio.BitsPerSample);

  if (const int exact = ExactRate(audio.SampleRate); exact >= 0) {
    pcm.SoundRate = exact;
    pcm.Frames = audio.Frames;
    pcm.Samples = std::move(samples);
    return Status::Ok();
  }

  pcm.SoundRate = TargetRate(audio.SampleRate);
  const double ratio = kSwfRates[pcm.SoundRate] / audio.SampleRate;
  std::vector<float> in(count);
  src_short_to_float_array(samples.data(), in.data(), static_cast<int>(count));
  const auto outFrames = static_cast<long>(std::ceil(audio.Frames * ratio)) + 1;
  std::vector<float> out(static_cast<size_t>(outFrames) * audio.Channels);
  SRC_DATA data{};
  data.data_in = in.data();
  data.data_out = out.data();
  data.input_frames = audio.Frames;
  data.output_frames = outFrames;
  data.src_ratio = ratio;
  if (int error = src_simple(&data, SRC_SINC_MEDIUM_QUALITY, audio.Channels)) {
    return Status::Error(std::string("the sound cannot be resampled: ") + src_strerror(error));
  }
  pcm.Frames = static_cast<uint32_t>(data.output_frames_gen);
  pcm.Samples.resize(static_cast<size_t>(pcm.Frames) * audio.Channels);
  src_float_to_short_array(out.data(), pcm.Samples.data(), static_cast<int>(pcm.Samples.size()));
  return Status::Ok();
}

}  // namespace swf
