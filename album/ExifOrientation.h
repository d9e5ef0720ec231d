#pragma once

#include <cstdint>
#include <vector>

// The orientation tag (0x0112) of a JPEG file's Exif segment (how the picture is to be
// turned to stand upright, 1..8 as Exif numbers them), written into a re-encoded
// picture. It is read with the picture's size (ReadPictureSize).

// A whole APP1 segment (from its marker) holding an Exif block with the orientation
// tag only, `orientation` 1..8.
std::vector<uint8_t> ExifOrientationSegment(int orientation);

// The JPEG with `orientation` put right after its start of image, so that a picture
// re-encoded without its Exif block stands as the original did. A JPEG that does not
// start with SOI, or an orientation not 2..8, leaves it as it is.
void AddExifOrientation(std::vector<uint8_t>& jpeg, int orientation);
