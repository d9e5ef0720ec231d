#include "swf/shapes/JpegFile.h"

#include "swf/core/ReadWholeFile.h"

namespace swf {

Status ReadJpegFile(const std::string& path, JpegBytes& bytes) {
  std::vector<uint8_t> data;
  if (Status status = ReadWholeFile(path, data); !status.ok()) return status;
  bytes = std::make_shared<const std::vector<uint8_t>>(std::move(data));
  return Status::Ok();
}

}  // namespace swf
