#pragma once

#include <string>
#include <vector>

#include "album/ProjectExtension.h"

// One picture of the window's album project.
struct ProjectPicture {
  std::string Path;  // "" for the placeholder an empty project holds
  std::string Title;
  int Style = 0;  // the entry of the style list; 0, the blank entry, shows no buttons
  bool operator==(const ProjectPicture&) const = default;
};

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
// written by their names in `styles` (the style list's entries). "" when written, else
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
