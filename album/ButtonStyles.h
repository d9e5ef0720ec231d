#pragma once

#include <optional>
#include <string>
#include <vector>

// The arrow styles in the image folder, in the order a scan finds them: every file
// named <style>1.<ext> names one.
std::vector<std::string> FindButtonStyles(const std::string& imageFolder);

// A picture's style is its place among the styles FindButtonStyles listed, or none (no
// buttons); these two turn it into the style's name and back.
// The name of the style at `index` of `styles`; none when `index` is none or not there.
std::optional<std::string> StyleNameAt(const std::vector<std::string>& styles, std::optional<int> index);
// The place of the first style of `styles` named `name`; none when no style is.
std::optional<int> StyleIndexOf(const std::vector<std::string>& styles, const std::string& name);

// The picture of one arrow of a style: 0 first, 1 previous, 2 next, 3 last.
std::string ArrowPicturePath(const std::string& imageFolder, const std::string& style, int arrow);
