#pragma once

#include <string>

#include "platform/system/FileBytes.h"
#include "platform/system/Status.h"

namespace platform {

// Like ReadWholeFile, but the file's bytes are kept as a KeptFile, out of memory.
Status SnapshotFile(const std::string& path, FileBytes& bytes);

}  // namespace platform
