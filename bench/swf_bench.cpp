#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "PlacementMovie.h"
#include "swf/core/SwfBuffer.h"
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
