#pragma once

#include <string>
#include <vector>

#include "album/UserInterface.h"

struct FileDialogRequest {
  std::string Title;
  std::string FilterName;     // "Image Files (*.jpg *.jpeg *.JPG *.JPEG)"
  std::string FilterPattern;  // "*.jpg *.jpeg *.JPG *.JPEG"
  std::string StartFolder;
  std::string FileName;
  // A save dialog asks before it names a file that exists.
  bool ConfirmOverwrite = false;
};

// The dialogs and the shell as the window sees them; the program shows Qt's own,
// tests answer them.
class WindowDialogs {
 public:
  virtual ~WindowDialogs() = default;
  virtual void ShowMessage(const std::string& text, MessageIcon icon) = 0;
  // The chosen file, or the request's FileName when cancelled.
  virtual std::string OpenFile(const FileDialogRequest& request) = 0;
  // The chosen files in the order the dialog gives them, none when cancelled.
  virtual std::vector<std::string> OpenFiles(const FileDialogRequest& request) = 0;
  virtual std::string SaveFile(const FileDialogRequest& request) = 0;
  // The chosen folder, or "" when cancelled. `initialFolder` is absolute or "".
  virtual std::string ChooseFolder(const std::string& title, const std::string& initialFolder, bool fileSystemOnly) = 0;
  // Asks a question to be answered Yes or No; true for Yes.
  virtual bool Confirm(const std::string& question) = 0;
  // Opens a page in the user's browser; false when that could not be started.
  virtual bool OpenPage(const std::string& path) = 0;
  // Opens an http address in the user's browser; false when that could not be started.
  virtual bool OpenAddress(const std::string& address) = 0;
};
