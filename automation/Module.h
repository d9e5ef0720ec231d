#pragma once

#include "platform/Automation.h"

namespace vantor {

// The module lock count: live objects and class factory locks. The library may be
// unloaded when it is 0.
void LockModule();
void UnlockModule();
long ModuleLockCount();

// The type information of one of the library's interfaces (a new reference),
// loaded from the registered type library on first use and kept until unload.
HRESULT GetInterfaceTypeInfo(REFIID iid, ITypeInfo** info);

}  // namespace vantor
