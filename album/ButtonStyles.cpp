#include "album/ButtonStyles.h"

#include <algorithm>

#include "album/PictureFiles.h"

namespace {

// The file name up to its first dot (or the whole name) less its last character:
// arrow1.jpg names the style arrow.
std::string StyleName(const std::string& path) {
  std::string name = path.substr(path.rfind('/') + 1);
  name = name.substr(0, name.find('.'));
  if (!name.empty()) name.pop_back();
  return name;
}

}  // namespace

std::vector<std::string> FindButtonStyles(const std::string& imageFolder) {
  std::string folder = imageFolder;
  std::vector<std::string> paths;
  // The program's own folder: what its scan leaves out names no style.
  FindFiles(folder, "*", "*1.*", paths);
  std::vector<std::string> styles;
  for (const std::string& path : paths) styles.push_back(StyleName(path));
  return styles;
}

std::optional<std::string> StyleNameAt(const std::vector<std::string>& styles, std::optional<int> index) {
  if (!index || *index < 0 || static_cast<size_t>(*index) >= styles.size()) return std::nullopt;
  return styles[static_cast<size_t>(*index)];
}

std::optional<int> StyleIndexOf(const std::vector<std::string>& styles, const std::string& name) {
  const auto found = std::find(styles.begin(), styles.end(), name);
  if (found == styles.end()) return std::nullopt;
  return static_cast<int>(found - styles.begin());
}

std::string ArrowPicturePath(const std::string& imageFolder, const std::string& style, int arrow) {
  std::string folder = imageFolder;
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder + style + std::to_string(arrow) + ".jpg";
}
