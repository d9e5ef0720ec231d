#pragma once

#include <string>

namespace swftest {

// Every byte of the file at `path`; throws, naming the file, if it cannot be opened.
std::string FileContents(const std::string& path);

}  // namespace swftest
