#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

#include "swf/core/SwfBuffer.h"
#include "swf/core/Tag.h"
#include "tests/support/SwfReader.h"

namespace swftest {

// What WriteToFile would put into a file: bytes and blobs in output order.
inline Bytes FileBytes(swf::SwfBuffer& buffer) {
  const int fd = memfd_create("swf", 0);
  if (fd < 0 || buffer.WriteToFile(fd) != 0) throw std::runtime_error("cannot write the buffer");
  Bytes bytes(static_cast<size_t>(lseek(fd, 0, SEEK_CUR)));
  const bool read = pread(fd, bytes.data(), bytes.size(), 0) == static_cast<ssize_t>(bytes.size());
  close(fd);
  if (!read) throw std::runtime_error("cannot read the buffer back");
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

// A tag object as a reader sees it once written, blobs included.
inline Tag Written(const swf::Tag& tag) {
  swf::SwfBuffer buffer;
  tag.Write(buffer);
  const Bytes bytes = FileBytes(buffer);
  BitReader in(bytes);
  const uint32_t header = in.UI16();
  Tag parsed;
  parsed.code = header >> 6;
  uint32_t length = header & 0x3F;
  if (length == 0x3F) {
    parsed.longHeader = true;
    length = in.UI32();
  }
  parsed.body = in.Take(length);
  if (!in.AtEnd()) throw std::runtime_error("bytes after the tag");
  return parsed;
}

// "1 1 0000 0 1 00" as bytes, zero-padded to a whole byte.
inline std::string BitsToHex(const std::string& bits) {
  swf::SwfBuffer buffer;
  for (char c : bits)
    if (c == '0' || c == '1') buffer.WriteBits(c == '1', 1);
  buffer.Align();
  return HexOf(buffer);
}

}  // namespace swftest
