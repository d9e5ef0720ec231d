#include "automation/Module.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>

#include "automation/ClassFactory.h"
#include "automation/GuardedClasses.h"
#include "automation/Registration.h"
#include "automation/TypeLibraryData.h"
#include "automation/VantorInterfaces.h"
#include "platform/TypeLibrary.h"

#define VANTOR_EXPORT extern "C" __attribute__((visibility("default")))

namespace vantor {
namespace {

std::atomic<long> g_lockCount{0};

// Type information by interface, loaded once; released when the library unloads.
struct TypeInfoCache {
  std::mutex mutex;
  std::map<std::string, ITypeInfo*> infos;
  ~TypeInfoCache() {
    for (auto& [iid, info] : infos) info->Release();
  }
};

TypeInfoCache& Cache() {
  static TypeInfoCache cache;
  return cache;
}

struct ClassEntry {
  const CLSID& clsid;
  ClassFactory::Maker make;
  ClassFactory* factory = nullptr;  // made on the first request, kept for the module's life
};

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

void LockModule() { ++g_lockCount; }
void UnlockModule() { --g_lockCount; }
long ModuleLockCount() { return g_lockCount; }

HRESULT GetInterfaceTypeInfo(REFIID iid, ITypeInfo** info) {
  if (!info) return E_POINTER;
  TypeInfoCache& cache = Cache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  ITypeInfo*& cached = cache.infos[platform::GuidToString(iid)];
  if (!cached) {
    platform::TypeLibraryDescription library;
    HRESULT hr = platform::LoadRegisteredTypeLibrary(LIBID_VANTORLib, 1, 0, library);
    if (SUCCEEDED(hr)) hr = platform::CreateTypeInfo(library, iid, &cached);
    if (FAILED(hr)) {
      cache.infos.erase(platform::GuidToString(iid));
      *info = nullptr;
      return hr;
    }
  }
  cached->AddRef();
  *info = cached;
  return S_OK;
}

}  // namespace vantor

VANTOR_EXPORT HRESULT DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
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

VANTOR_EXPORT HRESULT DllCanUnloadNow() { return vantor::ModuleLockCount() == 0 ? S_OK : S_FALSE; }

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
