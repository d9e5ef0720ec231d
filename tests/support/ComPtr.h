#pragma once

#include <string>
#include <utility>

#include "platform/Automation.h"
#include "platform/Bstr.h"
#include "platform/ComPtr.h"
#include "platform/Creation.h"

namespace swftest {

using platform::Bstr;
using platform::ComPtr;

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
  Bstr text;
  GetErrorDescription(text.Out());
  std::string out;
  for (char16_t c : text.View()) out += static_cast<char>(c);
  return out;
}

}  // namespace swftest
