#pragma once

#include <string>

namespace swf {

// 8-bit text as SWF strings hold it: up to its first 0 byte.
inline std::string TextUpToNul(std::string text) {
  if (const size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
  return text;
}

}  // namespace swf
