#include "platform/system/SnapshotFile.h"

#include <memory>
#include <utility>

#include "platform/system/KeptFile.h"
#include "platform/system/OpenForMovie.h"
#include "platform/system/RegularFile.h"

namespace platform {

Status SnapshotFile(const std::string& path, FileBytes& bytes) {
  // A file used again and again (the same arrow on every page) is opened once.
  if (auto known = KeptFile::Known(path)) {
    bytes = FileBytes(std::move(known));
    return Status::Ok();
  }
  std::unique_ptr<RegularFile> file;
  if (Status status = OpenForMovie(path, file); !status.ok()) return status;
  std::shared_ptr<KeptFile> kept;
  if (Status status = KeptFile::Keep(std::move(file), kept); !status.ok()) return status;
  bytes = FileBytes(std::move(kept));
  return Status::Ok();
}

}  // namespace platform
