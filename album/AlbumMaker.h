#pragma once

#include "album/AlbumModel.h"
#include "album/UserInterface.h"
#include "platform/runtime/ComPtr.h"

class IswfObject;

// Create Album: builds the album movie through Vantor's classes, created by
// programmatic identifier, and writes it.
class AlbumMaker {
 public:
  explicit AlbumMaker(UserInterface& ui);
  ~AlbumMaker();
  AlbumMaker(const AlbumMaker&) = delete;
  AlbumMaker& operator=(const AlbumMaker&) = delete;

  // What a run the user cancelled says.
  static constexpr const char* kCancelledMessage = "Album not created: cancelled. Nothing was written.";

  // Runs to the end, or until the user cancels, and tells the user what stopped it
  // ("Please add image!", "Please set the save file!", kCancelledMessage, or what
  // failed). True when the album was written; the caller tells the user so.
  bool Create(const AlbumModel& album);

 private:
  UserInterface& ui_;
  // The last run's font object, kept until the next run replaces it.
  platform::ComPtr<IswfObject> font_;
};
