/*
 * Reads from bytes already in memory, refusing any request that would run past their end.
 */
#include "platform/system/ByteSource.h"

#include <algorithm>

namespace platform {

ByteSource::~ByteSource() = default;

Status MemorySource::Read(uint64_t offset, std::span<uint8_t> into) {
  // Comparing against size minus offset, after checking offset, keeps a large offset plus length
  // from wrapping.
  if (offset > bytes_.size() || into.size() > bytes_.size() - offset) {
    return Status::Error("cannot read past the end of the bytes");
  }
  std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), into.size(), into.begin());
  return Status::Ok();
}

}  // namespace platform
