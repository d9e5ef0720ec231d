/*
 * Opens a regular file and refuses it when its size exceeds the largest signed 32-bit value.
 */
#include "platform/system/OpenForMovie.h"

#include <cstdint>

namespace platform {
namespace {

constexpr uint64_t kMaxFileSize = 0x7FFFFFFF;

}  // namespace

Status OpenForMovie(const std::string& path, std::unique_ptr<RegularFile>& file, bool* opened) {
  if (Status status = RegularFile::Open(path, file, opened); !status.ok()) return status;
  // The size is the one fstat gave on opening; a file of exactly the limit is accepted.
  if (file->Size() > kMaxFileSize) return file->Failure("the file is too large for a movie");
  return Status::Ok();
}

}  // namespace platform
