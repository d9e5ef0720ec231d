#pragma once

#include <string>

#include "album/PictureFiles.h"

// Makes an album of camera pictures small: a picture larger than it needs to be is
// decoded at a reduced scale and re-encoded once into a private temporary folder,
// which goes when the reducer does.
class PictureReducer {
 public:
  // Pictures are kept at least `least` (or their own size where that is smaller).
  explicit PictureReducer(PictureSize least);
  ~PictureReducer();
  PictureReducer(const PictureReducer&) = delete;
  PictureReducer& operator=(const PictureReducer&) = delete;

  struct Result {
    std::string Path;  // the picture to use: the original, or its reduced copy
    PictureSize Size;
    std::string Error;  // why it could not be reduced, naming the file; "" on success
  };

  // The picture at `path`, of `size`, as the album is to hold it: the file itself when
  // no scale the decoder offers reduces it and keeps it at least the least size, else a
  // copy decoded at the smallest such scale and re-encoded (quality 90, baseline), its
  // Exif orientation kept.
  Result Reduce(const std::string& path, PictureSize size);

 private:
  PictureSize least_;
  std::string folder_;  // made on first use, with a trailing '/'
  int written_ = 0;
};
