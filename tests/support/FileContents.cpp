/*
 * Reads the whole file in binary mode into a string; a failed open throws with the path and
 * errno's text.
 */
#include "tests/support/FileContents.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace swftest {

std::string FileContents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
  return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace swftest
