#pragma once

#include <string>
#include <vector>

#include "album/AlbumModel.h"
#include "album/PictureList.h"

// The album a window project makes, or why it makes none.
struct ProjectAlbum {
  AlbumModel Album;
  // "" when the project makes an album.
  std::string Problem;
};

// The project's pictures in album order (each record's Order), each record's style
// index turned into the name its entry of `styleEntries` holds (entry 0, "" or "0",
// spaces around it or not: no buttons). A project holding only its placeholder makes
// an album of no pages. A style index not in the list, or an order no record has, is
// the problem.
ProjectAlbum AlbumOfProject(const PictureList& pictures, const std::vector<std::string>& styleEntries,
                            AlbumOptions options);
