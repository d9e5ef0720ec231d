/*
 * Assembles a RIFF WAVE byte image in memory: each Format or Data call appends a chunk to one
 * buffer in call order, and Bytes prefixes the RIFF header and size. SineSweep supplies samples to
 * put in the data chunk.
 */
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace swftest {

// Builds WAV files in memory, chunk by chunk, for the sound tests.
class WavFile {
 public:
  WavFile& Chunk(const std::string& id, const std::vector<uint8_t>& body, bool pad = true) {
    Append(id);
    U32(static_cast<uint32_t>(body.size()));
    bytes_.insert(bytes_.end(), body.begin(), body.end());
    // Chunks are padded to an even length, but the size field keeps the unpadded length; pad=false
    // leaves an odd body unpadded.
    if (pad && body.size() % 2) bytes_.push_back(0);
    return *this;
  }
  WavFile& Format(int channels, uint32_t rate, int bits, uint16_t formatTag = 1) {
    std::vector<uint8_t> body;
    auto put = [&body](uint32_t v, int n) {
      for (int i = 0; i < n; ++i) body.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    put(formatTag, 2);
    put(channels, 2);
    put(rate, 4);
    // Byte rate and block align: for example, 2 channels at 44100 Hz and 16 bits give 176400 and
    // 4.
    put(rate * channels * bits / 8, 4);
    put(channels * bits / 8, 2);
    put(bits, 2);
    return Chunk("fmt ", body);
  }
  WavFile& Data16(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> body;
    for (int16_t s : samples) {
      // Little-endian, low byte first.
      body.push_back(static_cast<uint8_t>(s));
      body.push_back(static_cast<uint8_t>(s >> 8));
    }
    return Chunk("data", body);
  }
  WavFile& Data8(const std::vector<uint8_t>& samples) { return Chunk("data", samples); }

  // RIFF, its size, WAVE, then the chunks.
  std::vector<uint8_t> Bytes() const {
    std::vector<uint8_t> file = {'R', 'I', 'F', 'F'};
    // The RIFF size counts "WAVE" plus all chunks, not the 8-byte RIFF header itself.
    const uint32_t size = static_cast<uint32_t>(bytes_.size() + 4);
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<uint8_t>(size >> (8 * i)));
    file.insert(file.end(), {'W', 'A', 'V', 'E'});
    file.insert(file.end(), bytes_.begin(), bytes_.end());
    return file;
  }

 private:
  void Append(const std::string& id) { bytes_.insert(bytes_.end(), id.begin(), id.end()); }
  void U32(uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }

  std::vector<uint8_t> bytes_;
};

// A sine sweep from 200 Hz to 4 kHz at three quarters of full scale.
inline std::vector<int16_t> SineSweep(uint32_t rate, uint32_t frames) {
  std::vector<int16_t> samples(frames);
  double phase = 0;
  for (uint32_t i = 0; i < frames; ++i) {
    // Frequency rises linearly from 200 Hz toward, but not quite to, 4000 Hz. Accumulating the
    // phase keeps the wave continuous as the frequency changes, and 24000 is about three quarters
    // of 32767.
    const double frequency = 200 + 3800.0 * i / frames;
    phase += 2 * M_PI * frequency / rate;
    samples[i] = static_cast<int16_t>(24000 * std::sin(phase));
  }
  return samples;
}

}  // namespace swftest
