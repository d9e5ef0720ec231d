#include "album/ButtonStyles.h"

std::vector<std::string> FindButtonStyles(const std::string&) { return {}; }
std::string ArrowPicturePath(const std::string& imageFolder, const std::string& style, int arrow) {
  return imageFolder + style + std::to_string(arrow) + ".jpg";
}
