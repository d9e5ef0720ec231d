#pragma once

#include "album/AlbumModel.h"
#include "album/UserInterface.h"
#include "platform/ComPtr.h"

class IswfObject;

// Create Album: builds the album movie through Vantor's classes, created by
// programmatic identifier, and writes it.
class AlbumMaker {
 public:
  explicit AlbumMaker(UserInterface& ui);
  ~AlbumMaker();
  AlbumMaker(const AlbumMaker&) = delete;
  AlbumMaker& operator=(const AlbumMaker&) = delete;

  // Runs to the end and tells the user how it went ("Please add image!", "Please set
  // the save file!", "OK", or what failed). True when the album was written.
  bool Create(const AlbumModel& album);

 private:
  UserInterface& ui_;
  // The last run's font object, kept until the next run replaces it.
  platform::ComPtr<IswfObject> font_;
};
