#pragma once

#include <string>
#include <vector>

#include "album/PictureList.h"
#include "album/UserInterface.h"
#include "platform/ComPtr.h"

class IswfObject;

struct AlbumRequest {
  const PictureList* Pictures = nullptr;
  // The style list's entries; entry 0 is "".
  std::vector<std::string> StyleEntries;
  bool Autoplay = true;
  std::string SavePath;
  // With a trailing '/'.
  std::string ImageFolder;
  // The save path's folder is made when the album is written (the window's default
  // path in the user's pictures folder), and not before.
  bool CreateSaveFolder = false;
  // Pictures larger than twice the stage are stored re-encoded at a reduced scale.
  bool Small = false;
  // Each picture is scaled to fit inside the stage, centred, in place of being
  // stretched to fill it.
  bool KeepProportions = false;
};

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
  bool Create(const AlbumRequest& request);

 private:
  UserInterface& ui_;
  // The last run's font object, kept until the next run replaces it.
  platform::ComPtr<IswfObject> font_;
};
