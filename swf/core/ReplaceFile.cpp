/*
 * Writes the new contents to a hidden temporary file beside the target and gives it the target's
 * permission bits, or the umask's defaults for a new file. It renames that file over the target
 * only after writing, flushing, syncing and closing have all succeeded; otherwise the temporary
 * file is removed.
 */
#include "swf/core/ReplaceFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace swf {
namespace {

std::string Reason(const std::string& path, int error) {
  return "cannot write '" + path + "': " + std::strerror(error);
}

mode_t NewFileMode() {
  // The umask can only be read by setting it, so it is put back at once; a mask of 022 gives 0644.
  const mode_t mask = umask(022);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

Status ReplaceFile(const std::string& path, const std::function<bool(std::FILE*)>& write) {
  if (path.empty()) return Status::Error("no file name was given");

  struct stat existing {};
  const bool exists = stat(path.c_str(), &existing) == 0;
  if (exists && S_ISDIR(existing.st_mode)) return Status::Error(Reason(path, EISDIR));
  if (exists && access(path.c_str(), W_OK) != 0) return Status::Error(Reason(path, errno));

  const size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // The temporary file sits beside the target so the rename stays on one file system: "out/a.swf"
  // gives "out/.a.swf.XXXXXX".
  std::string temp = (slash == std::string::npos ? "" : folder) + "." + name + ".XXXXXX";

  const int fd = mkstemp(temp.data());
  if (fd < 0) return Status::Error(Reason(path, errno));
  fchmod(fd, exists ? (existing.st_mode & 07777) : NewFileMode());

  std::FILE* file = fdopen(fd, "wb");
  if (!file) {
    const int error = errno;
    close(fd);
    unlink(temp.c_str());
    return Status::Error(Reason(path, error));
  }

  // Clearing errno first means a callback that fails without setting errno is reported as EIO.
  errno = 0;
  bool ok = write(file) && std::fflush(file) == 0 && fsync(fd) == 0;
  int error = errno ? errno : EIO;
  if (std::fclose(file) != 0 && ok) {
    ok = false;
    error = errno;
  }
  if (ok && rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    unlink(temp.c_str());
    return Status::Error(Reason(path, error));
  }
  return Status::Ok();
}

}  // namespace swf
