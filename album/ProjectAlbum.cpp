/*
 * Turns the window's picture list into an AlbumModel in order, turning each style index into its
 * name; an unknown style stops with a Problem.
 */
#include "album/ProjectAlbum.h"

#include "album/ButtonStyles.h"

ProjectAlbum AlbumOfProject(const std::vector<ProjectPicture>& pictures, const std::vector<std::string>& styles,
                            AlbumOptions options) {
  ProjectAlbum project;
  project.Album.Options = std::move(options);
  // Only a lone placeholder gives no pages.
  if (pictures.size() == 1 && pictures[0].Path.empty()) return project;
  for (const ProjectPicture& picture : pictures) {
    std::optional<std::string> style = StyleNameAt(styles, picture.Style);
    if (picture.Style && !style) {
      project.Problem = "The button style " + std::to_string(*picture.Style) + " is not in the list of styles.";
      return project;
    }
    project.Album.Pages.push_back({picture.Path, picture.Title, std::move(style)});
  }
  return project;
}
