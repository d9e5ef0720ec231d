#include "album/window/cBrowseForFolder.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

namespace {

// Error numbers of the dialog carry the system's error code above this base.
constexpr int ErrorBase = -2147192504;

[[noreturn]] void Fail(int code) {
  throw FolderDialogError(ErrorBase + code, "pictavo.cBrowseForFolder", std::strerror(code));
}

}  // namespace

std::string cBrowseForFolder::BrowseForFolder() {
  std::string initial;
  if (!InitialDir.empty()) {
    std::error_code error;
    const std::filesystem::path full = std::filesystem::absolute(InitialDir, error);
    if (error) Fail(error.value());
    initial = full.lexically_normal().string();
    if (initial.size() >= PATH_MAX) Fail(ENAMETOOLONG);
  }
  return dialogs_.ChooseFolder(Title, initial, FileSystemOnly);
}
