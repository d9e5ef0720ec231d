#pragma once

#include <string>

#include "platform/Automation.h"

namespace platform {

// An automation string made from text in the ANSI code page, freed at the end of its
// life: for callers that hand a member a string for the length of one call.
class AnsiText {
 public:
  explicit AnsiText(const std::string& ansi) : text_(AnsiToBstr(ansi)) {}
  ~AnsiText() { SysFreeString(text_); }
  AnsiText(const AnsiText&) = delete;
  AnsiText& operator=(const AnsiText&) = delete;
  operator BSTR() const { return text_; }

 private:
  BSTR text_;
};

}  // namespace platform
