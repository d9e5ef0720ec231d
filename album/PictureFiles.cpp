#include "album/PictureFiles.h"

void FindFiles(std::string&, std::string_view, std::string_view, std::vector<std::string>&) {}
std::string TrimAtNul(std::string_view text) { return std::string(text.substr(0, text.find('\0'))); }
std::optional<PictureSize> ReadPictureSize(const std::string&) { return std::nullopt; }
bool FileExists(const std::string&) { return false; }
