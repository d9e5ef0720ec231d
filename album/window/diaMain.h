#pragma once

#include <QWidget>

#include <array>
#include <string>
#include <vector>

#include "album/AlbumMaker.h"
#include "album/ProjectAlbum.h"
#include "album/PictureList.h"
#include "album/UserInterface.h"
#include "album/window/PictureCache.h"
#include "album/window/WindowDialogs.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class Perforation;
class SelectionBorder;
class Thumbnail;

// Where the program's own files are, each folder with a trailing '/'.
struct ProgramFolders {
  std::string Program;
  std::string Image;
  std::string Output;
  std::string HelpPage;
  // "" when Output may be written (the build tree): the file dialogs start in Program
  // and Output, and no album path is set. Else (an installation in system folders) the
  // user's folder where they all start instead, with the album going to
  // Pictavo/album.swf in it until another path is chosen.
  std::string UserFolder;
  // The folders of this program's installation or build tree.
  static ProgramFolders OfProgram();
  // The user's pictures folder (else the home folder) when `output` cannot be written, else "".
  static std::string UserFolderFor(const std::string& output);
  std::string DefaultAlbum() const { return UserFolder.empty() ? "" : UserFolder + "Pictavo/album.swf"; }
};

// The album maker's window: the album project, the film strip of seven thumbnails
// onto it, the preview of the selected picture, its title and arrow style, the
// album's options and Create Album.
class diaMain : public QWidget, private UserInterface {
 public:
  static constexpr int ThumbnailCount = 7;

  diaMain(WindowDialogs& dialogs, ProgramFolders folders, QWidget* parent = nullptr);
  ~diaMain() override;

  const PictureList& Pictures() const { return pictures_; }
  int SelectedPosition() const { return selectedPosition_; }
  int FirstShownPosition() const { return firstShownPosition_; }
  // The Order shown by thumbnail i, as text; "" when none.
  const std::string& ThumbnailTag(int i) const { return tags_.at(static_cast<size_t>(i)); }
  const PictureCache& Cache() const { return cache_; }
  // What Create Album is asked to make, from the project and the controls as they
  // stand, or why the project makes nothing.
  ProjectAlbum Request() const;
  // Adding a folder that runs longer than this shows its progress.
  void SetProgressDelay(int milliseconds) { progressDelay_ = milliseconds; }

 private:
  void BuildControls();
  void InitialiseWindow();
  void LoadButtonStyles();
  void RefreshThumbnails();
  void ShowSelected(int p);
  void StoreSelectedOptions();
  bool InsertPicture(int position, const std::string& path);
  void ShowArrowPreviews();
  // The tag of the selected thumbnail, "" when it is off the strip.
  std::string SelectedTag() const;
  // Where the dialogs that open pictures start.
  std::string OpenStart() const { return folders_.UserFolder.empty() ? folders_.Program : folders_.UserFolder; }

  void ImgBmp_Click(int i);
  void cmdPrevious_Click();
  void cmdNext_Click();
  void cmdAddFile_Click();
  void cmdAddDirectory_Click();
  void cmdChangeFile_Click();
  void cmdDeleteFile_Click();
  void cmdPre_Click();
  void cmdNext1_Click();
  void cmdOutput_Click();
  void cmdMake_Click();
  void cmdHelp_Click();

  void ShowMessage(const std::string& text, MessageIcon icon) override;
  void SetBusy(bool busy) override;

  WindowDialogs& dialogs_;
  const ProgramFolders folders_;
  PictureList pictures_;
  int selectedPosition_ = 1;
  int firstShownPosition_ = 1;
  // The flags the shared file dialog was last given.
  int fileDialogFlags_ = 0;
  int progressDelay_ = 1000;
  PictureCache cache_;
  AlbumMaker maker_;

  std::array<std::string, ThumbnailCount> tags_;
  // The file each thumbnail shows, for the preview.
  std::array<std::string, ThumbnailCount> shownPaths_;
  std::array<int, ThumbnailCount> thumbnailLefts_{};  // twips

  QWidget* picMain_ = nullptr;
  QPushButton* cmdPrevious_ = nullptr;
  QPushButton* cmdNext_ = nullptr;
  std::array<Thumbnail*, ThumbnailCount> ImgBmp_{};
  SelectionBorder* spBorder_ = nullptr;
  std::vector<Perforation*> spSide1_;
  std::vector<Perforation*> spSide2_;
  QLabel* picObj_ = nullptr;
  QGroupBox* Frame1_ = nullptr;
  QLineEdit* txtTitle_ = nullptr;
  QListWidget* lstArrow_ = nullptr;
  std::array<QLabel*, 4> picArrow_{};
  QCheckBox* ckAutoPlay_ = nullptr;
  QCheckBox* ckSmall_ = nullptr;
  QCheckBox* ckKeepProportions_ = nullptr;
  QLineEdit* txtOutput_ = nullptr;
};
