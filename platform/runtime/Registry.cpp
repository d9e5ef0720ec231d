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
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <utility>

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

}  // namespace

// A registry file as it was read, never changed afterwards, so that the threads
// holding it share it without a lock.
struct RegistryView::Parsed {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  bool racy = true;
  RegistryTree tree;
};

namespace {

using Parsed = RegistryView::Parsed;

// The last reading of a file, so that an unchanged file is not read again.
struct Cached {
  std::string path;
  std::shared_ptr<const Parsed> parsed;
};

// Held only to take or replace a reading, never while a file is read.
std::shared_mutex g_cacheMutex;
Cached g_user;    // the user's registry file
Cached g_system;  // the machine's

bool Unchanged(const Parsed& parsed, const struct stat* status) {
  if (parsed.racy) return false;
  if (!status) return !parsed.exists;
  return parsed.exists && parsed.device == status->st_dev && parsed.inode == status->st_ino &&
         parsed.size == status->st_size && parsed.modified.tv_sec == status->st_mtim.tv_sec &&
         parsed.modified.tv_nsec == status->st_mtim.tv_nsec;
}

// Only a regular file of a size this run time could have written is read: reading
// a FIFO or a device could block or never end.
bool Readable(const struct stat& status) {
  return S_ISREG(status.st_mode) && status.st_size <= kMaxRegistryBytes;
}

// Reads the registry file. A missing file is an empty registry; null when the file
// is refused (see Readable) or cannot be opened.
std::shared_ptr<const Parsed> Read(const std::string& path) {
  auto parsed = std::make_shared<Parsed>();
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) {
    if (errno != ENOENT && errno != ENOTDIR) return nullptr;
    parsed->racy = false;
    return parsed;
  }
  struct stat status {};
  if (fstat(fd, &status) != 0 || !Readable(status)) {
    close(fd);
    return nullptr;
  }
  std::string text(static_cast<size_t>(status.st_size), '\0');
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = read(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<size_t>(n);
  }
  close(fd);
  text.resize(done);
  parsed->exists = true;
  parsed->device = status.st_dev;
  parsed->inode = status.st_ino;
  parsed->size = status.st_size;
  parsed->modified = status.st_mtim;
  parsed->racy = std::time(nullptr) - status.st_mtim.tv_sec < kRacySeconds;
  parsed->tree = ParseRegistry(text);
  return parsed;
}

// The registry in `path` as it is now: the last reading while the file is unchanged,
// else a new one, which the next lookups share. Null when the file cannot be read.
std::shared_ptr<const Parsed> Current(const std::string& path, Cached& cache) {
  struct stat status {};
  const bool exists = stat(path.c_str(), &status) == 0;
  if (!exists && errno != ENOENT && errno != ENOTDIR) return nullptr;
  if (exists && !Readable(status)) return nullptr;
  {
    std::shared_lock<std::shared_mutex> lock(g_cacheMutex);
    if (cache.path == path && cache.parsed && Unchanged(*cache.parsed, exists ? &status : nullptr)) {
      return cache.parsed;
    }
  }
  std::shared_ptr<const Parsed> parsed = Read(path);
  if (parsed) {
    std::shared_ptr<const Parsed> previous;  // let go of after the lock
    std::unique_lock<std::shared_mutex> lock(g_cacheMutex);
    cache.path = path;
    previous = std::exchange(cache.parsed, parsed);
  }
  return parsed;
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

// Reads the registry, applies `change` and writes the file back, all under the lock
// (which also keeps the threads of this process apart: each takes it through a
// descriptor of its own).
template <typename Change>
HRESULT Update(Change change) {
  const std::string path = RegistryPath();
  WriteLock lock(path);
  if (!lock.Held()) return E_ACCESSDENIED;
  const std::shared_ptr<const Parsed> current = Current(path, g_user);
  if (!current) return E_ACCESSDENIED;
  RegistryTree tree = current->tree;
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

RegistryView::RegistryView() {
  for (std::string& path : RegistryFiles()) {
    Cached& cache = files_.empty() ? g_user : g_system;
    std::shared_ptr<const Parsed> parsed = Current(path, cache);
    files_.push_back({std::move(path), std::move(parsed)});
  }
}

std::vector<std::string> RegistryView::Files() const {
  std::vector<std::string> paths;
  for (const File& file : files_) paths.push_back(file.path);
  return paths;
}

bool RegistryView::Find(const std::string& key, const std::string& name, std::string& value) const {
  for (const File& file : files_) {
    if (!file.parsed) continue;
    if (const std::string* found = FindValue(file.parsed->tree, key, name)) {
      value = *found;
      return true;
    }
  }
  return false;
}

std::vector<RegistryValue> RegistryView::FindAll(const std::string& key, const std::string& name) const {
  std::vector<RegistryValue> values;
  for (const File& file : files_) {
    if (!file.parsed) continue;
    if (const std::string* found = FindValue(file.parsed->tree, key, name)) values.push_back({file.path, *found});
  }
  return values;
}

bool RegistryView::HasKey(const std::string& key) const {
  const std::string lower = LowerAscii(key);
  for (const File& file : files_) {
    if (file.parsed && file.parsed->tree.count(lower) > 0) return true;
  }
  return false;
}

HRESULT RegQueryValue(const std::string& key, const std::string& name, std::string& value) {
  return RegistryView().Find(key, name, value) ? S_OK : E_FAIL;
}

std::vector<RegistryValue> RegQueryValues(const std::string& key, const std::string& name) {
  return RegistryView().FindAll(key, name);
}

bool RegKeyExists(const std::string& key) { return RegistryView().HasKey(key); }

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
