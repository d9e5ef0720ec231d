#include "platform/runtime/Creation.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <shared_mutex>
#include <string>

#include "platform/runtime/Registry.h"
#include "platform/system/CodePage.h"

namespace {

using GetClassObjectFunction = HRESULT (*)(REFCLSID, REFIID, void**);
using CanUnloadNowFunction = HRESULT (*)();

// A loaded server library and its entry point.
struct Loaded {
  void* handle = nullptr;
  GetClassObjectFunction getClassObject = nullptr;
};

// Loaded server libraries by path. The lock is held from finding or loading a library
// until its class factory is handed out, so that no unloading comes in between; many
// threads may ask a loaded library at once.
std::shared_mutex g_loadedMutex;
std::map<std::string, Loaded> g_loaded;

std::string Ascii(const char16_t* text) {
  std::string out;
  for (; *text; ++text) out += *text < 0x80 ? static_cast<char>(*text) : '?';
  return out;
}

// Leaves `reason` in the thread's error object and returns `hr`.
HRESULT Fail(HRESULT hr, const std::string& reason) {
  SetErrorDescription(platform::Utf8ToWide(reason).c_str());
  return hr;
}

// "a, b" of the registry files lookups consult, the user's first.
std::string ConsultedFiles(const platform::RegistryView& registry) {
  std::string list;
  for (const std::string& file : registry.Files()) list += (list.empty() ? "" : ", ") + file;
  return list.empty() ? "(no registry file is known)" : list;
}

HRESULT AskForClassObject(const std::string& path, GetClassObjectFunction get, REFCLSID clsid, REFIID iid,
                          void** object, std::string& reason) {
  const HRESULT hr = get(clsid, iid, object);
  if (hr == CLASS_E_CLASSNOTAVAILABLE) reason = path + " does not make the class";
  return hr;
}

// Asks the library at `path` for the class factory, loading it first when no thread
// has. On a failure to load it or to find its entry point, `reason` says why and the
// library is not kept.
HRESULT ClassObjectFrom(const std::string& path, REFCLSID clsid, REFIID iid, void** object, std::string& reason) {
  {
    std::shared_lock<std::shared_mutex> lock(g_loadedMutex);
    if (const auto found = g_loaded.find(path); found != g_loaded.end()) {
      return AskForClassObject(path, found->second.getClassObject, clsid, iid, object, reason);
    }
  }
  std::unique_lock<std::shared_mutex> lock(g_loadedMutex);
  Loaded& loaded = g_loaded[path];
  if (!loaded.handle) {
    loaded.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!loaded.handle) {
      const char* error = dlerror();
      reason = error ? error : path + " cannot be loaded";
      g_loaded.erase(path);
      return CO_E_DLLNOTFOUND;
    }
    loaded.getClassObject = reinterpret_cast<GetClassObjectFunction>(dlsym(loaded.handle, "DllGetClassObject"));
    if (!loaded.getClassObject) {
      reason = path + " has no entry point DllGetClassObject";
      dlclose(loaded.handle);
      g_loaded.erase(path);
      return CO_E_ERRORINDLL;
    }
  }
  return AskForClassObject(path, loaded.getClassObject, clsid, iid, object, reason);
}

HRESULT ClassIdOf(const platform::RegistryView& registry, const char16_t* progId, CLSID* clsid) {
  if (!progId) return Fail(E_INVALIDARG, "no programmatic identifier was given");
  if (!clsid) return Fail(E_INVALIDARG, "no place for the class identifier was given");
  std::string id = Ascii(progId);
  // A few hops at most: a version-independent identifier names its current version.
  for (int hops = 0; hops < 4; ++hops) {
    std::string next;
    if (!registry.Find(id + "\\CurVer", "", next)) break;
    id = next;
  }
  std::string text;
  if (!registry.Find(id + "\\CLSID", "", text)) {
    return Fail(CO_E_CLASSSTRING, "the programmatic identifier \"" + platform::WideToUtf8(progId) +
                                      "\" is not registered in " + ConsultedFiles(registry));
  }
  const auto guid = platform::GuidFromString(text);
  if (!guid) {
    return Fail(CO_E_CLASSSTRING, "the programmatic identifier \"" + id + "\" names \"" + text +
                                      "\", which is no class identifier");
  }
  *clsid = *guid;
  return S_OK;
}

HRESULT ClassObjectOf(const platform::RegistryView& registry, REFCLSID clsid, REFIID iid, void** object) {
  if (!object) return Fail(E_POINTER, "no place for the class object was given");
  *object = nullptr;
  const std::string name = platform::GuidToString(clsid);
  const auto servers = registry.FindAll("CLSID\\" + name + "\\InprocServer32", "");
  if (servers.empty()) {
    return Fail(REGDB_E_CLASSNOTREG, "the class " + name + " is not registered in " + ConsultedFiles(registry));
  }
  // A registration whose library cannot be loaded (a user's registration of a library
  // since removed) gives way to the next registry's.
  HRESULT first = S_OK;
  std::string reasons;
  for (const auto& server : servers) {
    std::string reason;
    const HRESULT hr = ClassObjectFrom(server.value, clsid, iid, object, reason);
    if (reason.empty()) return hr;
    if (SUCCEEDED(first)) first = hr;
    reasons += (reasons.empty() ? "" : "; ") + reason + " (registered in " + server.file + ")";
  }
  return Fail(first, "cannot make the class " + name + ": " + reasons);
}

HRESULT InstanceOf(const platform::RegistryView& registry, REFCLSID clsid, IUnknown* outer, REFIID iid,
                   void** object) {
  if (!object) return Fail(E_POINTER, "no place for the object was given");
  *object = nullptr;
  void* factory = nullptr;
  if (HRESULT hr = ClassObjectOf(registry, clsid, IID_IClassFactory, &factory); FAILED(hr)) return hr;
  auto* classFactory = static_cast<IClassFactory*>(factory);
  const HRESULT hr = classFactory->CreateInstance(outer, iid, object);
  classFactory->Release();
  return hr;
}

}  // namespace

HRESULT CLSIDFromProgID(const char16_t* progId, CLSID* clsid) {
  return ClassIdOf(platform::RegistryView(), progId, clsid);
}

HRESULT CoGetClassObject(REFCLSID clsid, uint32_t, REFIID iid, void** object) {
  return ClassObjectOf(platform::RegistryView(), clsid, iid, object);
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, uint32_t, REFIID iid, void** object) {
  return InstanceOf(platform::RegistryView(), clsid, outer, iid, object);
}

// Both steps' lookups in one view of the registry.
HRESULT CreateByProgID(const char16_t* progId, REFIID iid, void** object) {
  if (!object) return Fail(E_POINTER, "no place for the object was given");
  *object = nullptr;
  const platform::RegistryView registry;
  CLSID clsid{};
  if (HRESULT hr = ClassIdOf(registry, progId, &clsid); FAILED(hr)) return hr;
  return InstanceOf(registry, clsid, nullptr, iid, object);
}

void CoFreeUnusedLibraries() {
  std::unique_lock<std::shared_mutex> lock(g_loadedMutex);
  for (auto it = g_loaded.begin(); it != g_loaded.end();) {
    auto canUnload = reinterpret_cast<CanUnloadNowFunction>(dlsym(it->second.handle, "DllCanUnloadNow"));
    if (canUnload && canUnload() == S_OK) {
      dlclose(it->second.handle);
      it = g_loaded.erase(it);
    } else {
      ++it;
    }
  }
}
