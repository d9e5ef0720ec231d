#pragma once

#include <string>
#include <vector>

#include "album/ProjectAlbum.h"
#include "album/ProjectExtension.h"

// What a project file keeps: the pictures in album order and the album's options.
struct AlbumProject {
  std::vector<ProjectPicture> Pictures;
  bool Autoplay = true;
  bool Small = false;
  bool KeepProportions = false;
  std::string SavePath;
  bool operator==(const AlbumProject&) const = default;
};

// Writes `project` to `path` as a small JSON file, whole or not at all; styles are
// written by their names in `styles` (as FindButtonStyles lists them). "" when written, else
// why not, naming the file.
std::string SaveProject(const std::string& path, const AlbumProject& project, const std::vector<std::string>& styles);

struct LoadedProject {
  AlbumProject Project;
  // Why the file cannot be opened, naming it; "" when it was read.
  std::string Error;
  // What of the file could not be taken as it was (a style no longer in the list).
  std::vector<std::string> Warnings;
};

// Reads a project file written by SaveProject; a style's name is looked up in `styles`.
LoadedProject LoadProject(const std::string& path, const std::vector<std::string>& styles);
