#include "automation/Guarded.h"

#include <string>

#include "automation/Failure.h"

namespace vantor {

// Setting the description may itself run out of memory: then the code alone tells.
HRESULT FailOutOfMemory() noexcept {
  try {
    SetErrorDescription(u"there is not enough memory to complete the call");
  } catch (...) {
  }
  return E_OUTOFMEMORY;
}

HRESULT FailOnException(const char* what) noexcept {
  try {
    return Fail(E_FAIL, std::string("the call failed: ") + (what ? what : "an unknown error"));
  } catch (...) {
    return E_FAIL;
  }
}

}  // namespace vantor
