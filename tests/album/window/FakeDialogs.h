#pragma once

#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "album/window/WindowDialogs.h"

// Answers the window's dialogs from a queue ("" when it runs dry, as a cancel gives)
// and keeps what the window asked.
class FakeDialogs : public WindowDialogs {
 public:
  struct FolderRequest {
    std::string Title;
    std::string InitialFolder;
    bool FileSystemOnly = false;
  };

  std::deque<std::string> Answers;
  std::vector<std::pair<std::string, MessageIcon>> Messages;
  std::vector<FileDialogRequest> OpenRequests;
  std::vector<FileDialogRequest> SaveRequests;
  std::vector<FolderRequest> FolderRequests;
  std::vector<std::string> PagesOpened;
  std::vector<std::string> AddressesOpened;
  std::vector<std::string> Questions;
  // What every question is answered.
  bool AnswerYes = false;

  void ShowMessage(const std::string& text, MessageIcon icon) override { Messages.emplace_back(text, icon); }
  std::string OpenFile(const FileDialogRequest& request) override {
    OpenRequests.push_back(request);
    return Next();
  }
  std::string SaveFile(const FileDialogRequest& request) override {
    SaveRequests.push_back(request);
    return Next();
  }
  std::string ChooseFolder(const std::string& title, const std::string& initialFolder, bool fileSystemOnly) override {
    FolderRequests.push_back({title, initialFolder, fileSystemOnly});
    return Next();
  }
  bool OpenPage(const std::string& path) override {
    PagesOpened.push_back(path);
    return true;
  }
  bool OpenAddress(const std::string& address) override {
    AddressesOpened.push_back(address);
    return true;
  }
  bool Ask(const std::string& question) override {
    Questions.push_back(question);
    return AnswerYes;
  }

 private:
  std::string Next() {
    if (Answers.empty()) return "";
    std::string answer = std::move(Answers.front());
    Answers.pop_front();
    return answer;
  }
};
