#include "album/ProjectAlbum.h"

#include <charconv>

namespace {

std::string TrimSpaces(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace

ProjectAlbum AlbumOfProject(const PictureList& pictures, const std::vector<std::string>& styleEntries,
                            AlbumOptions options) {
  ProjectAlbum project;
  project.Album.Options = std::move(options);
  if (pictures.IsOnlyPlaceholder()) return project;
  for (int order = 1; order <= pictures.Count(); ++order) {
    const PictureRecord* record = pictures.FindByOrder(order);
    if (!record) {
      project.Problem = "The album project has no picture at place " + std::to_string(order) + ".";
      return project;
    }
    AlbumPage& page = project.Album.Pages.emplace_back(AlbumPage{record->Path, record->Title, std::nullopt});
    const std::string index = TrimSpaces(record->ButtonStyle);
    if (index.empty()) continue;
    size_t entry = 0;
    const auto [end, error] = std::from_chars(index.data(), index.data() + index.size(), entry);
    if (error != std::errc() || end != index.data() + index.size() || entry >= styleEntries.size()) {
      project.Problem = "The button style " + index + " is not in the list of styles.";
      return project;
    }
    if (entry != 0) page.Style = styleEntries[entry];
  }
  return project;
}
