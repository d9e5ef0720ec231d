#pragma once

#include <string>
#include <utility>

#include "platform/Automation.h"
#include "platform/ComPtr.h"
#include "platform/Creation.h"

namespace swftest {

using platform::ComPtr;

// An automation string that frees itself.
class Bstr {
 public:
  explicit Bstr(const char16_t* text) : b_(SysAllocString(text)) {}
  Bstr(const std::string& ascii) : b_(SysAllocString(std::u16string(ascii.begin(), ascii.end()).c_str())) {}
  // Any UTF-16 content, lone surrogates and NULs included.
  explicit Bstr(const std::u16string& text) : b_(SysAllocStringLen(text.data(), static_cast<uint32_t>(text.size()))) {}
  ~Bstr() { SysFreeString(b_); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;
  operator BSTR() const { return b_; }

 private:
  BSTR b_;
};

// Creates an object by programmatic identifier and asks for `iid`.
template <class T>
ComPtr<T> Create(const char16_t* progId, REFIID iid, HRESULT* result = nullptr) {
  ComPtr<T> object;
  const HRESULT hr = CreateByProgID(progId, iid, object.Out());
  if (result) *result = hr;
  return object;
}

// The error description the last failing member left, as ASCII.
inline std::string LastErrorText() {
  BSTR text = nullptr;
  GetErrorDescription(&text);
  std::string out;
  for (uint32_t i = 0; i < SysStringLen(text); ++i) out += static_cast<char>(text[i]);
  SysFreeString(text);
  return out;
}

}  // namespace swftest
