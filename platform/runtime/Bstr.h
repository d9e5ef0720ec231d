#pragma once

#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/runtime/Automation.h"
#include "platform/system/CodePage.h"

namespace platform {

// An automation string that frees itself: one handed to a member for the length of
// a call, or one a member gave back. Null until made.
class Bstr {
 public:
  Bstr() = default;
  // Any UTF-16 content, lone surrogates and NULs included.
  explicit Bstr(std::u16string_view text)
      : text_(SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()))) {}
  // Bytes that are no UTF-8 become U+FFFD.
  static Bstr FromUtf8(std::string_view utf8) { return Bstr(Utf8ToWide(utf8)); }
  // A file name's bytes, those that are no UTF-8 as U+DC80..U+DCFF (FileNameToWide).
  static Bstr FromFileName(std::string_view name) { return Bstr(FileNameToWide(name)); }
  // Text in the ANSI code page, as members that take texts read them.
  static Bstr FromAnsi(std::string_view ansi) { return Adopt(AnsiToBstr(ansi)); }
  // Takes over a string that was allocated for the caller.
  static Bstr Adopt(BSTR text) {
    Bstr owned;
    owned.text_ = text;
    return owned;
  }

  Bstr(Bstr&& other) noexcept : text_(std::exchange(other.text_, nullptr)) {}
  Bstr& operator=(Bstr other) noexcept {
    std::swap(text_, other.text_);
    return *this;
  }
  ~Bstr() { SysFreeString(text_); }

  operator BSTR() const { return text_; }
  std::u16string_view View() const { return {text_ ? text_ : u"", SysStringLen(text_)}; }
  // For out parameters: frees what it held first.
  BSTR* Out() {
    *this = Bstr();
    return &text_;
  }

 private:
  BSTR text_ = nullptr;
};

}  // namespace platform
