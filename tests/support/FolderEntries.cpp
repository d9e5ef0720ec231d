/*
 * Collects the bare names of a folder's direct entries and sorts them, since directory iteration
 * order is unspecified.
 */
#include "tests/support/FolderEntries.h"

#include <algorithm>
#include <filesystem>

namespace swftest {

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace swftest
