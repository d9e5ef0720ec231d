#pragma once

#include <QPoint>
#include <QWidget>

#include <QUndoStack>

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "album/AlbumMaker.h"
#include "album/PictureFiles.h"
#include "album/PreviewServer.h"
#include "album/ProjectAlbum.h"
#include "album/UserInterface.h"
#include "album/window/AlbumProject.h"
#include "album/window/AlbumThread.h"
#include "album/window/PictureCache.h"
#include "album/window/ProjectCommands.h"
#include "album/window/RememberedFolder.h"
#include "album/window/Thumbnail.h"
#include "album/window/WindowDialogs.h"

class QAction;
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
// album's options and Create Album. What the title box and the style list show is the
// selected picture's: each edit is stored as it is made, and can be undone.
class diaMain : public QWidget {
 public:
  static constexpr int ThumbnailCount = 7;
  static constexpr int LastThumbnail = ThumbnailCount - 1;

  diaMain(WindowDialogs& dialogs, ProgramFolders folders, QWidget* parent = nullptr);
  ~diaMain() override;

  // The project's pictures in album order; an empty project holds one placeholder
  // without a path.
  const std::vector<ProjectPicture>& Pictures() const { return pictures_; }
  int SelectedPosition() const { return selectedPosition_; }
  int FirstShownPosition() const { return firstShownPosition_; }
  // The position shown by thumbnail i; nullopt when it shows none.
  std::optional<int> ThumbnailTag(int i) const { return tags_.at(static_cast<size_t>(i)); }
  const PictureCache& Cache() const { return cache_; }
  // Why a picture of the project cannot be put in an album, as found when it was
  // added; "" when it can.
  std::string PictureProblemOf(const std::string& path) const;
  // What Create Album is asked to make, from the project and the controls as they
  // stand, or why the project makes nothing.
  ProjectAlbum Request() const;
  // The address the window's preview serves, "" when none is running.
  std::string PreviewAddress() const { return preview_ ? preview_->Address() : ""; }
  // The project as a project file keeps it.
  AlbumProject Project() const;
  // Opens a project file in place of the project; false (and a message) when it cannot
  // be read, the project then unchanged.
  bool OpenProject(const std::string& path);
  QUndoStack& UndoStack() { return undo_; }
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
  // The strip standing at `view`, the pictures as they are.
  void ShowView(StripView view);
  StripView View() const { return {selectedPosition_, firstShownPosition_}; }
  // Stores the title box's text, or the style list's entry, in the selected picture.
  void StoreTitle();
  void StoreStyle();
  // Makes a change of the pictures an undoable edit and shows it.
  void Edit(const QString& text, size_t at, std::vector<ProjectPicture> removed, std::vector<ProjectPicture> inserted,
            StripView after, ProjectEdit::Kind kind = ProjectEdit::Kind::Other);
  // Adds `paths` in their order from album position `position` on (in place of the
  // placeholder of an empty project), as one edit; the selected picture stays selected.
  // Those past the most an album holds are left out, with a message.
  void AddPictures(int position, std::vector<std::string> paths, const QString& text);
  // Checks a picture as it joins the project.
  void CheckPicture(const std::string& path);
  bool IsEmptyProject() const { return pictures_.size() == 1 && pictures_[0].Path.empty(); }
  // True when the project may be put aside: it holds no pictures, was just saved or
  // made into an album, or the user agrees to discard it.
  bool MayDiscardProject();
  // Selects the picture at album position `p`, scrolling the strip until it shows it.
  void SelectPosition(int p);
  void FocusSelected();
  void NameThumbnails();
  Framing ShownFraming() const;
  // The thumbnail of `path` as the strip shows it, marked when the picture has a problem.
  QPixmap ThumbnailPicture(const std::string& path);
  void ShowThumbnailPictures();
  void ShowPictures();
  void ThumbnailKey(int i, StripKey key);
  void DragThumbnail(int i, QPoint to);
  void DropPictures(QPoint at, const std::vector<std::string>& paths, const std::vector<SkippedEntry>& skipped);
  void ScrollStrip(int steps);
  void ShowArrowPreviews();
  // The position of the selected thumbnail, nullopt when it is off the strip.
  std::optional<int> SelectedTag() const;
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
  void SaveProject_Click();
  void OpenProject_Click();

  void ShowMessage(const std::string& text, MessageIcon icon);
  void SetBusy(bool busy);

  WindowDialogs& dialogs_;
  const ProgramFolders folders_;
  std::vector<ProjectPicture> pictures_{ProjectPicture{}};
  // The button styles of the image folder, as the style list shows them below its
  // blank first entry.
  std::vector<std::string> styles_;
  int selectedPosition_ = 1;
  int firstShownPosition_ = 1;
  int progressDelay_ = 1000;
  PictureCache cache_;
  // Where the dialogs for pictures, folders and the album start after their first use.
  RememberedFolder pictureFiles_;
  RememberedFolder pictureFolders_;
  RememberedFolder albumFiles_;
  QUndoStack undo_;
  // Set while the boxes are made to show a picture, which is no edit of it.
  bool showing_ = false;
  // The project is as it was last saved, opened or made into an album.
  bool kept_ = true;
  // The project file last saved or opened; "" when none.
  std::string projectPath_;
  // What CheckPicture found, by path.
  std::map<std::string, std::string> problems_;

  std::array<std::optional<int>, ThumbnailCount> tags_;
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
