#pragma once

#include <optional>
#include <string>
#include <vector>

#include "album/AlbumModel.h"

// One picture of the window's album project.
struct ProjectPicture {
  std::string Path;  // "" for the placeholder an empty project holds
  std::string Title;
  // The place of its arrow style among the styles FindButtonStyles lists; none: no buttons.
  std::optional<int> Style;
  bool operator==(const ProjectPicture&) const = default;
};

// The album a window project makes, or why it makes none.
struct ProjectAlbum {
  AlbumModel Album;
  // "" when the project makes an album.
  std::string Problem;
};

// The album of the project's `pictures`, in their order, each style turned into its name
// among `styles`. A project holding only its placeholder makes an album of no pages. A
// style not in `styles` is the problem.
ProjectAlbum AlbumOfProject(const std::vector<ProjectPicture>& pictures, const std::vector<std::string>& styles,
                            AlbumOptions options);
