#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "tests/support/SwfReader.h"

namespace swftest {

// A title as drawn: the outline of its one glyph, its colour, and where its placement
// puts it.
struct AlbumTitle {
  std::string outline;
  RgbaRecord color;
  int32_t x = 0, y = 0;
};

// What an arrow button adds to its picture's red, green, blue and alpha under the
// pointer and while pressed.
struct ArrowTint {
  std::array<int32_t, 4> over{}, pressed{};
  bool operator==(const ArrowTint&) const = default;
};

// What a viewer of an album sees on each frame, read back from the file.
struct AlbumFrame {
  std::vector<std::string> pictures;  // names of the pictures centred on the stage, in order
  std::vector<RectRecord> placements; // where each of them lies, in twips
  std::vector<MatrixRecord> fills;    // how each of them lays its bitmap's pixels out
  std::vector<Bytes> pictureData;     // the image data each of them holds
  std::vector<std::string> buttons;   // "<arrow picture's name>@<xmin>-><target>"
  std::vector<AlbumTitle> titles;     // one for each DefineText2 tag
  std::vector<ArrowTint> tints;       // of each button, in the order of `buttons`
  std::vector<std::vector<uint8_t>> actions;  // action codes of each DoAction
  bool beforePicture = false;         // a DoAction came before the frame's first picture
};

struct Album {
  SwfFile file;
  std::vector<AlbumFrame> frames;
  std::vector<DefineFont> fonts;
};

// The records of a glyph as text, to compare outlines.
std::string Outline(const std::vector<ShapeRecord>& glyph);

// `pictures` names the JPEG files the album may hold; others are named "?".
Album ReadAlbum(const std::string& path, const std::map<std::string, Bytes>& pictures);

}  // namespace swftest
