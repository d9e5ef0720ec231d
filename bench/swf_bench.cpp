#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "PlacementMovie.h"
#include "swf/core/SwfBuffer.h"
#include "swf/shapes/JpegValidation.h"
#include "swf/shapes/PolygonShape.h"

namespace {

// Fields of mixed widths, as shape records write them.
void BM_BitWriter(benchmark::State& state) {
  const int widths[] = {1, 5, 17, 3, 9, 2, 13, 7, 1, 1, 24, 6};
  size_t bytes = 0;
  for (auto _ : state) {
    swf::SwfBuffer buffer;
    for (int i = 0; i < 100000; ++i) {
      for (int width : widths) buffer.WriteBits(static_cast<uint32_t>(i * 2654435761u), width);
    }
    buffer.Align();
    bytes += buffer.Length();
    benchmark::DoNotOptimize(buffer.Bytes().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(bytes));
}
BENCHMARK(BM_BitWriter);

constexpr size_t kBodySize = 1 << 20;

void BM_AppendAligned(benchmark::State& state) {
  swf::SwfBuffer body;
  for (size_t i = 0; i < kBodySize; ++i) body.WriteUI8(static_cast<uint32_t>(i));
  for (auto _ : state) {
    swf::SwfBuffer movie;
    movie.WriteUI16(0);
    movie.Append(body);
    benchmark::DoNotOptimize(movie.Bytes().data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBodySize));
}
BENCHMARK(BM_AppendAligned);

// The same bytes copied into a growing vector, as the baseline for Append.
void BM_MemcpyBaseline(benchmark::State& state) {
  std::vector<uint8_t> body(kBodySize);
  for (size_t i = 0; i < kBodySize; ++i) body[i] = static_cast<uint8_t>(i);
  for (auto _ : state) {
    std::vector<uint8_t> movie;
    movie.reserve(1024);
    movie.resize(2);
    movie.resize(2 + kBodySize);
    std::memcpy(movie.data() + 2, body.data(), kBodySize);
    benchmark::DoNotOptimize(movie.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * kBodySize));
}
BENCHMARK(BM_MemcpyBaseline);

void BM_WriteMovie65kPlacements(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    swf::Movie movie;
    auto shapes = FillWithPlacements(movie, 650, 100);
    state.ResumeTiming();
    (void)movie.Write("/tmp/vantor-bench.swf");
  }
}
BENCHMARK(BM_WriteMovie65kPlacements)->Unit(benchmark::kMillisecond);

// A baseline JPEG of about `size` bytes whose image data is noise, as in a photograph
// of fine detail: an FF about every 256 bytes, each followed by 00 as the format
// stuffs it.
std::vector<uint8_t> NoisyJpeg(size_t size) {
  std::vector<uint8_t> jpeg = {0xFF, 0xD8};
  const auto segment = [&jpeg](uint8_t marker, std::vector<uint8_t> body) {
    const size_t length = body.size() + 2;
    jpeg.insert(jpeg.end(), {0xFF, marker, static_cast<uint8_t>(length >> 8), static_cast<uint8_t>(length)});
    jpeg.insert(jpeg.end(), body.begin(), body.end());
  };
  std::vector<uint8_t> quantisation(65, 1);
  quantisation[0] = 0;
  segment(0xDB, quantisation);
  segment(0xC0, {8, 0, 8, 0, 8, 1, 1, 0x11, 0});
  for (uint8_t tableClass : {0x00, 0x10}) {
    std::vector<uint8_t> huffman(18, 0);  // one code of one bit, for the value 0
    huffman[0] = tableClass;
    huffman[1] = 1;
    segment(0xC4, huffman);
  }
  segment(0xDA, {1, 1, 0x00, 0, 63, 0});
  uint32_t noise = 1;
  while (jpeg.size() < size) {
    noise = noise * 1664525u + 1013904223u;
    jpeg.push_back(static_cast<uint8_t>(noise >> 24));
    if (jpeg.back() == 0xFF) jpeg.push_back(0x00);
  }
  jpeg.insert(jpeg.end(), {0xFF, 0xD9});
  return jpeg;
}

// The check of a picture as MakePicture makes it, from memory: mostly passing over
// the image data.
void BM_JpegCheck(benchmark::State& state) {
  const std::vector<uint8_t> jpeg = NoisyJpeg(4 << 20);
  for (auto _ : state) {
    const swf::Status status = swf::CheckJpeg(jpeg);
    if (!status.ok()) state.SkipWithError(status.Message().c_str());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * jpeg.size()));
}
BENCHMARK(BM_JpegCheck)->Unit(benchmark::kMillisecond);

// A free path of many segments, as a caller drawing a plotted curve adds them.
void BM_PolygonPathSegments(benchmark::State& state) {
  for (auto _ : state) {
    swf::PolygonShape polygon(0, 0);
    for (int64_t i = 0; i < state.range(0); ++i) polygon.AddStraightLine(i % 2 ? 20 : -20, 20);
    benchmark::DoNotOptimize(polygon);
  }
}
BENCHMARK(BM_PolygonPathSegments)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
