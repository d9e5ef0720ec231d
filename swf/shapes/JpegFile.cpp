#include "swf/shapes/JpegFile.h"

#include "swf/core/ReadWholeFile.h"

namespace swf {

Status ReadJpegFile(const std::string& path, JpegBytes& bytes) {
  FileBytes data;
  if (Status status = SnapshotFile(path, data); !status.ok()) return status;
  bytes = std::make_shared<const FileBytes>(std::move(data));
  return Status::Ok();
}

}  // namespace swf
