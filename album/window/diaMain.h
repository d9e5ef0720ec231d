#pragma once

#include <QPoint>
#include <QWidget>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "album/AlbumMaker.h"
#include "album/PictureFiles.h"
#include "album/PictureList.h"
#include "album/PreviewServer.h"
#include "album/ProjectAlbum.h"
#include "album/UserInterface.h"
#include "album/window/AlbumThread.h"
#include "album/window/PictureCache.h"
#include "album/window/RememberedFolder.h"
#include "album/window/Thumbnail.h"
#include "album/window/WindowDialogs.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressDialog;
class QPushButton;
class QToolButton;
class Perforation;
class SelectionBorder;
class StripDropArea;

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
  // The player that album pages load, copied beside each album.
  std::string Player;
};

// The album maker's window: the album project, the film strip of seven thumbnails
// onto it, the preview of the selected picture, its title and arrow style, the
// album's options and Create Album.
class diaMain : public QWidget {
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
  // The address the window's preview serves, "" when none is running.
  std::string PreviewAddress() const { return preview_ ? preview_->Address() : ""; }
  // Adding a folder that runs longer than this shows its progress.
  void SetProgressDelay(int milliseconds) { progressDelay_ = milliseconds; }
  // From Create Album until the album is written, fails or is cancelled.
  bool CreatingAlbum() const { return albumThread_.Running(); }
  void SetAlbumStepHook(AlbumThread::StepHook hook) { albumThread_.SetStepHook(std::move(hook)); }

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void BuildControls();
  void InitialiseWindow();
  void LoadButtonStyles();
  void RefreshThumbnails();
  void ShowSelected(int p);
  void StoreSelectedOptions();
  bool InsertPicture(int position, const std::string& path);
  // Adds `paths` in order from album position `position` on; the first fills an empty project.
  void AddPictures(int position, const std::vector<std::string>& paths);
  // Selects the picture at album position `p`, scrolling the strip until it shows it.
  void SelectPosition(int p);
  void FocusSelected();
  void NameThumbnails();
  Framing ShownFraming() const;
  void ShowThumbnailPictures();
  void ShowPictures();
  void ThumbnailKey(int i, StripKey key);
  void DragThumbnail(int i, QPoint to);
  void DropPictures(QPoint at, const std::vector<std::string>& paths, const std::vector<SkippedEntry>& skipped);
  void ScrollStrip(int steps);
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
  void ShowAlbumProgress(const AlbumProgress& progress);
  void AlbumFinished(bool written, const std::vector<AlbumThread::Message>& messages);
  void EndAlbumProgress();
  void cmdPreview_Click();
  // After Create Album wrote the album: its page, and the message that says where
  // they are and offers to preview the album.
  void AlbumWritten(const std::string& album);
  // Serves the album's page and opens it in the browser.
  void Preview(const std::string& album);

  void ShowMessage(const std::string& text, MessageIcon icon);
  void SetBusy(bool busy);

  WindowDialogs& dialogs_;
  const ProgramFolders folders_;
  PictureList pictures_;
  int selectedPosition_ = 1;
  int firstShownPosition_ = 1;
  // The flags the shared file dialog was last given.
  int fileDialogFlags_ = 0;
  int progressDelay_ = 1000;
  PictureCache cache_;
  // Where the dialogs for pictures, folders and the album start after their first use.
  RememberedFolder pictureFiles_;
  RememberedFolder pictureFolders_;
  RememberedFolder albumFiles_;

  std::array<std::string, ThumbnailCount> tags_;
  // The file each thumbnail shows, for the preview.
  std::array<std::string, ThumbnailCount> shownPaths_;
  std::array<int, ThumbnailCount> thumbnailLefts_{};  // twips

  StripDropArea* picMain_ = nullptr;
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
  QCheckBox* ckPage_ = nullptr;
  QLineEdit* txtOutput_ = nullptr;

  // Create Album's progress while it runs.
  std::unique_ptr<QProgressDialog> albumProgress_;
  AlbumThread albumThread_;
  // Where the running Create Album writes.
  std::string albumPath_;
  // Serves the album last previewed until the window closes.
  std::unique_ptr<PreviewServer> preview_;
};
