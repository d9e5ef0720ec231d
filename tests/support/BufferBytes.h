#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

#include "swf/core/SwfBuffer.h"
#include "tests/support/SwfReader.h"

namespace swftest {

// What WriteToFile would put into a file: bytes and blobs in output order.
inline Bytes FileBytes(swf::SwfBuffer& buffer) {
  char* data = nullptr;
  size_t size = 0;
  std::FILE* stream = open_memstream(&data, &size);
  buffer.WriteToFile(stream);
  std::fclose(stream);
  Bytes bytes(data, data + size);
  std::free(data);
  return bytes;
}

inline std::string HexOf(const swf::SwfBuffer& buffer) { return Hex(buffer.Bytes()); }

// The hex of whatever `write` puts into a fresh buffer.
template <typename Writer>
std::string HexWritten(const Writer& write) {
  swf::SwfBuffer buffer;
  write(buffer);
  return HexOf(buffer);
}

}  // namespace swftest
