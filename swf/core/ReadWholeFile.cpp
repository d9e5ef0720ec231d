#include "swf/core/ReadWholeFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace swf {
namespace {

constexpr long kMaxFileSize = 0x7FFFFFFF;

Status Failure(const std::string& path, const char* what) {
  return Status::Error("cannot read '" + path + "': " + what);
}

}  // namespace

Status ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return Failure(path, std::strerror(errno));
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(file, std::fclose);

  if (std::fseek(file, 0, SEEK_END) != 0) return Failure(path, std::strerror(errno));
  const long size = std::ftell(file);
  if (size < 0) return Failure(path, std::strerror(errno));
  if (size > kMaxFileSize) return Failure(path, "the file is too large for a movie");
  std::rewind(file);

  std::vector<uint8_t> data(static_cast<size_t>(size));
  if (std::fread(data.data(), 1, data.size(), file) != data.size()) {
    return Failure(path, std::ferror(file) ? std::strerror(errno) : "the file ended early");
  }
  bytes = std::move(data);
  return Status::Ok();
}

}  // namespace swf
