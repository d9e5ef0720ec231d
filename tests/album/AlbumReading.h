#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/support/SwfReader.h"

namespace swftest {

// What a viewer of an album sees on each frame, read back from the file.
struct AlbumFrame {
  std::vector<std::string> pictures;  // names of the pictures centred on the stage, in order
  std::vector<RectRecord> placements; // where each of them lies, in twips
  std::vector<Bytes> pictureData;     // the image data each of them holds
  std::vector<std::string> buttons;   // "<arrow picture's name>@<xmin>-><target>"
  int titles = 0;                     // DefineText2 tags
  std::vector<std::vector<uint8_t>> actions;  // action codes of each DoAction
  bool beforePicture = false;         // a DoAction came before the frame's first picture
};

struct Album {
  SwfFile file;
  std::vector<AlbumFrame> frames;
  std::vector<DefineFont> fonts;
};

// `pictures` names the JPEG files the album may hold; others are named "?".
Album ReadAlbum(const std::string& path, const std::map<std::string, Bytes>& pictures);

}  // namespace swftest
