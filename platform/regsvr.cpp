// Registers or unregisters an in-process server: regsvr [-u] [--system] <library>.
// With --system the classes go into the registry of the whole machine, for every user.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Hresult.h"
#include "platform/Registry.h"

int main(int argc, char** argv) {
  bool unregister = false;
  bool system = false;
  int next = 1;
  for (; next < argc - 1; ++next) {
    if (std::strcmp(argv[next], "-u") == 0) {
      unregister = true;
    } else if (std::strcmp(argv[next], "--system") == 0) {
      system = true;
    } else {
      break;
    }
  }
  if (next != argc - 1) {
    std::fprintf(stderr, "usage: regsvr [-u] [--system] <library>\n");
    return 2;
  }
  if (system) {
    // The server writes into the run time's registry file: point that at the machine's.
    const std::string machine = platform::SystemRegistryPath();
    if (machine.empty()) {
      std::fprintf(stderr, "regsvr: the machine's registry file is not known\n");
      return 1;
    }
    setenv("VANTOR_REGISTRY", machine.c_str(), 1);
  }
  const char* library = argv[next];
  char* full = realpath(library, nullptr);
  const std::string path = full ? full : library;
  std::free(full);
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    std::fprintf(stderr, "regsvr: cannot load %s: %s\n", path.c_str(), dlerror());
    return 1;
  }
  const char* entry = unregister ? "DllUnregisterServer" : "DllRegisterServer";
  auto call = reinterpret_cast<HRESULT (*)()>(dlsym(handle, entry));
  if (!call) {
    std::fprintf(stderr, "regsvr: %s has no %s\n", path.c_str(), entry);
    dlclose(handle);
    return 1;
  }
  const HRESULT hr = call();
  dlclose(handle);
  if (FAILED(hr)) {
    std::fprintf(stderr, "regsvr: %s of %s failed: 0x%08X\n", entry, path.c_str(), static_cast<unsigned>(hr));
    return 1;
  }
  std::printf("%s succeeded for %s\n", entry, path.c_str());
  return 0;
}
