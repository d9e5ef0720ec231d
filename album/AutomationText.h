#pragma once

#include <string>
#include <string_view>

#include "platform/Automation.h"

// The album's texts and paths are UTF-8; Vantor's members take 16-bit strings.

// An automation string made from UTF-8 text, freed at the end of its life.
class AutomationText {
 public:
  explicit AutomationText(std::string_view utf8);
  ~AutomationText();
  AutomationText(const AutomationText&) = delete;
  AutomationText& operator=(const AutomationText&) = delete;
  operator BSTR() const { return text_; }

 private:
  BSTR text_;
};

// Bytes that are no UTF-8 become U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view text);
