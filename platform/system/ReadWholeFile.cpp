/*
 * Opens a file through the movie size check and reads all of it into a buffer that replaces
 * `bytes` only when every step succeeds.
 */
#include "platform/system/ReadWholeFile.h"

#include <memory>
#include <new>
#include <utility>

#include "platform/system/OpenForMovie.h"
#include "platform/system/RegularFile.h"

namespace platform {

Status ReadWholeFile(const std::string& path, FileBytes& bytes, bool* opened) {
  std::unique_ptr<RegularFile> file;
  if (Status status = OpenForMovie(path, file, opened); !status.ok()) return status;
  try {
    // A large size can make this throw bad_alloc, which becomes a failure naming the file while
    // `bytes` stays as it was.
    FileBytes data(file->Size());
    if (Status status = file->Read(0, {data.data(), data.size()}); !status.ok()) return status;
    bytes = std::move(data);
  } catch (const std::bad_alloc&) {
    return file->Failure("there is not enough memory for it");
  }
  return Status::Ok();
}

}  // namespace platform
