#pragma once

#include <cstdint>

namespace swf {

// The codes of the tags this library writes, by their names in the SWF file format
// documentation. A RECORDHEADER holds the code in its upper 10 bits.
enum class TagCode : uint16_t {
  End = 0,
  ShowFrame = 1,
  RemoveObject = 5,
  SetBackgroundColor = 9,
  DefineFont = 10,
  DoAction = 12,
  DefineFontInfo = 13,
  DefineSound = 14,
  StartSound = 15,
  SoundStreamHead = 18,
  DefineBitsJPEG2 = 21,
  PlaceObject2 = 26,
  DefineShape3 = 32,
  DefineText2 = 33,
  DefineButton2 = 34,
  DefineEditText = 37,
};

}  // namespace swf
