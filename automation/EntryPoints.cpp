// The library's entry points: the class factories of its three classes, whether it
// may be unloaded, and its registration. They stand above everything else of the
// library; the classes know only the module's counts below them.

#include <dlfcn.h>

#include <cstdlib>
#include <mutex>
#include <new>
#include <string>

#include "automation/ClassFactory.h"
#include "automation/GuardedClasses.h"
#include "automation/Module.h"
#include "automation/Registration.h"
#include "automation/VantorInterfaces.h"
#include "platform/runtime/TypeLibrary.h"

#define VANTOR_EXPORT extern "C" __attribute__((visibility("default")))

namespace vantor {
namespace {

struct ClassEntry {
  const CLSID& clsid;
  ClassFactory::Maker make;
  ClassFactory* factory = nullptr;  // made on the first request, kept for the module's life
};

// Guards the making of the class factories.
std::mutex g_factoriesMutex;

ClassEntry g_classes[] = {
    {CLSID_swfMovie, &ServerObject<GuardedSwfMovie>::Create},
    {CLSID_swfObject, &ServerObject<GuardedSwfObject>::Create},
    {CLSID_swfAction, &ServerObject<GuardedSwfAction>::Create},
};

struct FactoryRelease {
  ~FactoryRelease() {
    for (auto& entry : g_classes)
      if (entry.factory) entry.factory->Release();
  }
} g_factoryRelease;

bool CanUnload() {
  // Factories first: objects and server locks are only made through a factory, so
  // once none is held, the counts read after it are final.
  {
    std::lock_guard<std::mutex> lock(g_factoriesMutex);
    for (const auto& entry : g_classes)
      if (entry.factory && entry.factory->HeldByCallers()) return false;
  }
  return !ModuleInUse();
}

// The full path of this library, for the registry.
std::string LibraryPath() {
  Dl_info info{};
  dladdr(reinterpret_cast<void*>(&LibraryPath), &info);
  char* full = info.dli_fname ? realpath(info.dli_fname, nullptr) : nullptr;
  std::string path = full ? full : (info.dli_fname ? info.dli_fname : "");
  std::free(full);
  return path;
}

}  // namespace
}  // namespace vantor

VANTOR_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  std::lock_guard<std::mutex> lock(vantor::g_factoriesMutex);
  for (auto& entry : vantor::g_classes) {
    if (!(entry.clsid == clsid)) continue;
    if (!entry.factory) {
      entry.factory = new (std::nothrow) vantor::ClassFactory(entry.make);
      if (!entry.factory) return E_OUTOFMEMORY;
    }
    return entry.factory->QueryInterface(iid, object);
  }
  return CLASS_E_CLASSNOTAVAILABLE;
}

VANTOR_EXPORT HRESULT DllCanUnloadNow() { return vantor::CanUnload() ? S_OK : S_FALSE; }

VANTOR_EXPORT HRESULT DllRegisterServer() {
  return vantor::Guarded([] {
    const std::string path = vantor::LibraryPath();
    for (const auto& script : vantor::RegistrationScripts()) {
      if (HRESULT hr = vantor::Register(script, path); FAILED(hr)) return hr;
    }
    return platform::RegisterTypeLibrary(path);
  });
}

VANTOR_EXPORT HRESULT DllUnregisterServer() {
  return vantor::Guarded([] {
    for (const auto& script : vantor::RegistrationScripts()) {
      if (HRESULT hr = vantor::Unregister(script); FAILED(hr)) return hr;
    }
    return platform::UnregisterTypeLibrary(LIBID_VANTORLib, 1, 0);
  });
}
