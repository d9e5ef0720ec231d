#pragma once

#include <string>

enum class MessageIcon { None, Information, Warning, Critical };

// How the album maker talks to its user: the window shows message boxes and the
// hourglass, the command line writes to stderr.
class UserInterface {
 public:
  virtual ~UserInterface() = default;
  virtual void ShowMessage(const std::string& text, MessageIcon icon) = 0;
  virtual void SetBusy(bool busy) = 0;
};
