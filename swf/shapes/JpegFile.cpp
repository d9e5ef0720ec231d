#include "swf/shapes/JpegFile.h"

#include <new>

#include "swf/core/ReadWholeFile.h"
#include "swf/shapes/JpegValidation.h"

namespace swf {

Status ReadJpegFile(const std::string& path, JpegBytes& bytes) {
  FileBytes data;
  if (Status status = SnapshotFile(path, data); !status.ok()) return status;
  // The check reads the kept bytes into memory for as long as it takes, so that a
  // movie holds no picture in memory.
  try {
    FileBytes check(data.size());
    if (Status status = data.Kept()->Read(0, {check.data(), check.size()}); !status.ok()) return status;
    if (Status jpeg = CheckJpeg(check.Span()); !jpeg.ok()) {
      return Status::Unsupported("cannot use '" + path + "' as a picture: " + jpeg.Message());
    }
  } catch (const std::bad_alloc&) {
    return Status::UnreadableFile("cannot read '" + path + "': there is not enough memory for it");
  }
  bytes = std::make_shared<const FileBytes>(std::move(data));
  return Status::Ok();
}

}  // namespace swf
