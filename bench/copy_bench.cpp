// The baseline of the album benchmark: reads every JPEG in a folder whole and
// writes them one after another into one file, flushed to disk as a movie is.

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "swf/core/ReadWholeFile.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: copy_bench <folder of pictures> <output>\n");
    return 2;
  }
  std::vector<std::string> pictures;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
    if (entry.path().extension() == ".jpg") pictures.push_back(entry.path().string());
  std::sort(pictures.begin(), pictures.end());
  std::FILE* out = std::fopen(argv[2], "wb");
  if (!out) return 1;
  for (const std::string& path : pictures) {
    swf::FileBytes bytes;
    if (!swf::ReadWholeFile(path, bytes).ok() || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size()) {
      return 1;
    }
  }
  const bool ok = std::fflush(out) == 0 && fsync(fileno(out)) == 0;
  return std::fclose(out) == 0 && ok ? 0 : 1;
}
