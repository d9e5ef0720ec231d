#include "swf/movie/CharacterIds.h"

namespace swf {
namespace {

uint16_t g_lastId = 0;

}  // namespace

uint16_t NextCharacterId() { return ++g_lastId; }

void ResetCharacterIds() { g_lastId = 0; }

}  // namespace swf
