/*
 * Turns what one read of a file's head reports into a reason, in words, that the file is no usable
 * JPEG. It returns an empty string when the file is a JPEG whose size can be read and that holds
 * image data.
 */
#include "album/PictureCheck.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "album/PictureFiles.h"

namespace {

std::string Reason(const char* what, int error) { return std::string(what) + ": " + std::strerror(error); }

}  // namespace

std::string PictureProblem(const std::string& path) {
  using Kind = PictureHead::Kind;
  // One read of the head tells what the file is and the picture's size.
  const PictureHead head = ReadPictureHead(path);
  switch (head.FileKind) {
    case Kind::CannotOpen: {
      // A socket cannot be opened at all.
      struct stat info {};
      // stat tells a failed open of a socket or other non-regular entry apart; missing or
      // unreadable paths fall through to the open's errno.
      if (stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) return "it is not a regular file";
      return head.Error == ENOENT ? "it cannot be found" : Reason("it cannot be read", head.Error);
    }
    case Kind::CannotExamine:
    case Kind::CannotRead:
      return Reason("it cannot be read", head.Error);
    case Kind::NotRegular:
      return "it is not a regular file";
    case Kind::Png:
      return "it is a PNG picture, not a JPEG";
    case Kind::Gif:
    case Kind::Other:
      // A head starting "GIF" but not "GIF8" is reported as Other, yet is still named a GIF here.
      if (std::memcmp(head.Magic, "GIF", 3) == 0) return "it is a GIF picture, not a JPEG";
      return "it is not a JPEG picture";
    case Kind::Jpeg:
      break;
  }
  // Zero width or height means no frame header came before the image data or the end.
  if (head.Size.Width == 0 || head.Size.Height == 0)
    return "its size cannot be read: its frame header is missing or comes after its image data";
  if (!head.Size.HasImageData) return "it is cut: it ends before its image data";
  return "";
}
