#include "platform/ReplaceFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

std::string Reason(const std::string& path, int error) {
  return "cannot write '" + path + "': " + std::strerror(error);
}

mode_t NewFileMode() {
  const mode_t mask = umask(022);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

bool ReplaceFile(const std::string& path, const std::function<bool(std::FILE*)>& write, std::string& error) {
  auto fail = [&error](std::string reason) {
    error = std::move(reason);
    return false;
  };
  if (path.empty()) return fail("no file name was given");

  struct stat existing {};
  const bool exists = stat(path.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) return fail(Reason(path, EISDIR));
  if (exists && access(path.c_str(), W_OK) != 0) return fail(Reason(path, errno));

  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string temp = (slash == std::string::npos ? "" : folder) + "." + name + ".XXXXXX";

  const int fd = mkstemp(temp.data());
  if (fd < 0) return fail(Reason(path, errno));
  fchmod(fd, exists ? (existing.st_mode & 07777) : NewFileMode());

  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    const int code = errno;
    close(fd);
    unlink(temp.c_str());
    return fail(Reason(path, code));
  }

  errno = 0;
  bool ok = write(file) && std::fflush(file) == 0 && fsync(fd) == 0;
  int code = errno ? errno : EIO;
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    code = errno;
  }
  if (ok && rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    code = errno;
  }
  if (!ok) {
    unlink(temp.c_str());
    return fail(Reason(path, code));
  }
  return true;
}

}  // namespace platform
