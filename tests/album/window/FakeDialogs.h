/*
 * Stands in for the window's dialogs in tests. Every call records what the window asked. File and
 * folder dialogs take their answers in turn from one shared queue, so a test must push answers in
 * the order the window opens its dialogs. An empty queue acts as a cancel. Confirm reads a queue
 * of its own and says No when it is empty. Opening a page or an address is recorded and always
 * reported as done.
 */
#pragma once

#include <algorithm>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "album/window/WindowDialogs.h"

// Answers the window's dialogs from a queue ("" when it runs dry, as a cancel gives)
// and keeps what the window asked.
class FakeDialogs : public WindowDialogs {
 public:
  // Keeps ChooseFolder's three arguments together, as FileDialogRequest does for the file dialogs.
  struct FolderRequest {
    std::string Title;
    std::string InitialFolder;
    bool FileSystemOnly = false;
  };

  // Used by OpenFile, OpenFiles, SaveFile and ChooseFolder alike, front first.
  std::deque<std::string> Answers;
  std::vector<std::pair<std::string, MessageIcon>> Messages;
  std::vector<FileDialogRequest> OpenRequests;
  std::vector<FileDialogRequest> SaveRequests;
  std::vector<FolderRequest> FolderRequests;
  std::vector<std::string> PagesOpened;
  std::vector<std::string> AddressesOpened;
  // Answers to questions, Yes for true; No when it runs dry.
  std::deque<bool> Confirmations;
  std::vector<std::string> Questions;

  void ShowMessage(const std::string& text, MessageIcon icon) override { Messages.emplace_back(text, icon); }
  std::string OpenFile(const FileDialogRequest& request) override {
    OpenRequests.push_back(request);
    return Next();
  }
  // One answer holds the files one a line.
  std::vector<std::string> OpenFiles(const FileDialogRequest& request) override {
    OpenRequests.push_back(request);
    std::vector<std::string> files;
    std::string answer = Next();
    // An empty answer gives no files. Otherwise each newline ends one name, so "a\nb" gives a and
    // b, and "a\n" gives a and an empty name.
    for (size_t start = 0; !answer.empty() && start <= answer.size();) {
      const size_t end = std::min(answer.find('\n', start), answer.size());
      files.push_back(answer.substr(start, end - start));
      start = end + 1;
    }
    return files;
  }
  std::string SaveFile(const FileDialogRequest& request) override {
    SaveRequests.push_back(request);
    return Next();
  }
  std::string ChooseFolder(const std::string& title, const std::string& initialFolder, bool fileSystemOnly) override {
    FolderRequests.push_back({title, initialFolder, fileSystemOnly});
    return Next();
  }
  bool Confirm(const std::string& question) override {
    Questions.push_back(question);
    if (Confirmations.empty()) return false;
    const bool answer = Confirmations.front();
    Confirmations.pop_front();
    return answer;
  }
  bool OpenPage(const std::string& path) override {
    PagesOpened.push_back(path);
    // Never fails, so the window's path for a page that cannot be opened is not reached here.
    return true;
  }
  bool OpenAddress(const std::string& address) override {
    AddressesOpened.push_back(address);
    return true;
  }

 private:
  std::string Next() {
    if (Answers.empty()) return "";
    // The answer is moved out before the front is dropped.
    std::string answer = std::move(Answers.front());
    Answers.pop_front();
    return answer;
  }
};
