#pragma once

#include <string>

#include "automation/FileName.h"
#include "platform/Automation.h"
#include "swf/core/Status.h"

namespace vantor {

// Reports a failure to the caller: the reason goes to the error object.
inline HRESULT Fail(HRESULT hr, const std::string& reason) {
  SetErrorDescription(WideFromUtf8OrAnsi(reason).c_str());
  return hr;
}

// S_OK for a success of the core, else `hr` with the core's reason.
inline HRESULT Report(const swf::Status& status, HRESULT hr = E_FAIL) {
  return status.ok() ? S_OK : Fail(hr, status.Message());
}

}  // namespace vantor
