#pragma once

namespace vantor {

// The library's live objects and server locks. It may be unloaded when neither is
// held and no caller holds a class factory (the entry points know the factories).
void LockModule();
void UnlockModule();
// LockServer's count: an unlock without a lock before it changes nothing.
void LockServer(bool lock);
bool ModuleInUse();

}  // namespace vantor
