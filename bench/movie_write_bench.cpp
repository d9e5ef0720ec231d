// Builds and writes a movie of 65,000 placements over 650 frames, depth sorting
// included. Run it under /usr/bin/time -v for the peak memory.

#include <chrono>
#include <cstdio>

#include "PlacementMovie.h"

int main(int argc, char** argv) {
  const char* path = argc > 1 ? argv[1] : "/tmp/vantor-bench.swf";
  swf::Movie movie;
  auto shapes = FillWithPlacements(movie, 650, 100);
  const auto start = std::chrono::steady_clock::now();
  const swf::Status status = movie.Write(path);
  const auto end = std::chrono::steady_clock::now();
  if (!status.ok()) {
    std::fprintf(stderr, "%s\n", status.Message().c_str());
    return 1;
  }
  std::printf("write: %.1f ms\n", std::chrono::duration<double, std::milli>(end - start).count());
  return 0;
}
