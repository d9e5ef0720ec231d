#pragma once

#include <stdexcept>
#include <string>

#include "album/window/WindowDialogs.h"

// The start folder could not be made into a full path; what() says why.
class FolderDialogError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The folder dialog: a title, a start folder made absolute, file-system folders only.
class cBrowseForFolder {
 public:
  explicit cBrowseForFolder(WindowDialogs& dialogs) : dialogs_(dialogs) {}

  std::string Title = "Choose Folder";
  std::string InitialDir;
  bool FileSystemOnly = false;

  // The chosen folder, or "" when cancelled. Throws FolderDialogError when InitialDir
  // has no full path.
  std::string BrowseForFolder();

 private:
  WindowDialogs& dialogs_;
};
