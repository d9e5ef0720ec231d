// vantor-dump: prints a SWF movie's header and tags as readable text.
#include <cstdio>
#include <iostream>
#include <stdexcept>

#include "tools/dump/SwfDump.h"
#include "tools/dump/SwfReader.h"

int main(int argc, char** argv) {
  if (argc != 2 || argv[1][0] == '-') {
    std::cerr << "usage: vantor-dump MOVIE.swf\n"
                 "Prints the movie's header and every tag with its fields and records.\n";
    return 2;
  }
  try {
    swfreader::DumpSwf(swfreader::ReadFileBytes(argv[1]), std::cout);
  } catch (const std::runtime_error& fault) {
    std::cout.flush();
    std::cerr << "vantor-dump: " << argv[1] << ": " << fault.what() << '\n';
    return 1;
  }
  return 0;
}
