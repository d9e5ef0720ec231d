#pragma once

#include <cstdint>
#include <vector>

namespace swf {

// Definition tags draw their id when they are made, from the sequence of the thread
// that makes them: 1, 2, 3 … starting again once that thread has written a movie.
// So a movie built and written on one thread numbers its characters the same way
// each time, and threads never share a counter.
uint16_t NextCharacterId();
// Called by the movie once it has written a file.
void ResetCharacterIds();

// The ids given out in one movie file. A drawn id is kept while the file does not
// hold it yet; otherwise (a definition made for another movie, or before a write)
// the definition gets the next id the file has free.
class CharacterIdTable {
 public:
  static constexpr uint32_t kMaxIds = 65535;

  // The id a definition that drew `drawn` has in this file; false when all 65535
  // ids are taken.
  bool Claim(uint16_t drawn, uint16_t& id);

 private:
  std::vector<bool> used_ = std::vector<bool>(kMaxIds + 1);
  uint32_t count_ = 0;
  uint16_t lastGiven_ = 0;
};

}  // namespace swf
