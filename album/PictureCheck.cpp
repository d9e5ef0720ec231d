#include "album/PictureCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

#include "album/PictureFiles.h"
#include "platform/FileDescriptor.h"
#include "platform/JpegMarkers.h"

namespace {

std::string Reason(const char* what, int error) { return std::string(what) + ": " + std::strerror(error); }

}  // namespace

std::string PictureProblem(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0)
    return errno == ENOENT ? "it cannot be found" : Reason("it cannot be read", errno);
  if (!S_ISREG(info.st_mode)) return "it is not a regular file";
  const platform::FileDescriptor file(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  if (!file.valid()) return Reason("it cannot be read", errno);
  uint8_t head[4] = {};
  ssize_t got = 0;
  do got = read(file.get(), head, sizeof head);
  while (got < 0 && errno == EINTR);
  if (got < 0) return Reason("it cannot be read", errno);
  if (head[0] == 137 && head[1] == 'P' && head[2] == 'N' && head[3] == 'G') return "it is a PNG picture, not a JPEG";
  if (head[0] == 'G' && head[1] == 'I' && head[2] == 'F') return "it is a GIF picture, not a JPEG";
  using namespace platform::jpeg;
  if (got < 3 || head[0] != kMarkerPrefix || head[1] != kStartOfImage || head[2] != kMarkerPrefix)
    return "it is not a JPEG picture";
  const std::optional<PictureSize> size = ReadPictureSize(path);
  if (!size || size->Width == 0 || size->Height == 0)
    return "its size cannot be read: its frame header is missing or comes after its image data";
  if (!size->HasImageData) return "it is cut: it ends before its image data";
  return "";
}
