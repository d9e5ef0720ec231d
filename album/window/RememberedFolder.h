#pragma once

#include <filesystem>
#include <string>

// Where a dialog starts: where it always started until something was chosen in it,
// then the folder of the last choice.
class RememberedFolder {
 public:
  std::string StartOr(const std::string& firstStart) const { return last_.empty() ? firstStart : last_; }
  void ChoseFile(const std::string& file) { Remember(std::filesystem::path(file).parent_path().string()); }
  void ChoseFolder(const std::string& folder) { Remember(folder); }

 private:
  void Remember(std::string folder) {
    if (folder.empty()) return;
    if (folder.back() != '/') folder += '/';
    last_ = std::move(folder);
  }

  std::string last_;
};
