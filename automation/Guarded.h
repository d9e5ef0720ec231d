#pragma once

#include <exception>
#include <new>

#include "platform/runtime/Automation.h"

namespace vantor {

// Failures that surface as exceptions: a failed allocation is E_OUTOFMEMORY, any
// other exception E_FAIL, each with a description in the error object.
HRESULT FailOutOfMemory() noexcept;
HRESULT FailOnException(const char* what) noexcept;

// Runs a member's body so that no exception leaves it. The error object is cleared
// first, so that a failure never reports an earlier call's reason.
template <class Body>
HRESULT Guarded(Body&& body) noexcept {
  try {
    SetErrorDescription(nullptr);
    return body();
  } catch (const std::bad_alloc&) {
    return FailOutOfMemory();
  } catch (const std::exception& exception) {
    return FailOnException(exception.what());
  } catch (...) {
    return FailOnException(nullptr);
  }
}

}  // namespace vantor
