#include "swf/movie/CharacterIds.h"

namespace swf {
namespace {

// One counter per thread, so that movies built on other threads draw no ids from it.
thread_local uint16_t g_lastId = 0;

}  // namespace

uint16_t NextCharacterId() { return ++g_lastId; }

void ResetCharacterIds() { g_lastId = 0; }

}  // namespace swf
