// Registers or unregisters an in-process server: regsvr [-u] [--system] <library>.
// With --system the classes go into the registry of the whole machine, for every user.

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/runtime/Hresult.h"
#include "platform/runtime/Registry.h"

namespace {

constexpr const char* kUsage = "usage: regsvr [-u] [--system] <library>\n";
constexpr const char* kHelp =
    "Registers the in-process server <library> in the user's registry file, so that its classes\n"
    "can be created by programmatic identifier.\n"
    "\n"
    "  -u         unregister instead; a library that is gone has the entries naming its path removed\n"
    "  --system   the registry of the whole machine instead of the user's\n"
    "  --help, --version\n";

// Unregistering a library that is gone: it cannot remove its own entries, so the
// entries that name its path go.
int RemoveEntriesOfMissing(const std::string& path) {
  std::vector<std::string> removed;
  // removed receives the keys that named the path and were deleted.
  if (FAILED(platform::RegRemoveRegistrationsOf(path, removed))) {
    std::fprintf(stderr, "regsvr: cannot change the registry %s\n", platform::RegistryPath().c_str());
    return 1;
  }
  // Finding nothing to remove is a failure, so a mistyped path is not reported as done.
  if (removed.empty()) {
    std::fprintf(stderr, "regsvr: %s does not exist and nothing in %s names it\n", path.c_str(),
                 platform::RegistryPath().c_str());
    return 1;
  }
  std::printf("%s does not exist; removed what names it from %s:\n", path.c_str(), platform::RegistryPath().c_str());
  for (const std::string& key : removed) std::printf("  %s\n", key.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  bool unregister = false;
  bool system = false;
  int next = 1;
  // --help and --version act wherever they appear. Any other argument in last place is taken as
  // the library, so "regsvr -u" makes "-u" the library, which the check below rejects for its
  // leading dash.
  for (; next < argc; ++next) {
    if (std::strcmp(argv[next], "--help") == 0) {
      std::printf("%s\n%s", kUsage, kHelp);
      return 0;
    } else if (std::strcmp(argv[next], "--version") == 0) {
      std::printf("regsvr %s\n", VANTOR_VERSION);
      return 0;
    } else if (next == argc - 1) {
      break;
    } else if (std::strcmp(argv[next], "-u") == 0) {
      unregister = true;
    } else if (std::strcmp(argv[next], "--system") == 0) {
      system = true;
    } else {
      // An unknown option stops the loop before the last argument, and the check below then prints
      // the usage.
      break;
    }
  }
  // With no arguments, next is 1 and argc - 1 is 0, so argv[next] is never read. A usage error
  // exits with 2, other failures with 1.
  if (next != argc - 1 || argv[next][0] == '-') {
    std::fprintf(stderr, "%s", kUsage);
    return 2;
  }
  if (system) {
    // The server writes into the run time's registry file: point that at the machine's.
    const std::string machine = platform::SystemRegistryPath();
    if (machine.empty()) {
      std::fprintf(stderr, "regsvr: the machine's registry file is not known\n");
      return 1;
    }
    // The variable must be set before the library is loaded, so that its DllRegisterServer or
    // DllUnregisterServer writes to the machine's file.
    setenv("VANTOR_REGISTRY", machine.c_str(), 1);
  }
  const char* library = argv[next];
  // realpath fails for a library that is gone, and the fallback then only normalizes the path
  // lexically; symbolic links are not resolved.
  char* full = realpath(library, nullptr);
  const std::string path = full ? full : std::filesystem::absolute(library).lexically_normal().string();
  std::free(full);
  // Only a missing file or a missing folder on the path leads to removal. Other errors such as
  // EACCES go on to dlopen, which reports them.
  if (unregister && access(path.c_str(), F_OK) != 0 && (errno == ENOENT || errno == ENOTDIR)) {
    return RemoveEntriesOfMissing(path);
  }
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
