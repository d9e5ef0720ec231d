#pragma once

#include <string>
#include <vector>

namespace swftest {

// The names of the entries `folder` holds, sorted, so that a listing compares as a whole.
std::vector<std::string> FolderEntries(const std::string& folder);

}  // namespace swftest
