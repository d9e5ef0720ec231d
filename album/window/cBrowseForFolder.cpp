/*
 * Makes InitialDir an absolute, lexically normalised path and passes it with Title and
 * FileSystemOnly to WindowDialogs::ChooseFolder; an empty InitialDir is passed as "". Failures
 * throw FolderDialogError with strerror's text.
 */
#include "album/window/cBrowseForFolder.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>

namespace {

[[noreturn]] void Fail(int code) { throw FolderDialogError(std::strerror(code)); }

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
