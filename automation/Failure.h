#pragma once

#include <string>

#include "platform/runtime/Automation.h"
#include "platform/system/CodePage.h"
#include "swf/core/Status.h"

namespace vantor {

// Reports a failure to the caller: the reason goes to the error object.
inline HRESULT Fail(HRESULT hr, const std::string& reason) {
  SetErrorDescription(platform::WideFromUtf8OrAnsi(reason).c_str());
  return hr;
}

// E_POINTER for an object argument that is missing, or is not an object of class
// `className` made by this library.
inline HRESULT WrongObject(const void* given, const std::string& className) {
  return Fail(E_POINTER, given ? "the object given is not a " + className + " of this library"
                               : "no " + className + " was given");
}

// E_POINTER for a missing place to put a result in.
inline HRESULT NoResultPlace() { return Fail(E_POINTER, "no place for the result was given"); }

// What callers see for each kind of failure of the core: the one place that
// chooses, so that members answer alike.
constexpr HRESULT ResultFor(swf::ErrorKind kind) {
  switch (kind) {
    case swf::ErrorKind::InvalidArgument:
      return E_INVALIDARG;
    case swf::ErrorKind::Failed:
    case swf::ErrorKind::UnreadableFile:
    case swf::ErrorKind::Unsupported:
      break;
  }
  return E_FAIL;
}

// S_OK for a success of the core, else the kind's result with the core's reason.
inline HRESULT Report(const swf::Status& status) {
  return status.ok() ? S_OK : Fail(ResultFor(status.Kind()), status.Message());
}

}  // namespace vantor
