// Registers or unregisters an in-process server: regsvr [-u] <library>.

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/Hresult.h"

int main(int argc, char** argv) {
  const bool unregister = argc == 3 && std::strcmp(argv[1], "-u") == 0;
  if (argc != 2 && !unregister) {
    std::fprintf(stderr, "usage: regsvr [-u] <library>\n");
    return 2;
  }
  const char* library = argv[argc - 1];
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
