#pragma once

#include <string>

#include "platform/runtime/Automation.h"
#include "platform/runtime/Bstr.h"

namespace swftest {

// The error description the last failing member left, as ASCII.
inline std::string LastErrorText() {
  platform::Bstr text;
  GetErrorDescription(text.Out());
  std::string out;
  for (char16_t c : text.View()) out += static_cast<char>(c);
  return out;
}

}  // namespace swftest
