#include "swf/shapes/JpegFile.h"

#include "swf/core/ReadWholeFile.h"
#include "swf/shapes/JpegValidation.h"

namespace swf {

Status ReadJpegFile(const std::string& path, JpegBytes& bytes) {
  FileBytes data;
  if (Status status = SnapshotFile(path, data); !status.ok()) return status;
  if (Status jpeg = CheckJpeg(data.Span()); !jpeg.ok()) {
    return Status::Unsupported("cannot use '" + path + "' as a picture: " + jpeg.Message());
  }
  bytes = std::make_shared<const FileBytes>(std::move(data));
  return Status::Ok();
}

}  // namespace swf
