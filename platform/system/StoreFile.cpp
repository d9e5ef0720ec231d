/*
 * Hands out page-rounded ranges of one store file. Take reuses the first large-enough entry of
 * `free` (offset to length) or grows `end`. GiveBack merges returned room with neighbouring
 * entries or, at the end, truncates the file; `live` counts ranges out, and once `shared` is set
 * GiveBack only lowers it.
 */
#include "platform/system/StoreFile.h"

#include <unistd.h>

#include <algorithm>
#include <iterator>
#include <new>
#include <utility>

namespace platform {
namespace {

// Ranges start on page boundaries, where the kernel can share blocks.
uint64_t RoundUp(uint64_t size) {
  static const uint64_t page = static_cast<uint64_t>(sysconf(_SC_PAGESIZE));
  // With 4096-byte pages, 5000 becomes 8192 and 4096 stays 4096.
  return (size + page - 1) / page * page;
}

}  // namespace

bool StoreFile::Take(size_t size, uint64_t limit, uint64_t& offset) {
  const uint64_t length = RoundUp(size);
  auto hole = std::find_if(free.begin(), free.end(), [length](const auto& room) { return room.second >= length; });
  offset = hole != free.end() ? hole->first : end;
  // The limit bounds only the bytes written, not the rounded length.
  if (offset + size > limit) return false;
  if (hole == free.end()) {
    end += length;
  } else if (hole->second == length) {
    free.erase(hole);
  } else {
    // The hole shrinks from its front: 12288 bytes at 0 serving 4096 leave 8192 at 4096.
    auto rest = free.extract(hole);
    rest.key() += length;
    rest.mapped() -= length;
    free.insert(std::move(rest));
  }
  ++live;
  return true;
}

void StoreFile::GiveBack(uint64_t offset, size_t size) {
  --live;
  if (shared) return;
  const uint64_t length = RoundUp(size);
  auto next = free.lower_bound(offset);
  auto previous = next == free.begin() ? free.end() : std::prev(next);
  const bool afterPrevious = previous != free.end() && previous->first + previous->second == offset;
  const bool beforeNext = next != free.end() && offset + length == next->first;
  // Room reaching the end shrinks the file instead, absorbing a free entry just before it.
  if (offset + length == end) {
    end = afterPrevious ? previous->first : offset;
    if (afterPrevious) free.erase(previous);
    ftruncate(fd, static_cast<off_t>(end));
    return;
  }
  if (afterPrevious) {
    previous->second += length;
    if (beforeNext) {
      previous->second += next->second;
      free.erase(next);
    }
  } else if (beforeNext) {
    auto joined = free.extract(next);
    joined.key() = offset;
    joined.mapped() += length;
    free.insert(std::move(joined));
  } else {
    // Without memory for the entry the room is not handed out again.
    try {
      free.emplace(offset, length);
    } catch (const std::bad_alloc&) {
    }
  }
}

}  // namespace platform
