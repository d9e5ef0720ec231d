/*
 * Decodes ADPCM data into interleaved 16-bit samples and measures a decoding's signal-to-noise
 * ratio against its source. The decoder keeps a predicted sample and a step index for each
 * channel. Every 4096 frames it resets them from raw values; otherwise one code per sample moves
 * them.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "tests/support/SwfReader.h"

namespace swftest {

// Decodes SWF ADPCM data into interleaved 16-bit samples.
inline std::vector<int16_t> DecodeAdpcm(std::span<const uint8_t> data, int channels, uint32_t frames) {
  static const int32_t steps[89] = {
      7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,    25,    28,
      31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,    88,    97,    107,   118,
      130,   143,   157,   173,   190,   209,   230,   253,   279,   307,   337,   371,   408,   449,   494,
      544,   598,   658,   724,   796,   876,   963,   1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,
      2272,  2499,  2749,  3024,  3327,  3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,
      9493,  10442, 11487, 12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
  static const std::vector<int32_t> indexTables[] = {
      {-1, 2}, {-1, -1, 2, 4}, {-1, -1, -1, -1, 2, 4, 6, 8},
      {-1, -1, -1, -1, -1, -1, -1, -1, 1, 2, 4, 6, 8, 10, 13, 16}};
  BitReader in(data);
  // Codes are 2 to 5 bits wide. The width also picks the index table, which has 2^(bits-1)
  // entries, one per magnitude.
  const int bits = static_cast<int>(in.UB(2)) + 2;
  std::vector<int16_t> out;
  // The state arrays hold two channels, so channels must be 1 or 2.
  int32_t predicted[2] = {0, 0}, index[2] = {0, 0};
  for (uint32_t f = 0; f < frames; ++f) {
    for (int c = 0; c < channels; ++c) {
      // Frame 0 and every 4096th frame restart each channel from an uncompressed 16-bit sample and
      // a 6-bit step index.
      if (f % 4096 == 0) {
        predicted[c] = in.SB(16);
        index[c] = static_cast<int32_t>(in.UB(6));
      } else {
        const uint32_t code = in.UB(bits);
        const uint32_t sign = 1u << (bits - 1);
        int32_t step = steps[index[c]], vp = 0;
        // Example, 4-bit code 0101 at step 16: bits 4 and 1 add 16 and 4, and the final half-step
        // adds 2. So vp is 22 and, with the sign bit clear, the sample rises by 22.
        for (uint32_t bit = sign >> 1; bit != 0; bit >>= 1) {
          if (code & bit) vp += step;
          step >>= 1;
        }
        vp += step;
        predicted[c] = std::clamp(code & sign ? predicted[c] - vp : predicted[c] + vp, -32768, 32767);
        // Same example: magnitude 5 picks 4 from the 4-bit table. The clamp keeps the index inside
        // the 89-entry step table.
        index[c] = std::clamp(index[c] + indexTables[bits - 2][code & (sign - 1)], 0, 88);
      }
      out.push_back(static_cast<int16_t>(predicted[c]));
    }
  }
  return out;
}

// Signal-to-noise ratio of `decoded` against `source`, in decibels.
inline double SignalToNoise(std::span<const int16_t> source, std::span<const int16_t> decoded) {
  double signal = 0, noise = 0;
  const size_t n = std::min(source.size(), decoded.size());
  for (size_t i = 0; i < n; ++i) {
    const double value = source[i];
    signal += value * value;
    const double e = value - decoded[i];
    noise += e * e;
  }
  // Noise is floored at 1 so identical inputs give a finite ratio. An empty or all-zero source
  // gives negative infinity.
  return 10 * std::log10(signal / std::max(noise, 1.0));
}

}  // namespace swftest
