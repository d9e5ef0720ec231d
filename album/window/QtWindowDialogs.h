#pragma once

#include "album/window/WindowDialogs.h"

class QWidget;

// The program's dialogs: Qt's message boxes captioned with the program's title and
// Qt's own file and folder dialogs, the same on every desktop.
class QtWindowDialogs : public WindowDialogs {
 public:
  void SetOwner(QWidget* owner) { owner_ = owner; }

  void ShowMessage(const std::string& text, MessageIcon icon) override;
  std::string OpenFile(const FileDialogRequest& request) override;
  std::vector<std::string> OpenFiles(const FileDialogRequest& request) override;
  std::string SaveFile(const FileDialogRequest& request) override;
  std::string ChooseFolder(const std::string& title, const std::string& initialFolder, bool fileSystemOnly) override;
  bool Confirm(const std::string& question) override;
  bool OpenPage(const std::string& path) override;
  bool OpenAddress(const std::string& address) override;

 private:
  enum class Choice { Open, OpenSeveral, Save };
  // The chosen files, none when cancelled.
  std::vector<std::string> ChooseFiles(const FileDialogRequest& request, Choice choice);

  QWidget* owner_ = nullptr;
};
