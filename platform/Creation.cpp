/*
 * Resolves a programmatic identifier to a class identifier through the registry, loads the class's
 * registered library with dlopen and asks its DllGetClassObject for the factory that
 * CoCreateInstance makes an instance with. Opened libraries are kept in g_loaded by path, so each
 * is opened once and reused until CoFreeUnusedLibraries closes those whose DllCanUnloadNow answers
 * S_OK.
 */
#include "platform/Creation.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <string>

#include "platform/Registry.h"

namespace {

using GetClassObjectFunction = HRESULT (*)(REFCLSID, REFIID, void**);
using CanUnloadNowFunction = HRESULT (*)();

// Loaded server libraries by path. The lock is held from loading a library until its
// class factory is handed out, so that no unloading comes in between.
std::mutex g_loadedMutex;
std::map<std::string, void*> g_loaded;

std::string Ascii(const char16_t* text) {
  std::string out;
  // Each UTF-16 unit at or above 0x80 becomes '?', so only identifiers in ASCII can match a
  // registry key; a surrogate pair gives two '?'.
  for (; *text; ++text) out += *text < 0x80 ? static_cast<char>(*text) : '?';
  return out;
}

}  // namespace

HRESULT CLSIDFromProgID(const char16_t* progId, CLSID* clsid) {
  if (!progId || !clsid) return E_INVALIDARG;
  std::string id = Ascii(progId);
  // A few hops at most: a version-independent identifier names its current version.
  for (int hops = 0; hops < 4; ++hops) {
    std::string next;
    if (FAILED(platform::RegQueryValue(id + "\\CurVer", "", next))) break;
    id = next;
  }
  std::string text;
  if (FAILED(platform::RegQueryValue(id + "\\CLSID", "", text))) return CO_E_CLASSSTRING;
  const auto guid = platform::GuidFromString(text);
  if (!guid) return CO_E_CLASSSTRING;
  *clsid = *guid;
  return S_OK;
}

HRESULT CoGetClassObject(REFCLSID clsid, uint32_t, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  std::string path;
  if (FAILED(platform::RegQueryValue("CLSID\\" + platform::GuidToString(clsid) + "\\InprocServer32", "", path))) {
    return REGDB_E_CLASSNOTREG;
  }
  std::lock_guard<std::mutex> lock(g_loadedMutex);
  // The reference makes a null entry on first use; it is erased when dlopen fails, so a later call
  // tries again rather than finding a null handle.
  void*& handle = g_loaded[path];
  if (!handle) handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    g_loaded.erase(path);
    return CO_E_DLLNOTFOUND;
  }
  auto get = reinterpret_cast<GetClassObjectFunction>(dlsym(handle, "DllGetClassObject"));
  if (!get) return CO_E_ERRORINDLL;
  return get(clsid, iid, object);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, uint32_t context, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  void* factory = nullptr;
  if (HRESULT hr = CoGetClassObject(clsid, context, IID_IClassFactory, &factory); FAILED(hr)) return hr;
  auto* classFactory = static_cast<IClassFactory*>(factory);
  // The factory is released whether or not CreateInstance succeeds.
  const HRESULT hr = classFactory->CreateInstance(outer, iid, object);
  classFactory->Release();
  return hr;
}

HRESULT CreateByProgID(const char16_t* progId, REFIID iid, void** object) {
  if (!object) return E_POINTER;
  *object = nullptr;
  CLSID clsid{};
  if (HRESULT hr = CLSIDFromProgID(progId, &clsid); FAILED(hr)) return hr;
  return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, object);
}

void CoFreeUnusedLibraries() {
  std::lock_guard<std::mutex> lock(g_loadedMutex);
  for (auto it = g_loaded.begin(); it != g_loaded.end();) {
    // A library that exports no DllCanUnloadNow stays loaded.
    auto canUnload = reinterpret_cast<CanUnloadNowFunction>(dlsym(it->second, "DllCanUnloadNow"));
    if (canUnload && canUnload() == S_OK) {
      dlclose(it->second);
      it = g_loaded.erase(it);
    } else {
      ++it;
    }
  }
}
