#include "platform/ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>

#include "platform/FileDescriptor.h"

namespace platform {
namespace {

std::string Reason(const std::string& path, int error) {
  if (error == EISDIR) return "cannot write '" + path + "': it is a folder";
  return "cannot write '" + path + "': " + std::strerror(error);
}

mode_t NewFileMode() {
  const mode_t mask = umask(022);
  umask(mask);
  return 0666 & ~mask;
}

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// A name of fixed length in folder, so that even a target name of 255 bytes has one.
std::string TempName(const std::string& folder) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937 random{std::random_device{}()};
  std::string name = folder + "/.swf-";
  for (int i = 0; i < 10; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
  return name;
}

// Gives the unnamed file `fd` the name path, replacing what is there. With
// `mayExist` false a new file is linked straight in, so no second name ever shows.
int LinkIn(int fd, const std::string& path, bool mayExist) {
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (!mayExist) {
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno != EEXIST) return errno;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string temp = TempName(FolderOf(path));
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0) {
      if (errno == EEXIST) continue;
      return errno;
    }
    if (rename(temp.c_str(), path.c_str()) == 0) return 0;
    const int code = errno;
    unlink(temp.c_str());
    return code;
  }
  return EEXIST;
}

int WriteAndSync(int fd, const std::function<int(int)>& write) {
  if (int code = write(fd)) return code;
  return fsync(fd) == 0 ? 0 : errno;
}

// Writes into a new file in the target's folder and puts it in place of the target
// once it is complete. An unnamed file vanishes by itself if the process dies; where
// the file system has none, a named temporary file is removed on failure.
int WriteAtomically(const std::string& path, mode_t mode, bool exists, const std::function<int(int)>& write) {
  const std::string folder = FolderOf(path);
  if (access("/proc/self/fd", X_OK) == 0) {
    FileDescriptor file(open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode));
    if (file.valid()) {
      fchmod(file.get(), mode);
      int code = WriteAndSync(file.get(), write);
      if (code == 0) code = LinkIn(file.get(), path, exists);
      const int closed = file.Close();
      return code ? code : closed;
    }
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
  }
  std::string temp = TempName(folder);
  FileDescriptor file(open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
  if (!file.valid()) return errno;
  fchmod(file.get(), mode);
  int code = WriteAndSync(file.get(), write);
  const int closed = file.Close();
  if (code == 0) code = closed;
  if (code == 0 && rename(temp.c_str(), path.c_str()) != 0) code = errno;
  if (code != 0) unlink(temp.c_str());
  return code;
}

// Writes through the existing name, as a plain open does. A regular file gets room
// for every byte before its first byte is overwritten, so a full disk or the
// file-size limit stops the write while the old contents are still whole.
int WriteInPlace(const std::string& path, uint64_t size, const std::function<int(int)>& write) {
  FileDescriptor file(open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, NewFileMode()));
  if (!file.valid()) return errno;
  struct stat info {};
  if (fstat(file.get(), &info) != 0) return errno;
  const bool regular = S_ISREG(info.st_mode);
  if (regular && size > 0 && fallocate(file.get(), 0, 0, static_cast<off_t>(size)) != 0 &&
      errno != EOPNOTSUPP && errno != ENOSYS) {
    return errno;
  }
  int code = write(file.get());
  if (code == 0 && regular && ftruncate(file.get(), static_cast<off_t>(size)) != 0) code = errno;
  if (code == 0 && regular && fsync(file.get()) != 0) code = errno;
  const int closed = file.Close();
  return code ? code : closed;
}

}  // namespace

bool ReplaceFile(const std::string& path, uint64_t size, const std::function<int(int fd)>& write,
                 std::string& error) {
  if (path.empty()) {
    error = "no file name was given";
    return false;
  }
  // A link is followed: its target is the file to write, and the link stays a link.
  // A link to nothing is written through, which makes its target.
  std::string target = path;
  struct stat info {};
  bool exists = lstat(path.c_str(), &info) == 0;
  bool dangling = false;
  if (exists && S_ISLNK(info.st_mode)) {
    char resolved[PATH_MAX];
    exists = realpath(path.c_str(), resolved) && stat(resolved, &info) == 0;
    dangling = !exists;
    if (exists) target = resolved;
  }

  int code = 0;
  if (exists && S_ISDIR(info.st_mode)) {
    code = EISDIR;
  } else if (exists && S_ISREG(info.st_mode) && access(target.c_str(), W_OK) != 0) {
    code = errno;
  } else {
    // Replacing a file gives it a new owner and drops its other names, so only the
    // caller's own files with one name are replaced.
    const bool replaceable = !dangling && access(FolderOf(target).c_str(), W_OK | X_OK) == 0 &&
                             (!exists || (S_ISREG(info.st_mode) && info.st_nlink == 1 && info.st_uid == geteuid()));
    code = replaceable ? WriteAtomically(target, exists ? (info.st_mode & 07777) : NewFileMode(), exists, write)
                       : WriteInPlace(target, size, write);
  }
  if (code != 0) {
    error = Reason(path, code);
    return false;
  }
  return true;
}

}  // namespace platform
