#pragma once

#include <string>

enum class MessageIcon { None, Information, Warning, Critical };

// Where a run of Create Album stands: about to build page PagesDone + 1 of Pages, or,
// with Writing, every page built and the movie about to be written.
struct AlbumProgress {
  int PagesDone = 0;
  int Pages = 0;
  bool Writing = false;
  bool operator==(const AlbumProgress&) const = default;
};

// How the album maker talks to its user: the window shows message boxes, the
// hourglass and the run's progress, the command line writes to stderr.
class UserInterface {
 public:
  virtual ~UserInterface() = default;
  virtual void ShowMessage(const std::string& text, MessageIcon icon) = 0;
  virtual void SetBusy(bool busy) = 0;
  // Told before each page and before the movie is written.
  virtual void ShowProgress(const AlbumProgress&) {}
  // Asked right after each progress report: true ends the run there, with nothing
  // written.
  virtual bool CancelRequested() { return false; }
};
