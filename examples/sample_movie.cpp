// Writes a sample movie of what the SWF core can draw and prints its path.

#include <cstdio>
#include <string>

#include "swf/movie/Movie.h"

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "sample.swf";
  swf::Movie movie;
  movie.SetSize(6000, 4000);
  movie.SetFrameRate(1);
  movie.GetFrame(0)->SetBackground(0xFFFFFF);
  const swf::Status status = movie.Write(path);
  if (!status.ok()) {
    std::fprintf(stderr, "%s\n", status.Message().c_str());
    return 1;
  }
  std::printf("%s\n", path.c_str());
  return 0;
}
