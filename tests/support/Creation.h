#pragma once

#include "platform/Automation.h"
#include "platform/ComPtr.h"
#include "platform/Creation.h"

namespace swftest {

using platform::ComPtr;

// Creates an object by programmatic identifier and asks for `iid`.
template <class T>
ComPtr<T> Create(const char16_t* progId, REFIID iid, HRESULT* result = nullptr) {
  ComPtr<T> object;
  const HRESULT hr = CreateByProgID(progId, iid, object.Out());
  if (result) *result = hr;
  return object;
}

}  // namespace swftest
