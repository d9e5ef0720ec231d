#pragma once

#include <algorithm>
#include <string>

namespace swf {

// 8-bit text as SWF strings hold it: up to its first 0 byte.
inline std::string TextUpToNul(std::string text) {
  text.erase(std::find(text.begin(), text.end(), '\0'), text.end());
  return text;
}

}  // namespace swf
