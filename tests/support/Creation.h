#pragma once

#include "platform/runtime/Automation.h"
#include "platform/runtime/ComPtr.h"
#include "platform/runtime/Creation.h"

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
