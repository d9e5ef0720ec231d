#pragma once

#include <QWidget>

#include <QUndoStack>

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "album/AlbumMaker.h"
#include "album/PictureList.h"
#include "album/UserInterface.h"
#include "album/window/AlbumProject.h"
#include "album/window/PictureCache.h"
#include "album/window/ProjectCommands.h"
#include "album/window/WindowDialogs.h"

class QAction;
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
// album's options and Create Album. What the title box and the style list show is the
// selected picture's: each edit is stored as it is made, and can be undone.
class diaMain : public QWidget, private UserInterface {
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
  // What Create Album is asked to make, from the project and the controls as they stand.
  AlbumRequest Request();
  // The project as a project file keeps it.
  AlbumProject Project() const;
  // Opens a project file in place of the project; false (and a message) when it cannot
  // be read, the project then unchanged.
  bool OpenProject(const std::string& path);
  QUndoStack& UndoStack() { return undo_; }
  // Adding a folder that runs longer than this shows its progress.
  void SetProgressDelay(int milliseconds) { progressDelay_ = milliseconds; }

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
  // Adds `paths` after the selected picture, in their order (in place of the placeholder
  // of an empty project), as one edit.
  void AddPictures(const std::vector<std::string>& paths, const QString& text);
  // Checks a picture as it joins the project.
  void CheckPicture(const std::string& path);
  bool IsEmptyProject() const { return pictures_.size() == 1 && pictures_[0].Path.empty(); }
  // True when the project may be put aside: it holds no pictures, was just saved or
  // made into an album, or the user agrees to discard it.
  bool MayDiscardProject();
  std::vector<std::string> StyleEntries() const;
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
  void SaveProject_Click();
  void OpenProject_Click();

  void ShowMessage(const std::string& text, MessageIcon icon) override;
  void SetBusy(bool busy) override;

  WindowDialogs& dialogs_;
  const ProgramFolders folders_;
  std::vector<ProjectPicture> pictures_{ProjectPicture{}};
  int selectedPosition_ = 1;
  int firstShownPosition_ = 1;
  int progressDelay_ = 1000;
  PictureCache cache_;
  AlbumMaker maker_;
  // The pictures of the last request, in the engine's form.
  PictureList requestPictures_;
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
