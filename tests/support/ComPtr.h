#pragma once

#include <string>
#include <utility>

#include "platform/Automation.h"
#include "platform/Creation.h"

namespace swftest {

// An interface pointer that releases its reference.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr& other) : p_(other.p_) {
    if (p_) p_->AddRef();
  }
  ComPtr& operator=(ComPtr other) {
    std::swap(p_, other.p_);
    return *this;
  }
  ~ComPtr() {
    if (p_) p_->Release();
  }
  T* operator->() const { return p_; }
  T* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For out parameters.
  void** Out() {
    *this = ComPtr();
    return reinterpret_cast<void**>(&p_);
  }
  template <class U>
  ComPtr<U> As(REFIID iid) const {
    ComPtr<U> other;
    if (p_) p_->QueryInterface(iid, other.Out());
    return other;
  }

 private:
  T* p_ = nullptr;
};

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
