#pragma once

#include <cstdint>

namespace swf {

// The process-wide 16-bit character id counter, shared by every movie. Ids are
// drawn in the order definition tag objects are made; the first after a reset is 1.
uint16_t NextCharacterId();
// Called by the movie file writer once it has built a file.
void ResetCharacterIds();

}  // namespace swf
