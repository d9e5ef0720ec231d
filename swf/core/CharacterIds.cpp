#include "swf/core/CharacterIds.h"

namespace swf {
namespace {

// Initial-exec: two bytes in the static TLS block, reached without a call into the
// dynamic loader, which also keeps the sanitizers' leak check from walking a
// dynamically allocated block of this library at exit.
[[gnu::tls_model("initial-exec")]] thread_local uint16_t t_lastId = 0;

}  // namespace

uint16_t NextCharacterId() { return ++t_lastId; }

void ResetCharacterIds() { t_lastId = 0; }

bool CharacterIdTable::Claim(uint16_t drawn, uint16_t& id) {
  if (drawn == 0 || used_[drawn]) {
    if (count_ == kMaxIds) return false;
    // Id 0 is no character: it is skipped, and the search wraps past it.
    drawn = lastGiven_;
    do {
      drawn = drawn == kMaxIds ? 1 : drawn + 1;
    } while (used_[drawn]);
  }
  used_[drawn] = true;
  ++count_;
  lastGiven_ = drawn;
  id = drawn;
  return true;
}

}  // namespace swf
