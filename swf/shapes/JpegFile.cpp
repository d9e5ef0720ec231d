#include "swf/shapes/JpegFile.h"

#include <new>

#include "platform/system/KeptFile.h"
#include "platform/system/SnapshotFile.h"
#include "swf/shapes/JpegValidation.h"

namespace swf {

Status ReadJpegFile(const std::string& path, JpegBytes& bytes) {
  platform::FileBytes data;
  if (Status status = platform::SnapshotFile(path, data); !status.ok()) return status;
  // The check reads the kept bytes, those the movie will hold, a window at a time,
  // once for a file made into many pictures.
  platform::KeptFile& kept = *data.Kept();
  if (!kept.Checked()) {
    try {
      if (Status jpeg = CheckJpeg(kept); !jpeg.ok()) {
        if (jpeg.Kind() == ErrorKind::UnreadableFile) return jpeg;
        return Status::Unsupported("cannot use '" + path + "' as a picture: " + jpeg.Message());
      }
    } catch (const std::bad_alloc&) {
      return Status::UnreadableFile("cannot read '" + path + "': there is not enough memory for it");
    }
    kept.SetChecked();
  }
  bytes = std::make_shared<const platform::FileBytes>(std::move(data));
  return Status::Ok();
}

}  // namespace swf
