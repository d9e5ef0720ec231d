// vantor-dump: prints a SWF movie's header and tags as readable text.
#include <cstdio>
#include <iostream>
#include <stdexcept>
#include <string_view>

#include "tools/dump/SwfDump.h"
#include "tools/dump/SwfReader.h"

namespace {

constexpr const char* kUsage =
    "usage: vantor-dump MOVIE.swf\n"
    "       vantor-dump --help | --version\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--help") {
    std::cout << kUsage << "\nPrints the movie's header and every tag with its fields and records.\n";
    return 0;
  }
  if (argc == 2 && std::string_view(argv[1]) == "--version") {
    std::cout << "vantor-dump " VANTOR_VERSION "\n";
    return 0;
  }
  // Any other argument count, or any argument starting with a dash other than the two options, is
  // a usage error with exit status 2.
  if (argc != 2 || argv[1][0] == '-') {
    std::cerr << kUsage;
    return 2;
  }
  try {
    swfreader::DumpSwf(swfreader::ReadFileBytes(argv[1]), std::cout);
  } catch (const std::runtime_error& fault) {
    // Flushes the partial dump first so that it appears before the error message, then exits with
    // 1.
    std::cout.flush();
    std::cerr << "vantor-dump: " << argv[1] << ": " << fault.what() << '\n';
    return 1;
  }
  return 0;
}
