#pragma once

#include <cstddef>
#include <cstdint>
#include <map>

#include "platform/system/Unexported.h"

namespace platform {

// One file of the snapshot store: the room handed out up to its end, and the room
// given back before the end, kept apart from its neighbours (given-back neighbours
// are joined) and never touching the end (the file is cut short instead). So when no
// range is live any more the file is empty.
struct PLATFORM_UNEXPORTED StoreFile {
  int fd = -1;
  uint64_t end = 0;
  size_t live = 0;
  std::map<uint64_t, uint64_t> free;  // offset -> length
  // Shared with another process since a fork: nothing is given back any more.
  bool shared = false;

  // The first room given back that holds `size` bytes, else room at the end; false
  // when the room found would reach past `limit`.
  bool Take(size_t size, uint64_t limit, uint64_t& offset);

  // Room given back before the end stays in the file, to be handed out again, until
  // the ranges after it go too: then one cut gives it all back at once.
  void GiveBack(uint64_t offset, size_t size);
};

}  // namespace platform
