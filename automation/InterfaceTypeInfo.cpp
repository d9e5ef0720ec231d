/*
 * Hands out one ITypeInfo per interface, built from the registered type library on the first
 * request and cached under a mutex. The cache keeps its own reference until unload.
 */
#include "automation/InterfaceTypeInfo.h"

#include <map>
#include <mutex>
#include <string>

#include "automation/VantorInterfaces.h"
#include "platform/runtime/Guid.h"
#include "platform/runtime/TypeLibrary.h"

namespace vantor {
namespace {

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

}  // namespace

HRESULT GetInterfaceTypeInfo(REFIID iid, ITypeInfo** info) {
  if (!info) return E_POINTER;
  TypeInfoCache& cache = Cache();
  std::lock_guard<std::mutex> lock(cache.mutex);
  // operator[] inserts a null slot for a new interface, and the reference binds to that slot, so
  // CreateTypeInfo writes straight into the map.
  ITypeInfo*& cached = cache.infos[platform::GuidToString(iid)];
  if (!cached) {
    platform::TypeLibraryDescription library;
    HRESULT hr = platform::LoadRegisteredTypeLibrary(LIBID_VANTORLib, 1, 0, library);
    if (SUCCEEDED(hr)) hr = platform::CreateTypeInfo(library, iid, &cached);
    // The empty slot is erased so that a later call retries the load instead of finding null
    // cached.
    if (FAILED(hr)) {
      cache.infos.erase(platform::GuidToString(iid));
      *info = nullptr;
      return hr;
    }
  }
  // The caller gets a reference of its own beside the cache's.
  cached->AddRef();
  *info = cached;
  return S_OK;
}

}  // namespace vantor
