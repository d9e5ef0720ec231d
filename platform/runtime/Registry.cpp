#include "platform/runtime/Registry.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <optional>

#include "platform/runtime/RegistryText.h"
#include "platform/runtime/StaleRegistrations.h"
#include "platform/system/ReplaceFile.h"

namespace platform {
namespace {

// A registry larger than this is not read: it cannot be one this run time wrote.
constexpr off_t kMaxRegistryBytes = off_t{256} << 20;

// A file changed within this time of being read may change again within the
// file system's timestamp granularity unseen, so it is read again next time.
constexpr time_t kRacySeconds = 2;

// The file as a lookup last found it, so that an unchanged file is not read again.
struct Parsed {
  std::string path;
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  bool racy = true;
  RegistryTree tree;
};

std::mutex g_mutex;
Parsed g_user;    // the user's registry file
Parsed g_system;  // the machine's

bool SameFile(const Parsed& parsed, const std::string& path, const struct stat* status) {
  if (parsed.path != path || parsed.racy) return false;
  if (!status) return !parsed.exists;
  return parsed.exists && parsed.device == status->st_dev && parsed.inode == status->st_ino &&
         parsed.size == status->st_size && parsed.modified.tv_sec == status->st_mtim.tv_sec &&
         parsed.modified.tv_nsec == status->st_mtim.tv_nsec;
}

// Reads the registry file into `parsed`. A missing file is an empty registry; a file
// that is not a regular one (a FIFO, a device), is too large or cannot be read is
// refused, since reading it could block or never end.
HRESULT Read(const std::string& path, Parsed& parsed) {
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno != ENOENT && errno != ENOTDIR) return E_ACCESSDENIED;
    if (SameFile(parsed, path, nullptr)) return S_OK;
    parsed = Parsed{};
    parsed.path = path;
    parsed.racy = false;
    return S_OK;
  }
  struct stat status {};
  HRESULT hr = S_OK;
  if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_size > kMaxRegistryBytes) {
    hr = E_ACCESSDENIED;
  } else if (!SameFile(parsed, path, &status)) {
    std::string text(static_cast<size_t>(status.st_size), '\0');
    size_t done = 0;
    while (done < text.size()) {
      const ssize_t n = read(fd, text.data() + done, text.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    text.resize(done);
    parsed.path = path;
    parsed.exists = true;
    parsed.device = status.st_dev;
    parsed.inode = status.st_ino;
    parsed.size = status.st_size;
    parsed.modified = status.st_mtim;
    parsed.racy = std::time(nullptr) - status.st_mtim.tv_sec < kRacySeconds;
    parsed.tree = ParseRegistry(text);
  }
  close(fd);
  if (FAILED(hr)) parsed = Parsed{};
  return hr;
}

// The registry in `path` as it is now, read again only when the file changed; null
// when it cannot be read. The caller holds g_mutex.
const RegistryTree* Current(const std::string& path, Parsed& cache) {
  return SUCCEEDED(Read(path, cache)) ? &cache.tree : nullptr;
}

// The machine's registry of the installation this library lies in; "" when the
// library cannot be found.
std::string InstalledRegistryPath() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&InstalledRegistryPath), &info) || !info.dli_fname) return {};
  // The loader's name for the library may pass through links (Debian's /lib is one to
  // usr/lib): the installation is where the file really lies.
  std::error_code error;
  std::filesystem::path library = std::filesystem::canonical(info.dli_fname, error);
  if (error) library = info.dli_fname;
  std::filesystem::path prefix = (library.parent_path() / VANTOR_PREFIX_FROM_LIBRARY).lexically_normal();
  if (!prefix.has_filename()) prefix = prefix.parent_path();
  // The registry is state that programs change: the installation in /usr keeps it in
  // /var, as the system's own packages do; any other in its own var/.
  if (prefix == "/usr") prefix = "/";
  return (prefix / "var/lib/vantor/registry.reg").string();
}

// The user's registry first, then the machine's, as a user's own classes come before
// the machine's; `visit` answers whether to stop. The caller holds g_mutex.
template <typename Visit>
bool FirstFound(Visit visit) {
  const std::string user = RegistryPath();
  for (auto [path, cache] : {std::pair{user, &g_user}, std::pair{SystemRegistryPath(), &g_system}}) {
    if (path.empty() || (cache == &g_system && path == user)) continue;
    if (const RegistryTree* tree = Current(path, *cache); tree && visit(path, *tree)) return true;
  }
  return false;
}

const std::string* FindValue(const RegistryTree& tree, const std::string& key, const std::string& name) {
  const auto k = tree.find(LowerAscii(key));
  if (k == tree.end()) return nullptr;
  const auto v = k->second.values.find(LowerAscii(name));
  return v == k->second.values.end() ? nullptr : &v->second.second;
}

// Holds the registry's lock file, so that changes by several threads or processes
// each see the one before and none is lost.
class WriteLock {
 public:
  explicit WriteLock(const std::string& path) {
    const std::filesystem::path lockPath = path + ".lock";
    std::error_code ignored;
    if (lockPath.has_parent_path()) std::filesystem::create_directories(lockPath.parent_path(), ignored);
    fd_ = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ >= 0 && flock(fd_, LOCK_EX) != 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~WriteLock() {
    if (fd_ >= 0) close(fd_);
  }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Reads the registry, applies `change` and writes the file back, all under the lock.
template <typename Change>
HRESULT Update(Change change) {
  const std::string path = RegistryPath();
  std::lock_guard<std::mutex> guard(g_mutex);
  WriteLock lock(path);
  if (!lock.Held()) return E_ACCESSDENIED;
  if (HRESULT hr = Read(path, g_user); FAILED(hr)) return hr;
  RegistryTree tree = std::move(g_user.tree);
  g_user = Parsed{};
  change(tree);
  const std::string text = FormatRegistry(tree);
  std::string error;
  const bool written = ReplaceFile(path, text.size(), [&text](int fd) {
    return write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) ? 0 : errno ? errno : EIO;
  }, error);
  return written ? S_OK : E_ACCESSDENIED;
}

void Create(RegistryTree& tree, const std::string& key) {
  size_t end = 0;
  do {
    end = key.find('\\', end + 1);
    const std::string part = key.substr(0, end);
    RegistryKey& k = tree[LowerAscii(part)];
    if (k.path.empty()) k.path = part;
  } while (end != std::string::npos);
}

}  // namespace

std::string RegistryPath() {
  if (const char* path = std::getenv("VANTOR_REGISTRY"); path && *path) return path;
  std::string data;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) {
    data = xdg;
  } else {
    const char* home = std::getenv("HOME");
    data = std::string(home ? home : ".") + "/.local/share";
  }
  return data + "/vantor/registry.reg";
}

std::string SystemRegistryPath() {
  if (const char* path = std::getenv("VANTOR_SYSTEM_REGISTRY"); path && *path) return path;
  // Every lookup asks; the library stays where it was loaded from, so its links are
  // followed once a process.
  static const std::string installed = InstalledRegistryPath();
  return installed;
}

HRESULT RegCreateKey(const std::string& key) {
  return Update([&key](RegistryTree& tree) { Create(tree, key); });
}

HRESULT RegSetValue(const std::string& key, const std::string& name, const std::string& value) {
  return Update([&](RegistryTree& tree) {
    Create(tree, key);
    tree[LowerAscii(key)].values[LowerAscii(name)] = {name, value};
  });
}

std::vector<std::string> RegistryFiles() {
  std::vector<std::string> files;
  for (std::string path : {RegistryPath(), SystemRegistryPath()}) {
    if (!path.empty() && (files.empty() || files.front() != path)) files.push_back(std::move(path));
  }
  return files;
}

HRESULT RegQueryValue(const std::string& key, const std::string& name, std::string& value) {
  std::lock_guard<std::mutex> lock(g_mutex);
  const bool found = FirstFound([&](const std::string&, const RegistryTree& tree) {
    const std::string* held = FindValue(tree, key, name);
    if (held) value = *held;
    return held != nullptr;
  });
  return found ? S_OK : E_FAIL;
}

std::vector<RegistryValue> RegQueryValues(const std::string& key, const std::string& name) {
  std::vector<RegistryValue> values;
  std::lock_guard<std::mutex> lock(g_mutex);
  FirstFound([&](const std::string& file, const RegistryTree& tree) {
    if (const std::string* found = FindValue(tree, key, name)) values.push_back({file, *found});
    return false;
  });
  return values;
}

bool RegKeyExists(const std::string& key) {
  std::lock_guard<std::mutex> lock(g_mutex);
  return FirstFound([&](const std::string&, const RegistryTree& tree) { return tree.count(LowerAscii(key)) > 0; });
}

HRESULT RegDeleteTree(const std::string& key) {
  return Update([&key](RegistryTree& tree) {
    const std::string lower = LowerAscii(key);
    for (auto it = tree.begin(); it != tree.end();) {
      const bool below = it->first == lower || it->first.rfind(lower + "\\", 0) == 0;
      it = below ? tree.erase(it) : std::next(it);
    }
  });
}

HRESULT RegRemoveRegistrationsOf(const std::string& libraryPath, std::vector<std::string>& removed) {
  return Update([&](RegistryTree& tree) { removed = RemoveRegistrationsOf(tree, libraryPath); });
}

}  // namespace platform
