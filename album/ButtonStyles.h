#pragma once

#include <string>
#include <vector>

// The arrow styles in the image folder, in the order a scan finds them: every file
// named <style>1.<ext> names one.
std::vector<std::string> FindButtonStyles(const std::string& imageFolder);

// The picture of one arrow of a style: 0 first, 1 previous, 2 next, 3 last.
std::string ArrowPicturePath(const std::string& imageFolder, const std::string& style, int arrow);
