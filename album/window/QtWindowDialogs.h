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
  std::string SaveFile(const FileDialogRequest& request) override;
  std::string ChooseFolder(const std::string& title, const std::string& initialFolder, bool fileSystemOnly) override;
  bool Confirm(const std::string& question) override;
  bool OpenPage(const std::string& path) override;

 private:
  std::string ChooseFile(const FileDialogRequest& request, bool save);

  QWidget* owner_ = nullptr;
};
