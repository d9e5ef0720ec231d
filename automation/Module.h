#pragma once

#include "platform/Automation.h"

namespace vantor {

// Live objects of the library. It may be unloaded when none is alive, no server
// lock is held and no caller holds a class factory.
void LockModule();
void UnlockModule();
// LockServer's count: an unlock without a lock before it changes nothing.
void LockServer(bool lock);
bool CanUnload();

// The type information of one of the library's interfaces (a new reference),
// loaded from the registered type library on first use and kept until unload.
HRESULT GetInterfaceTypeInfo(REFIID iid, ITypeInfo** info);

}  // namespace vantor
