#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// The registry file's text: a line "[path]" opens a key, then "@=\"value\"" sets its
// default value and "\"name\"=\"value\"" a named one; backslash escapes '\\', '"' and
// a line end (\n). Lines that fit neither form are skipped; CR LF line ends are
// read like LF.
struct RegistryKey {
  std::string path;                                                   // as written
  std::map<std::string, std::pair<std::string, std::string>> values;  // lower name -> name, value
};

using RegistryTree = std::map<std::string, RegistryKey>;  // by lower path

// ASCII letters to lower case: keys and names are found whatever their case.
std::string LowerAscii(std::string text);

// Reads the text in one pass over it.
RegistryTree ParseRegistry(std::string_view text);
std::string FormatRegistry(const RegistryTree& tree);

}  // namespace platform
