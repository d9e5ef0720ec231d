#include "platform/runtime/Creation.h"

#include <dlfcn.h>

#include <map>
#include <mutex>
#include <string>

#include "platform/runtime/Registry.h"
#include "platform/system/CodePage.h"

namespace {

using GetClassObjectFunction = HRESULT (*)(REFCLSID, REFIID, void**);
using CanUnloadNowFunction = HRESULT (*)();

// Loaded server libraries by path. The lock is held from loading a library until its
// class factory is handed out, so that no unloading comes in between.
std::mutex g_loadedMutex;
std::map<std::string, void*> g_loaded;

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
std::string ConsultedFiles() {
  std::string list;
  for (const std::string& file : platform::RegistryFiles()) list += (list.empty() ? "" : ", ") + file;
  return list.empty() ? "(no registry file is known)" : list;
}

// Asks the library at `path` for the class factory. The caller holds g_loadedMutex.
// On a failure to load it or to find its entry point, `reason` says why and the
// library is not kept.
HRESULT ClassObjectFrom(const std::string& path, REFCLSID clsid, REFIID iid, void** object, std::string& reason) {
  void*& handle = g_loaded[path];
  if (!handle) handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* error = dlerror();
    reason = error ? error : path + " cannot be loaded";
    g_loaded.erase(path);
    return CO_E_DLLNOTFOUND;
  }
  auto get = reinterpret_cast<GetClassObjectFunction>(dlsym(handle, "DllGetClassObject"));
  if (!get) {
    reason = path + " has no entry point DllGetClassObject";
    dlclose(handle);
    g_loaded.erase(path);
    return CO_E_ERRORINDLL;
  }
  const HRESULT hr = get(clsid, iid, object);
  if (hr == CLASS_E_CLASSNOTAVAILABLE) reason = path + " does not make the class";
  return hr;
}

}  // namespace

HRESULT CLSIDFromProgID(const char16_t* progId, CLSID* clsid) {
  if (!progId) return Fail(E_INVALIDARG, "no programmatic identifier was given");
  if (!clsid) return Fail(E_INVALIDARG, "no place for the class identifier was given");
  std::string id = Ascii(progId);
  // A few hops at most: a version-independent identifier names its current version.
  for (int hops = 0; hops < 4; ++hops) {
    std::string next;
    if (FAILED(platform::RegQueryValue(id + "\\CurVer", "", next))) break;
    id = next;
  }
  std::string text;
  if (FAILED(platform::RegQueryValue(id + "\\CLSID", "", text))) {
    return Fail(CO_E_CLASSSTRING, "the programmatic identifier \"" + platform::WideToUtf8(progId) +
                                      "\" is not registered in " + ConsultedFiles());
  }
  const auto guid = platform::GuidFromString(text);
  if (!guid) {
    return Fail(CO_E_CLASSSTRING, "the programmatic identifier \"" + id + "\" names \"" + text +
                                      "\", which is no class identifier");
  }
  *clsid = *guid;
  return S_OK;
}

HRESULT CoGetClassObject(REFCLSID clsid, uint32_t, REFIID iid, void** object) {
  if (!object) return Fail(E_POINTER, "no place for the class object was given");
  *object = nullptr;
  const std::string name = platform::GuidToString(clsid);
  const auto servers = platform::RegQueryValues("CLSID\\" + name + "\\InprocServer32", "");
  if (servers.empty()) {
    return Fail(REGDB_E_CLASSNOTREG, "the class " + name + " is not registered in " + ConsultedFiles());
  }
  // A registration whose library cannot be loaded (a user's registration of a library
  // since removed) gives way to the next registry's.
  std::lock_guard<std::mutex> lock(g_loadedMutex);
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

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, uint32_t context, REFIID iid, void** object) {
  if (!object) return Fail(E_POINTER, "no place for the object was given");
  *object = nullptr;
  void* factory = nullptr;
  if (HRESULT hr = CoGetClassObject(clsid, context, IID_IClassFactory, &factory); FAILED(hr)) return hr;
  auto* classFactory = static_cast<IClassFactory*>(factory);
  const HRESULT hr = classFactory->CreateInstance(outer, iid, object);
  classFactory->Release();
  return hr;
}

HRESULT CreateByProgID(const char16_t* progId, REFIID iid, void** object) {
  if (!object) return Fail(E_POINTER, "no place for the object was given");
  *object = nullptr;
  CLSID clsid{};
  if (HRESULT hr = CLSIDFromProgID(progId, &clsid); FAILED(hr)) return hr;
  return CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, iid, object);
}

void CoFreeUnusedLibraries() {
  std::lock_guard<std::mutex> lock(g_loadedMutex);
  for (auto it = g_loaded.begin(); it != g_loaded.end();) {
    auto canUnload = reinterpret_cast<CanUnloadNowFunction>(dlsym(it->second, "DllCanUnloadNow"));
    if (canUnload && canUnload() == S_OK) {
      dlclose(it->second);
      it = g_loaded.erase(it);
    } else {
      ++it;
    }
  }
}
