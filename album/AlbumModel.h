#pragma once

#include <optional>
#include <string>
#include <vector>

// One page of an album: a picture, the title drawn over it and the style of its arrow
// buttons.
struct AlbumPage {
  std::string Path;
  // A title of spaces only shows the options' blank-title text.
  std::string Title;
  // The name of an arrow style of the image folder; none: the page has no buttons.
  std::optional<std::string> Style;
};

struct AlbumOptions {
  bool Autoplay = true;
  std::string SavePath;
  // The arrows' pictures <style><arrow>.jpg lie here; with a trailing '/'.
  std::string ImageFolder;
  // The save path's folder is made when the album is written (the window's default
  // path in the user's pictures folder), and not before.
  bool CreateSaveFolder = false;
  // Pictures larger than twice the stage are stored re-encoded at a reduced scale.
  bool Small = false;
  // Each picture is scaled to fit inside the stage, centred, in place of being
  // stretched to fill it.
  bool KeepProportions = false;
  // What a page whose title is blank shows; its caller gives the date and time of the
  // run (CurrentDateTime).
  std::string BlankTitle;
};

// What Create Album makes: the pages in the album's order, and how.
struct AlbumModel {
  std::vector<AlbumPage> Pages;
  AlbumOptions Options;
};
