#include "platform/system/ReplaceFile.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "platform/system/FileDescriptor.h"

namespace platform {
namespace {

constexpr const char* kNotRegular = "it is not a regular file";

// Why a call failed with the errno `code`; nothing for 0.
std::string Why(int code) {
  if (code == 0) return {};
  if (code == EISDIR) return "it is a folder";
  return std::strerror(code);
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

// The descriptor of an unnamed scratch file in folder, or -1 with errno set. Where the
// file system has no unnamed files, a named one is made and its name removed at once.
int OpenScratch(const std::string& folder) {
  const int fd = open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
  const std::string temp = TempName(folder);
  const int named = open(temp.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (named >= 0 && unlink(temp.c_str()) != 0) {
    const int code = errno;
    close(named);
    errno = code;
    return -1;
  }
  return named;
}

// Copies the first `size` bytes of `from` over the start of `to`: the blocks are shared
// in one call where the file system can, else the kernel copies them, else they pass
// through a buffer. Every byte is accounted for, so a short copy is an error. Room for
// every byte is reserved, without changing the file, before its first byte is
// overwritten, so that a full disk stops the copy while the old file is whole.
int CopyOver(int from, int to, uint64_t size) {
  if (ioctl(to, FICLONE, from) == 0) return 0;
  if (size > 0 && fallocate(to, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0 && errno != EOPNOTSUPP &&
      errno != ENOSYS) {
    return errno;
  }
  off_t in = 0;
  off_t out = 0;
  while (static_cast<uint64_t>(in) < size) {
    const ssize_t copied = copy_file_range(from, &in, to, &out, size - static_cast<uint64_t>(in), 0);
    if (copied > 0) continue;
    if (copied == 0) return EIO;
    if (errno == EINTR) continue;
    if (errno != EXDEV && errno != EINVAL && errno != EOPNOTSUPP && errno != ENOSYS) return errno;
    break;
  }
  std::vector<char> buffer(std::min<uint64_t>(size - static_cast<uint64_t>(in), 1 << 20));
  while (static_cast<uint64_t>(in) < size) {
    const ssize_t got = pread(from, buffer.data(), std::min<uint64_t>(buffer.size(), size - in), in);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return got < 0 ? errno : EIO;
    for (ssize_t done = 0; done < got;) {
      const ssize_t put = pwrite(to, buffer.data() + done, static_cast<size_t>(got - done), out);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return put < 0 ? errno : EIO;
      done += put;
      out += put;
    }
    in += got;
  }
  return 0;
}

// Writes through the existing name, keeping the file's inode, owner, mode and other
// names. The new bytes are first written whole to a scratch file (in the target's
// folder where it may be written, else in the temporary folder) and only then copied
// over the target, so a failed or killed write leaves the old file as it was; only a
// process killed during that last copy can leave it part old, part new. The target is
// opened without blocking and must be a regular file: a pipe or a device is refused.
std::string WriteInPlace(const std::string& path, uint64_t size, const std::function<int(int)>& write) {
  FileDescriptor file(open(path.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, NewFileMode()));
  // A pipe with no reader refuses a writer that will not wait.
  if (!file.valid()) return errno == ENXIO ? kNotRegular : Why(errno);
  struct stat info {};
  if (fstat(file.get(), &info) != 0) return Why(errno);
  if (!S_ISREG(info.st_mode)) return kNotRegular;

  const char* tmp = std::getenv("TMPDIR");
  const std::string tempFolder = tmp && *tmp ? tmp : "/tmp";
  int scratchFd = OpenScratch(FolderOf(path));
  if (scratchFd < 0) scratchFd = OpenScratch(tempFolder);
  FileDescriptor scratch(scratchFd);
  if (!scratch.valid()) return "no temporary file can be made in '" + tempFolder + "': " + std::strerror(errno);
  // Syncing the new bytes brings out a failed write-back before the target is touched.
  if (int code = WriteAndSync(scratch.get(), write)) return Why(code);
  int code = CopyOver(scratch.get(), file.get(), size);
  if (code == 0 && ftruncate(file.get(), static_cast<off_t>(size)) != 0) code = errno;
  if (code == 0 && fsync(file.get()) != 0) code = errno;
  const int closed = file.Close();
  return Why(code ? code : closed);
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

  std::string why;
  if (exists && S_ISDIR(info.st_mode)) {
    why = Why(EISDIR);
  } else if (exists && !S_ISREG(info.st_mode)) {
    why = kNotRegular;
  } else if (exists && access(target.c_str(), W_OK) != 0) {
    why = Why(errno);
  } else {
    // Replacing a file gives it a new owner and drops its other names, so only the
    // caller's own files with one name are replaced.
    const bool replaceable = !dangling && access(FolderOf(target).c_str(), W_OK | X_OK) == 0 &&
                             (!exists || (info.st_nlink == 1 && info.st_uid == geteuid()));
    why = replaceable ? Why(WriteAtomically(target, exists ? (info.st_mode & 07777) : NewFileMode(), exists, write))
                      : WriteInPlace(target, size, write);
  }
  if (!why.empty()) {
    error = "cannot write '" + path + "': " + why;
    return false;
  }
  return true;
}

}  // namespace platform
