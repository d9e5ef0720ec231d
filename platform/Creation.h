#pragma once

#include "platform/Automation.h"

// Creating objects of registered in-process servers.

constexpr uint32_t CLSCTX_INPROC_SERVER = 1;

extern "C" {

// The class identifier registered for a programmatic identifier, looked up without
// regard to case; a version-independent identifier follows its CurVer.
HRESULT CLSIDFromProgID(const char16_t* progId, CLSID* clsid);

// Loads the class's registered library (InprocServer32) once, asks its
// DllGetClassObject for the class factory and makes an instance.
HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, uint32_t context, REFIID iid, void** object);
HRESULT CoGetClassObject(REFCLSID clsid, uint32_t context, REFIID iid, void** object);

// CLSIDFromProgID and CoCreateInstance of an in-process server in one step.
HRESULT CreateByProgID(const char16_t* progId, REFIID iid, void** object);

// Unloads the loaded libraries whose DllCanUnloadNow answers S_OK.
void CoFreeUnusedLibraries();

}  // extern "C"
