#pragma once

#include "platform/runtime/Automation.h"

// Creating objects of registered in-process servers.

constexpr uint32_t CLSCTX_INPROC_SERVER = 1;

extern "C" {

// Each failure leaves its reason in the thread's error object (GetErrorDescription):
// the identifier not found and the registry files consulted, or each registered
// library that could not be loaded and why.

// The class identifier registered for a programmatic identifier, looked up without
// regard to case; a version-independent identifier follows its CurVer.
HRESULT CLSIDFromProgID(const char16_t* progId, CLSID* clsid);

// Loads the class's registered library (InprocServer32) once, asks its
// DllGetClassObject for the class factory and makes an instance. When the user's
// registration names a library that cannot be loaded or lacks the entry point, the
// machine's registration of the class is tried next.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, uint32_t context, REFIID iid, void** object);
HRESULT CoGetClassObject(REFCLSID clsid, uint32_t context, REFIID iid, void** object);

// CLSIDFromProgID and CoCreateInstance of an in-process server in one step.
HRESULT CreateByProgID(const char16_t* progId, REFIID iid, void** object);

// Unloads the loaded libraries whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();

}  // extern "C"
