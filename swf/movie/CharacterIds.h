#pragma once

#include <cstdint>

namespace swf {

// The 16-bit character id counter of the calling thread, shared by the movies it builds. Ids are
// drawn in the order definition tag objects are made; the first after a reset is 1.
uint16_t NextCharacterId();
// Called by the movie file writer once it has built a file.
void ResetCharacterIds();

}  // namespace swf
