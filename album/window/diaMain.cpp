/*
 * The album maker's fixed-size main window, laid out in twips. The project lives in pictures_,
 * addressed by 1-based position, and a single entry with an empty path stands for an empty
 * project; the film strip shows ThumbnailCount slots from firstShownPosition_, and
 * selectedPosition_ drives the preview, title box and style list. Every change to pictures_ goes
 * through Edit as a ProjectEdit on undo_, which redraws through ShowView; showing_ stops the
 * controls' own change signals from storing edits while ShowSelected fills them. problems_ caches
 * each path's check, albums are made on albumThread_ behind a modal progress dialog, and kept_
 * tells whether the project is stored.
 */
#include "album/window/diaMain.h"

#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QStandardPaths>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

#include "album/AlbumPage.h"
#include "album/ButtonStyles.h"
#include "album/DataFolder.h"
#include "album/DateTimeText.h"
#include "album/PictureCheck.h"
#include "album/PictureFiles.h"
#include "album/window/Accessibility.h"
#include "album/window/ButtonImages.h"
#include "album/window/FilmStripParts.h"
#include "album/window/ProblemMark.h"
#include "album/window/QtFileNames.h"
#include "album/window/StripDropArea.h"
#include "album/window/Twips.h"
#include "album/window/cBrowseForFolder.h"

namespace {

// The caption of the window and of its progress dialogs.
const char* const ProgramTitle = "Pictavo2004";

// The names the folder scan takes, as the file dialog offers them.
const char* const PictureFilterPattern = "*.jpg *.jpeg *.JPG *.JPEG";
const char* const PictureFilterName = "Image Files (*.jpg *.jpeg *.JPG *.JPEG)";

// An unreadable or non-regular file gives a null pixmap, which a label shows as empty.
QPixmap ReadPixmap(const std::string& path) {
  const std::unique_ptr<QFile> file = OpenFileForReading(path);
  return file ? QPixmap::fromImage(QImageReader(file.get()).read()) : QPixmap();
}

// A colour written as &H00BBGGRR&.
QColor FromBgr(uint32_t value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

const QColor LightBlue = FromBgr(0x00FFC0C0);
const QColor BorderGreen = FromBgr(0x0000C000);
const QColor PerforationGrey = FromBgr(0x00C0C0C0);
const QColor ScrollGreen(111, 233, 111);

// The film strip and what the start-up routine derives from its width.
constexpr int StripWidth = 11505;
// ThumbnailStep less ThumbnailSide leaves a 100-twip gap between thumbnails, whose middle splits
// drag targets.
constexpr int ThumbnailSide = 1500;
constexpr int ThumbnailStep = 1600;
constexpr int PerforationStep = 300;

// The style list's blank first entry: no buttons. Below it, each row shows the style
// one place before it among those the image folder holds.
constexpr int NoStyleRow = 0;

// Style 0 is row 1; no style is the blank row 0.
int RowOfStyle(std::optional<int> style) { return style ? *style + 1 : NoStyleRow; }

// Row 3 is style 2; the blank row, or -1 for no current row, gives no style.
std::optional<int> StyleOfRow(int row) { return row > NoStyleRow ? std::optional<int>(row - 1) : std::nullopt; }

void Place(QWidget* widget, int left, int top, int width, int height) {
  widget->setGeometry(TwipsRect(left, top, width, height));
}

// The widget is created with its parent, which owns and deletes it.
template <typename T>
T* Make(QWidget* parent, const char* name, int left, int top, int width, int height) {
  T* widget = new T(parent);
  widget->setObjectName(name);
  Place(widget, left, top, width, height);
  return widget;
}

// 1005 by 375 twips is 67 by 25 pixels; the default top is the row of buttons under the strip.
QToolButton* PictureButton(QWidget* parent, const char* name, int left, ButtonImage image, const char* tip, int top = 2100) {
  QToolButton* button = Make<QToolButton>(parent, name, left, top, 1005, 375);
  button->setIcon(MakeButtonImage(image));
  button->setIconSize(QSize(22, 22));
  if (tip) button->setToolTip(tip);
  return button;
}

QLabel* RightAligned(QWidget* parent, const char* name, const char* text, int left, int top, int width, int height) {
  QLabel* label = Make<QLabel>(parent, name, left, top, width, height);
  label->setText(text);
  label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return label;
}

void SetButtonColour(QPushButton* button, QColor colour) {
  // A style sheet replaces the platform's drawing, so the background colour shows on every style.
  button->setStyleSheet(QString("QPushButton { background-color: %1; border: 1px solid #808080; }").arg(colour.name()));
}

// Text of only whitespace counts as blank.
bool IsBlank(const std::string& text) { return QString::fromStdString(text).trimmed().isEmpty(); }

// The most pictures an album holds: orders are 16-bit.
constexpr size_t MaxPictures = std::numeric_limits<int16_t>::max();

// With MaxPictures of 32767 the text reads "An album holds at most 32767 pictures."
std::string TooManyPictures() { return "An album holds at most " + std::to_string(MaxPictures) + " pictures."; }

const char* const ProjectFilterName = "Pictavo Projects (*.pictavo)";
const char* const ProjectFilterPattern = "*.pictavo";

// The most entries a message names of what a folder's scan left out.
constexpr size_t MaxListedSkips = 20;

// What adding a folder did not give, in one message: "" when it gave pictures and
// left nothing out.
std::string FolderReport(const std::string& folder, bool gavePictures, const std::vector<SkippedEntry>& skipped) {
  // Lists at most MaxListedSkips entries: with 25 skipped, 20 are named and "and 5 more." follows.
  std::string text = gavePictures ? "" : "The folder " + folder + " holds no picture (*.jpg, *.jpeg).";
  if (skipped.empty()) return text;
  if (!text.empty()) text += "\n\n";
  text += "Left out of the album:";
  const size_t listed = std::min(skipped.size(), MaxListedSkips);
  for (size_t k = 0; k < listed; ++k) text += "\n'" + skipped[k].Path + "': " + skipped[k].Reason;
  if (skipped.size() > listed) text += "\nand " + std::to_string(skipped.size() - listed) + " more.";
  return text;
}

}  // namespace

ProgramFolders ProgramFolders::OfProgram() {
  // The user folder is worked out from the output folder, so the two agree.
  return {ProgramDataFolder(), ImageFolder(), OutputFolder(), ::HelpPage(), UserFolderFor(OutputFolder()), PlayerFolder()};
}

std::string ProgramFolders::UserFolderFor(const std::string& output) {
  // A writable output folder needs no user folder and gives ""; otherwise the Pictures folder, or
  // the home folder when there is none, with a trailing slash.
  if (access(output.c_str(), W_OK) == 0) return "";
  QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (folder.isEmpty()) folder = QDir::homePath();
  return FileNameFromQString(folder) + "/";
}

// The window takes a title, system menu and close button only, and asks for a fixed size.
diaMain::diaMain(WindowDialogs& dialogs, ProgramFolders folders, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      dialogs_(dialogs),
      folders_(std::move(folders)),
      cache_(TwipsRect(0, 0, ThumbnailSide, ThumbnailSide).size(), TwipsRect(0, 0, 4905, 5235).size(),
             qGuiApp->devicePixelRatio()),
      albumThread_([this](const AlbumProgress& progress) { ShowAlbumProgress(progress); },
                   [this](bool written, const std::vector<AlbumThread::Message>& messages) {
                     // Both callbacks only forward to the window's handlers for progress and for
                     // the run's end.
                     AlbumFinished(written, messages);
                   }) {
  setObjectName("diaMain");
  // Any picture becoming ready redraws every shown thumbnail; its path is not used.
  cache_.Ready = [this](const std::string&) { ShowThumbnailPictures(); };
  // The controls must exist before InitialiseWindow places more of them and fills them.
  BuildControls();
  InitialiseWindow();
}

diaMain::~diaMain() = default;

void diaMain::BuildControls() {
  // 11640 by 7380 twips is a client area of 776 by 492 pixels.
  const QRect client = TwipsRect(0, 0, 11640, 7380);
  setFixedSize(client.size());
  if (const QScreen* screen = QApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    // Centred on the primary screen's free area; without a screen the system places the window.
    move(area.x() + (area.width() - client.width()) / 2, area.y() + (area.height() - client.height()) / 2);
  }
  setWindowIcon(MakeWindowIcon());
  QFont small = font();
  small.setPointSize(8);
  // The 8-point font is inherited by every control made after this.
  setFont(small);

  picMain_ = Make<StripDropArea>(this, "picMain", 60, 30, StripWidth, 2000);
  // Drops go to DropPictures and wheel steps to ScrollStrip.
  picMain_->Dropped = [this](QPoint at, const std::vector<std::string>& paths, const std::vector<SkippedEntry>& skipped) {
    DropPictures(at, paths, skipped);
  };
  picMain_->Scrolled = [this](int steps) { ScrollStrip(steps); };
  QPalette strip = picMain_->palette();
  // The strip's ground takes the palette's text colour, so it stands apart from the window.
  strip.setColor(QPalette::Window, palette().color(QPalette::WindowText));
  picMain_->setPalette(strip);
  picMain_->setAutoFillBackground(true);

  // A top of -30 twips puts the scroll buttons 2 pixels above the strip, whose children they are.
  cmdPrevious_ = Make<QPushButton>(picMain_, "cmdPrevious", 0, -30, 180, 2000);
  cmdPrevious_->setText("<");
  SetButtonColour(cmdPrevious_, LightBlue);
  connect(cmdPrevious_, &QPushButton::clicked, this, [this] { cmdPrevious_Click(); });
  cmdNext_ = Make<QPushButton>(picMain_, "cmdNext", 11280, -30, 180, 2000);
  cmdNext_->setText(">");
  SetButtonColour(cmdNext_, LightBlue);
  connect(cmdNext_, &QPushButton::clicked, this, [this] { cmdNext_Click(); });

  const QColor activeBorder = palette().color(QPalette::Mid);
  // Only the first perforation of each row and the first thumbnail are made here; InitialiseWindow
  // adds the rest.
  spSide1_.push_back(new Perforation(picMain_, PerforationGrey, activeBorder));
  spSide1_[0]->setObjectName("spSide1(0)");
  spSide2_.push_back(new Perforation(picMain_, PerforationGrey, activeBorder));
  spSide2_[0]->setObjectName("spSide2(0)");
  ImgBmp_[0] = new Thumbnail(picMain_);
  ImgBmp_[0]->setObjectName("ImgBmp(0)");
  spBorder_ = new SelectionBorder(picMain_, BorderGreen, 2);
  spBorder_->setObjectName("spBorder");

  // The preview's 4905 by 5235 twips match the preview size given to the cache.
  picObj_ = Make<QLabel>(this, "picObj", 120, 2100, 4905, 5235);
  picObj_->setScaledContents(true);
  picObj_->setFrameStyle(QFrame::Box | QFrame::Plain);
  picObj_->setLineWidth(1);

  connect(PictureButton(this, "cmdAddFile", 5130, ButtonImage::AddFile, "Add a image file"), &QToolButton::clicked, this,
          [this] { cmdAddFile_Click(); });
  connect(PictureButton(this, "cmdAddDirectory", 6210, ButtonImage::AddDirectory, "Add a directory's image files"),
          &QToolButton::clicked, this, [this] { cmdAddDirectory_Click(); });
  connect(PictureButton(this, "cmdChangeFile", 7290, ButtonImage::ChangeFile, "Change this image to other"),
          &QToolButton::clicked, this, [this] { cmdChangeFile_Click(); });
  connect(PictureButton(this, "cmdDeleteFile", 8370, ButtonImage::DeleteFile, "Delete the image from images"),
          &QToolButton::clicked, this, [this] { cmdDeleteFile_Click(); });
  connect(PictureButton(this, "cmdPre", 9450, ButtonImage::MoveEarlier, nullptr), &QToolButton::clicked, this,
          [this] { cmdPre_Click(); });
  connect(PictureButton(this, "cmdNext1", 10530, ButtonImage::MoveLater, nullptr), &QToolButton::clicked, this,
          [this] { cmdNext1_Click(); });

  Frame1_ = Make<QGroupBox>(this, "Frame1", 5130, 2490, 6435, 3105);
  QLabel* titleLabel = RightAligned(Frame1_, "Label3", "&Title:", 390, 270, 525, 255);
  txtTitle_ = Make<QLineEdit>(Frame1_, "txtTitle", 1080, 240, 5265, 315);
  titleLabel->setBuddy(txtTitle_);
  txtTitle_->setAccessibleName("Title");
  // Only what the user types: the box set to show a picture is no edit of it. Enter
  // stores what textEdited has stored already, and so changes nothing.
  connect(txtTitle_, &QLineEdit::textEdited, this, [this] { StoreTitle(); });
  connect(txtTitle_, &QLineEdit::returnPressed, this, [this] { StoreTitle(); });
  QLabel* styleLabel = RightAligned(Frame1_, "Label5", "&Button:", 360, 750, 585, 255);
  lstArrow_ = Make<QListWidget>(Frame1_, "lstArrow", 1080, 780, 3645, 2205);
  styleLabel->setBuddy(lstArrow_);
  // The list changes when the user picks a row and also when ShowSelected or LoadButtonStyles set
  // it; StoreStyle stores only a real change of the selected picture.
  connect(lstArrow_, &QListWidget::currentRowChanged, this, [this] {
    ShowArrowPreviews();
    StoreStyle();
  });
  // The preview labels are placed by LoadButtonStyles.
  for (size_t i = 0; i < picArrow_.size(); ++i) {
    picArrow_[i] = new QLabel(Frame1_);
    picArrow_[i]->setObjectName(QString("picArrow(%1)").arg(i));
    picArrow_[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }

  QGroupBox* frame2 = Make<QGroupBox>(this, "Frame2", 5130, 5670, 6435, 1185);
  frame2->setTitle("Album's option");
  ckAutoPlay_ = Make<QCheckBox>(frame2, "ckAutoPlay", 1080, 300, 1725, 255);
  ckAutoPlay_->setText("&Autoplay");
  // Changing any album option marks the project as not kept.
  connect(ckAutoPlay_, &QCheckBox::toggled, this, [this] { kept_ = false; });
  // On Autoplay's row, where the frame has room, so that the other controls keep their places.
  ckSmall_ = Make<QCheckBox>(frame2, "ckSmall", 2880, 300, 1500, 255);
  ckSmall_->setText("S&mall album");
  ckSmall_->setToolTip("Store large pictures at a reduced scale, still twice the stage's size");
  connect(ckSmall_, &QCheckBox::toggled, this, [this] { kept_ = false; });
  ckKeepProportions_ = Make<QCheckBox>(frame2, "ckKeepProportions", 4440, 300, 1875, 255);
  ckKeepProportions_->setText("&Keep proportions");
  ckKeepProportions_->setToolTip(
      "Checked, each picture keeps its proportions, fitted inside the stage and centred on white; cleared, it is "
      "stretched to fill the stage. The preview and the film strip show pictures the same way.");
  // Keep proportions also changes how thumbnails and preview are drawn, so both are redrawn.
  connect(ckKeepProportions_, &QCheckBox::toggled, this, [this] {
    kept_ = false;
    ShowPictures();
  });
  QLabel* saveLabel = RightAligned(frame2, "Label1", "Save as:", 30, 660, 1035, 285);
  // Left of Autoplay, where the frame has room, so that the other controls keep their
  // places; the room holds a short word, the accessible name says more.
  ckPage_ = Make<QCheckBox>(frame2, "ckPage", 30, 300, 1035, 255);
  ckPage_->setText("&Page");
  ckPage_->setAccessibleName("Web page");
  ckPage_->setToolTip("Write a page beside the album that plays it in any browser, with its player (pictavo-player)");
  ckPage_->setChecked(true);
  txtOutput_ = Make<QLineEdit>(frame2, "txtOutput", 1080, 630, 5235, 315);
  saveLabel->setBuddy(txtOutput_);
  txtOutput_->setAccessibleName("Save as");
  // The output name is set only through the "..." button's save dialog; the palette keeps the
  // disabled box readable.
  txtOutput_->setEnabled(false);
  QPalette output = txtOutput_->palette();
  output.setColor(QPalette::Disabled, QPalette::Base, palette().color(QPalette::Button));
  txtOutput_->setPalette(output);
  QPushButton* cmdOutput = Make<QPushButton>(frame2, "cmdOutput", 6030, 660, 255, 255);
  cmdOutput->setText("...");
  connect(cmdOutput, &QPushButton::clicked, this, [this] { cmdOutput_Click(); });

  connect(PictureButton(this, "cmdPreview", 7050, ButtonImage::Preview, "Preview the album in a browser", 6930),
          &QToolButton::clicked, this, [this] { cmdPreview_Click(); });
  connect(PictureButton(this, "cmdHelp", 8130, ButtonImage::Help, "Help", 6930), &QToolButton::clicked, this,
          [this] { cmdHelp_Click(); });
  connect(PictureButton(this, "cmdMake", 9270, ButtonImage::Make, "Create Album", 6930), &QToolButton::clicked, this,
          [this] { cmdMake_Click(); });
  // Exit goes through close, so closeEvent asks before an unkept project is dropped.
  connect(PictureButton(this, "cmdExit", 10410, ButtonImage::Exit, "Exit", 6930), &QToolButton::clicked, this,
          [this] { close(); });

  // Ctrl+O and Ctrl+Shift+O act anywhere in the window, like the buttons they stand for.
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this), &QShortcut::activated, this, [this] { cmdAddFile_Click(); });
  connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O), this), &QShortcut::activated, this,
          [this] { cmdAddDirectory_Click(); });
  // The project's file and its undo, in one menu below the album's options, left of
  // the buttons that act on the album.
  const auto action = [this](const char* name, const QString& text, QKeySequence keys) {
    QAction* made = new QAction(text, this);
    made->setObjectName(name);
    made->setShortcut(keys);
    // Added to the window so that their shortcuts work without opening the menu.
    addAction(made);
    return made;
  };
  QAction* save = action("actSaveProject", "&Save Project", QKeySequence(Qt::CTRL | Qt::Key_S));
  connect(save, &QAction::triggered, this, [this] { SaveProject_Click(); });
  QAction* open = action("actOpenProject", "&Open Project...", QKeySequence());
  connect(open, &QAction::triggered, this, [this] { OpenProject_Click(); });
  // Enough steps for a session's work, and a bound on what they keep.
  undo_.setUndoLimit(1000);
  QAction* undo = undo_.createUndoAction(this, "&Undo");
  undo->setObjectName("actUndo");
  undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
  addAction(undo);
  QAction* redo = undo_.createRedoAction(this, "&Redo");
  redo->setObjectName("actRedo");
  redo->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
  addAction(redo);
  // Every push, undo or redo marks the project as not kept, even an undo back to what was stored.
  connect(&undo_, &QUndoStack::indexChanged, this, [this] { kept_ = false; });
  QToolButton* project = Make<QToolButton>(this, "cmdProject", 5130, 6930, 1005, 375);
  project->setText("Pro&ject");
  project->setToolTip("Save the album project, open one, undo or redo");
  project->setAccessibleName("Project");
  // A click opens the menu at once.
  project->setPopupMode(QToolButton::InstantPopup);
  QMenu* menu = new QMenu(project);
  menu->addActions({save, open});
  menu->addSeparator();
  menu->addActions({undo, redo});
  project->setMenu(menu);
  DescribeControls(*this);
}

void diaMain::InitialiseWindow() {
  // round((11505 - 400) / 300) gives 37 more holes, 38 a row; the last sits at 200 + 300 * 37 =
  // 11300 twips, over the right scroll button.
  const int perforations = static_cast<int>(std::lround((StripWidth - 400) / static_cast<double>(PerforationStep)));
  const QColor activeBorder = palette().color(QPalette::Mid);
  // The two rows of holes, at tops 20 and 1750 twips, get the same holes.
  for (auto [row, top] : {std::pair{&spSide1_, 20}, std::pair{&spSide2_, 1750}}) {
    const QString name = row == &spSide1_ ? "spSide1(%1)" : "spSide2(%1)";
    Place(row->front(), 200, top, 230, 150);
    for (int k = 1; k <= perforations; ++k) {
      Perforation* hole = new Perforation(picMain_, PerforationGrey, activeBorder);
      hole->setObjectName(name.arg(k));
      Place(hole, 200 + PerforationStep * k, top, 230, 150);
      hole->show();
      row->push_back(hole);
    }
  }

  // Slot lefts are 200 + 1600 * i twips; slot 0 reuses the thumbnail made in BuildControls.
  for (int i = 0; i < ThumbnailCount; ++i) {
    if (i > 0) {
      ImgBmp_[i] = new Thumbnail(picMain_);
      ImgBmp_[i]->setObjectName(QString("ImgBmp(%1)").arg(i));
      ImgBmp_[i]->show();
    }
    thumbnailLefts_[i] = 200 + ThumbnailStep * i;
    Place(ImgBmp_[i], thumbnailLefts_[i], 210, ThumbnailSide, ThumbnailSide);
    // The callbacks capture the slot, not a picture; its position is firstShownPosition_ + i when
    // they run.
    ImgBmp_[i]->Clicked = [this, i] { ImgBmp_Click(i); };
    ImgBmp_[i]->KeyPressed = [this, i](StripKey key) { ThumbnailKey(i, key); };
    ImgBmp_[i]->DraggedTo = [this, i](QPoint to) { DragThumbnail(i, to); };
    // Tab goes along the strip before it leaves it.
    if (i > 0) setTabOrder(ImgBmp_[i - 1], ImgBmp_[i]);
  }
  // The selection border lies over the thumbnails it surrounds.
  spBorder_->raise();
  // The last perforations reach over the scroll buttons, which take the clicks there.
  cmdPrevious_->raise();
  cmdNext_->raise();

  // A fresh window holds one placeholder, selected and shown from position 1.
  selectedPosition_ = 1;
  pictures_.assign(1, ProjectPicture{});
  // The list's rows are filled while the placeholder is selected; setting the blank row leaves its
  // no-style unchanged, so no edit is pushed.
  LoadButtonStyles();
  setWindowTitle(ProgramTitle);
  ckAutoPlay_->setChecked(true);
  txtOutput_->setText(QStringFromFileName(folders_.DefaultAlbum()));
  firstShownPosition_ = 1;
  RefreshThumbnails();
  // 20 twips outside the thumbnail on each side: 1500 + 2 * 20 = 1540.
  Place(spBorder_, thumbnailLefts_[0] - 20, 190, 1540, 1540);
  ShowSelected(1);
  // The start picture goes in after ShowSelected, which clears the preview for the placeholder's
  // empty path.
  picObj_->setPixmap(QPixmap::fromImage(cache_.Preview(folders_.Image + "pictavo2004.jpg", ShownFraming())));
}

// Rebuilds the style list from the image folder: the blank row first, then each style, with the
// arrow previews 300 twips apart right of the list.
void diaMain::LoadButtonStyles() {
  lstArrow_->clear();
  for (size_t i = 0; i < picArrow_.size(); ++i) Place(picArrow_[i], 4770 + 300 * static_cast<int>(i), 780, 300, 300);
  styles_ = FindButtonStyles(folders_.Image);
  lstArrow_->addItem("");
  for (const std::string& style : styles_) lstArrow_->addItem(QStringFromFileName(style));
  lstArrow_->setCurrentRow(NoStyleRow);
}

// Clears every slot, then fills each whose position is in the project; tags_ holds the slot's
// position or nothing past the end.
void diaMain::RefreshThumbnails() {
  for (int i = 0; i < ThumbnailCount; ++i) {
    tags_[i].reset();
    shownPaths_[i].clear();
    ImgBmp_[i]->clear();
    ImgBmp_[i]->setToolTip(QString());
    ImgBmp_[i]->setAccessibleDescription(QString());
    const int position = firstShownPosition_ + i;
    if (position >= 1 && position <= static_cast<int>(pictures_.size())) {
      const ProjectPicture& picture = pictures_[static_cast<size_t>(position - 1)];
      // The placeholder's empty path shows no picture, yet its slot keeps a tag and can be
      // selected.
      if (!picture.Path.empty()) {
        ImgBmp_[i]->setPixmap(ThumbnailPicture(picture.Path));
        if (const std::string problem = PictureProblemOf(picture.Path); !problem.empty()) {
          const QString why = QString::fromStdString("This picture cannot be put in the album: " + problem + ".");
          ImgBmp_[i]->setToolTip(why);
          ImgBmp_[i]->setAccessibleDescription(why);
        }
      }
      shownPaths_[i] = picture.Path;
      tags_[i] = position;
    }
    // Slots without a picture take no focus, so Tab skips them.
    ImgBmp_[i]->setFocusPolicy(tags_[i] ? Qt::StrongFocus : Qt::NoFocus);
  }
  NameThumbnails();
  const QColor windowColour = palette().color(QPalette::Window);
  const int count = static_cast<int>(pictures_.size());
  cmdPrevious_->setEnabled(firstShownPosition_ != 1);
  cmdNext_->setEnabled(firstShownPosition_ + LastThumbnail < count);
  // A disabled scroll button takes the window's colour and so looks flat.
  for (QPushButton* button : {cmdPrevious_, cmdNext_}) SetButtonColour(button, button->isEnabled() ? ScrollGreen : windowColour);
  // A selection scrolled out of view moves to the first shown position, so the selection stays on
  // the strip.
  if (selectedPosition_ < firstShownPosition_ || selectedPosition_ > firstShownPosition_ + LastThumbnail)
    selectedPosition_ = firstShownPosition_;
  ShowSelected(selectedPosition_);
}

// Each step stands on its own: one that cannot be done is left out.
void diaMain::ShowSelected(int p) {
  // A position outside the shown slots leaves preview and border as they were; the frame's title
  // and the fields still follow it.
  const int index = p - firstShownPosition_;
  if (index >= 0 && index < ThumbnailCount) {
    const std::string& path = shownPaths_[index];
    picObj_->setPixmap(path.empty() ? QPixmap() : QPixmap::fromImage(cache_.Preview(path, ShownFraming())));
    Place(spBorder_, thumbnailLefts_[index] - 20, 190, 1540, 1540);
  }
  // For example "3 of 10 options".
  Frame1_->setTitle(QString("%1 of %2 options").arg(p).arg(pictures_.size()));
  if (p < 1 || p > static_cast<int>(pictures_.size())) return;
  const ProjectPicture& picture = pictures_[static_cast<size_t>(p - 1)];
  // Raising showing_ keeps the title box's and list's signals from storing edits; exchanging
  // restores the earlier value, so a nested call leaves it raised.
  const bool wasShowing = std::exchange(showing_, true);
  // Set again only when it differs, so that typing keeps its place in the box.
  if (const QString title = QString::fromStdString(picture.Title); txtTitle_->text() != title) txtTitle_->setText(title);
  // A style row past the list's end leaves the list where it was.
  if (const int row = RowOfStyle(picture.Style); row >= 0 && row < lstArrow_->count()) lstArrow_->setCurrentRow(row);
  showing_ = wasShowing;
}

// Called by every ProjectEdit, on doing and undoing, to show the view it recorded.
void diaMain::ShowView(StripView view) {
  selectedPosition_ = view.Selected;
  firstShownPosition_ = view.FirstShown;
  RefreshThumbnails();
}

void diaMain::Edit(const QString& text, size_t at, std::vector<ProjectPicture> removed,
                   std::vector<ProjectPicture> inserted, StripView after, ProjectEdit::Kind kind) {
  // The edit records the view before and after, so undoing restores the strip too;
  // QUndoStack::push runs the edit's redo at once, which applies it.
  undo_.push(new ProjectEdit(pictures_, [this](StripView view) { ShowView(view); }, text, at, std::move(removed),
                             std::move(inserted), View(), after, kind));
}

void diaMain::StoreTitle() {
  // Ignored while ShowSelected fills the box, or when no picture is selected.
  if (showing_ || selectedPosition_ < 1 || selectedPosition_ > static_cast<int>(pictures_.size())) return;
  const size_t at = static_cast<size_t>(selectedPosition_ - 1);
  ProjectPicture changed = pictures_[at];
  changed.Title = txtTitle_->text().toStdString();
  // An unchanged picture pushes no undo step.
  if (changed == pictures_[at]) return;
  Edit("Title", at, {pictures_[at]}, {changed}, View(), ProjectEdit::Kind::Title);
}

void diaMain::StoreStyle() {
  if (showing_ || selectedPosition_ < 1 || selectedPosition_ > static_cast<int>(pictures_.size())) return;
  const size_t at = static_cast<size_t>(selectedPosition_ - 1);
  ProjectPicture changed = pictures_[at];
  // The blank row stores no style.
  changed.Style = StyleOfRow(lstArrow_->currentRow());
  if (changed == pictures_[at]) return;
  Edit("Button Style", at, {pictures_[at]}, {changed}, View());
}

std::string diaMain::PictureProblemOf(const std::string& path) const {
  const auto found = problems_.find(path);
  // "" for a path that was never checked or had no problem.
  return found == problems_.end() ? "" : found->second;
}

void diaMain::CheckPicture(const std::string& path) {
  // Keyed by path, so a picture that is in the album twice shares one result.
  if (std::string problem = PictureProblem(path); problem.empty())
    problems_.erase(path);
  else
    problems_[path] = std::move(problem);
}

void diaMain::AddPictures(int position, std::vector<std::string> paths, const QString& text) {
  // The placeholder takes no room: with 32760 pictures and 10 paths, room is 7, three paths are
  // dropped and a warning follows.
  const size_t room = MaxPictures - (IsEmptyProject() ? 0 : pictures_.size());
  const bool tooMany = paths.size() > room;
  if (tooMany) paths.resize(room);
  if (!paths.empty()) {
    std::vector<ProjectPicture> added;
    for (const std::string& path : paths) added.push_back({path, "", std::nullopt});
    // The placeholder is replaced, not added to, in the same edit as the new pictures.
    if (IsEmptyProject()) {
      // The placeholder's title and style go to the first picture.
      added[0].Title = pictures_[0].Title;
      added[0].Style = pictures_[0].Style;
      Edit(text, 0, {pictures_[0]}, std::move(added), View());
    } else {
      const int count = static_cast<int>(pictures_.size());
      // The position is clamped to 1..count + 1; count + 1 appends at the end.
      Edit(text, static_cast<size_t>(std::clamp(position, 1, count + 1) - 1), {}, std::move(added), View());
    }
  }
  // The warning comes after the edit, so the strip already shows what was added.
  if (tooMany) dialogs_.ShowMessage(TooManyPictures(), MessageIcon::Warning);
}

// Scrolls one step at a time until `p` is in view, then selects it; out-of-range positions are
// ignored, and scrolling stops when a button is disabled.
void diaMain::SelectPosition(int p) {
  if (p < 1 || p > static_cast<int>(pictures_.size())) return;
  while (p < firstShownPosition_ && cmdPrevious_->isEnabled()) cmdPrevious_Click();
  while (p > firstShownPosition_ + LastThumbnail && cmdNext_->isEnabled()) cmdNext_Click();
  if (p >= firstShownPosition_ && p < firstShownPosition_ + ThumbnailCount) ImgBmp_Click(p - firstShownPosition_);
}

void diaMain::FocusSelected() {
  const int index = selectedPosition_ - firstShownPosition_;
  // An empty slot never takes the focus.
  if (index >= 0 && index < ThumbnailCount && tags_[index]) ImgBmp_[index]->setFocus(Qt::OtherFocusReason);
}

void diaMain::NameThumbnails() {
  const int count = static_cast<int>(pictures_.size());
  for (int i = 0; i < ThumbnailCount; ++i) {
    QString name;
    if (const std::optional<int> position = tags_[i]) {
      const ProjectPicture& picture = pictures_[static_cast<size_t>(*position - 1)];
      // The placeholder's name tells how to add pictures; each picture's name comes from its
      // position, the count and its title.
      name = picture.Path.empty() ? QString("No picture yet: Ctrl+O adds pictures")
                                  : QString::fromStdString(ThumbnailName(*position, count, picture.Title));
    }
    ImgBmp_[i]->setAccessibleName(name);
  }
}

Framing diaMain::ShownFraming() const {
  return ckKeepProportions_->isChecked() ? Framing::KeepProportions : Framing::Stretch;
}

QPixmap diaMain::ThumbnailPicture(const std::string& path) {
  const QPixmap thumbnail = QPixmap::fromImage(cache_.Thumbnail(path, ShownFraming()));
  // A picture with a known problem gets the mark drawn over it, sized to a thumbnail.
  return PictureProblemOf(path).empty() ? thumbnail : WithProblemMark(thumbnail, ImgBmp_[0]->size());
}

void diaMain::ShowThumbnailPictures() {
  // Only thumbnails are redrawn; the preview is left to its callers.
  for (int i = 0; i < ThumbnailCount; ++i)
    if (!shownPaths_[i].empty()) ImgBmp_[i]->setPixmap(ThumbnailPicture(shownPaths_[i]));
}

void diaMain::ShowPictures() {
  ShowThumbnailPictures();
  const int index = selectedPosition_ - firstShownPosition_;
  if (index >= 0 && index < ThumbnailCount && !shownPaths_[index].empty())
    picObj_->setPixmap(QPixmap::fromImage(cache_.Preview(shownPaths_[index], ShownFraming())));
}

// A key acts on the thumbnail that has the focus, which it selects first.
void diaMain::ThumbnailKey(int i, StripKey key) {
  // Keys on an empty slot do nothing.
  if (!tags_[i]) return;
  // Selecting first makes the buttons' handlers act on this thumbnail.
  if (selectedPosition_ != firstShownPosition_ + i) ImgBmp_Click(i);
  switch (key) {
    case StripKey::SelectEarlier:
      SelectPosition(selectedPosition_ - 1);
      break;
    case StripKey::SelectLater:
      SelectPosition(selectedPosition_ + 1);
      break;
    case StripKey::MoveEarlier:
      cmdPre_Click();
      break;
    case StripKey::MoveLater:
      cmdNext1_Click();
      break;
    case StripKey::Delete:
      cmdDeleteFile_Click();
      break;
  }
  // Moves and deletions can shift the selection to another slot, so the focus follows it.
  FocusSelected();
}

// The picture takes the place of the thumbnail it is dropped on, one move at a time,
// the moves one edit.
void diaMain::DragThumbnail(int i, QPoint to) {
  if (!tags_[i]) return;
  // A slot reaches from the middle of the gap before it: slot 1 starts at 1800 - 50 = 1750 twips,
  // 117 pixels, in strip coordinates.
  const int gap = ThumbnailStep - ThumbnailSide;
  int slot = 0;
  while (slot + 1 < ThumbnailCount && TwipsToPixels(thumbnailLefts_[slot + 1] - gap / 2) <= to.x()) ++slot;
  const int from = firstShownPosition_ + i;
  // A drop past the last picture moves it to the end.
  const int target = std::min(firstShownPosition_ + slot, static_cast<int>(pictures_.size()));
  // The moves below act on the selection, so the dragged picture is selected first.
  ImgBmp_Click(i);
  if (target != from) {
    // However many single moves are made, undo takes them back as one step.
    undo_.beginMacro("Move");
    for (int p = from; p < target; ++p) cmdNext1_Click();
    for (int p = from; p > target; --p) cmdPre_Click();
    undo_.endMacro();
  }
  FocusSelected();
}

// Dropped pictures go in before the first thumbnail whose middle lies right of the drop.
void diaMain::DropPictures(QPoint at, const std::vector<std::string>& paths, const std::vector<SkippedEntry>& skipped) {
  int slot = 0;
  while (slot < ThumbnailCount && TwipsToPixels(thumbnailLefts_[slot] + ThumbnailSide / 2) < at.x()) ++slot;
  // Checked before they are added, so their marks show at once.
  for (const std::string& path : paths) CheckPicture(path);
  AddPictures(firstShownPosition_ + slot, paths, "Drop");
  // With gavePictures true the report holds only what was left out.
  if (!skipped.empty()) dialogs_.ShowMessage(FolderReport("", true, skipped), MessageIcon::Warning);
}

// Positive steps scroll towards the album's start, as far as the strip goes.
void diaMain::ScrollStrip(int steps) {
  // Each step scrolls one position until the matching button disables; steps beyond that are
  // dropped.
  for (; steps > 0 && cmdPrevious_->isEnabled(); --steps) cmdPrevious_Click();
  for (; steps < 0 && cmdNext_->isEnabled(); ++steps) cmdNext_Click();
}

std::optional<int> diaMain::SelectedTag() const {
  const int index = selectedPosition_ - firstShownPosition_;
  // Nothing when the selection's slot is out of view or shows no picture.
  return index >= 0 && index < ThumbnailCount ? tags_[index] : std::nullopt;
}

void diaMain::ShowArrowPreviews() {
  const std::optional<std::string> style = StyleNameAt(styles_, StyleOfRow(lstArrow_->currentRow()));
  // A style whose name is blank names no pictures.
  const bool blank = !style || style->find_first_not_of(" \t\n\v\f\r") == std::string::npos;
  for (size_t i = 0; i < picArrow_.size(); ++i) {
    // A missing arrow picture leaves its preview empty.
    const int arrow = static_cast<int>(i);
    picArrow_[i]->setPixmap(blank ? QPixmap() : ReadPixmap(ArrowPicturePath(folders_.Image, *style, arrow)));
  }
}

void diaMain::ImgBmp_Click(int i) {
  // An empty slot cannot be selected.
  if (!tags_[i]) return;
  selectedPosition_ = i + firstShownPosition_;
  ShowSelected(selectedPosition_);
}

void diaMain::cmdPrevious_Click() {
  // RefreshThumbnails then moves a selection that left the view.
  if (firstShownPosition_ > 0) --firstShownPosition_;
  RefreshThumbnails();
}

void diaMain::cmdNext_Click() {
  if (static_cast<int>(pictures_.size()) >= firstShownPosition_ + LastThumbnail) ++firstShownPosition_;
  RefreshThumbnails();
}

void diaMain::cmdAddFile_Click() {
  // Starts in the folder of the last chosen picture, or in OpenStart until one was chosen.
  FileDialogRequest request{"Select Image File:", PictureFilterName, PictureFilterPattern,
                            pictureFiles_.StartOr(OpenStart()), ""};
  const std::vector<std::string> files = dialogs_.OpenFiles(request);
  if (!files.empty()) {
    // The first file's folder is remembered for the next dialog.
    pictureFiles_.ChoseFile(files.front());
    for (const std::string& file : files) CheckPicture(file);
    // Right after the selected picture, which stays selected.
    AddPictures(selectedPosition_ + 1, files, "Add File");
  }
  // Shown again even when cancelled, so the fields match the selection.
  ShowSelected(selectedPosition_);
}

void diaMain::cmdAddDirectory_Click() {
  cBrowseForFolder browser(dialogs_);
  const std::string output = FileNameFromQString(txtOutput_->text());
  // The last chosen folder wins; otherwise the output name, unless it is blank or the default
  // album, where OpenStart is used. A start that names an existing file opens in its folder.
  browser.InitialDir = pictureFolders_.StartOr(IsBlank(output) || output == folders_.DefaultAlbum() ? OpenStart() : output);
  browser.FileSystemOnly = true;
  std::string folder;
  try {
    folder = browser.BrowseForFolder();
  } catch (const FolderDialogError& error) {
    dialogs_.ShowMessage(error.what(), MessageIcon::Critical);
    return;
  }
  if (folder.empty()) return;
  pictureFolders_.ChoseFolder(folder);

  SetBusy(true);
  const std::string chosen = folder;
  std::vector<std::string> paths;
  const std::vector<SkippedEntry> skipped = FindPictureFiles(folder, paths);
  // The folder's pictures go in together, in the scan's order, after the selected one.
  const size_t room = MaxPictures - (IsEmptyProject() ? 0 : pictures_.size());
  bool tooMany = false;
  if (paths.size() > room) {
    paths.resize(room);
    tooMany = true;
  }
  QElapsedTimer elapsed;
  elapsed.start();
  std::unique_ptr<QProgressDialog> progress;
  const int total = static_cast<int>(paths.size());
  size_t checked = 0;
  for (int k = 0; k < total; ++k) {
    CheckPicture(paths[k]);
    ++checked;
    // The progress dialog appears only after progressDelay_ milliseconds and while pictures
    // remain, so quick folders show none.
    if (!progress && elapsed.elapsed() >= progressDelay_ && k + 1 < total) {
      progress = std::make_unique<QProgressDialog>(QString(), "Cancel", 0, total, this);
      progress->setWindowTitle(ProgramTitle);
      // Window-modal, so the window takes no input while events are handled below.
      progress->setWindowModality(Qt::WindowModal);
      progress->setMinimumDuration(0);
      progress->setAutoClose(false);
      progress->show();
    }
    if (progress) {
      progress->setLabelText(QString("Adding pictures: %1 of %2").arg(k + 1).arg(total));
      progress->setValue(k + 1);
      // Lets the dialog paint and its Cancel be clicked during the loop.
      QCoreApplication::processEvents();
      // What was added so far stays.
      if (progress->wasCanceled()) break;
    }
  }
  // checked counts the pictures checked, including the one checked when Cancel was seen:
  // cancelling after the 40th of 100 adds 40.
  paths.resize(checked);
  progress.reset();
  // All the folder's pictures go in as one undo step.
  AddPictures(selectedPosition_ + 1, paths, "Add Directory");
  SetBusy(false);
  if (tooMany) dialogs_.ShowMessage(TooManyPictures(), MessageIcon::Warning);
  // A cut to no room still found pictures, so the folder is not reported as holding none.
  if (const std::string report = FolderReport(chosen, total > 0 || tooMany, skipped); !report.empty())
    dialogs_.ShowMessage(report, MessageIcon::Warning);
}

void diaMain::cmdChangeFile_Click() {
  FileDialogRequest request{"Select Image File:", PictureFilterName, PictureFilterPattern,
                            pictureFiles_.StartOr(OpenStart()), ""};
  const std::string file = dialogs_.OpenFile(request);
  // A cancelled dialog gives the request's empty FileName, which counts as blank.
  if (IsBlank(file)) return;
  pictureFiles_.ChoseFile(file);
  // Only a selected slot with a tag is changed; the placeholder counts, and gets the chosen file.
  if (const std::optional<int> tag = SelectedTag()) {
    const size_t at = static_cast<size_t>(*tag - 1);
    ProjectPicture changed = pictures_[at];
    changed.Path = file;
    CheckPicture(file);
    Edit("Change File", at, {pictures_[at]}, {changed}, View());
  }
  ShowSelected(selectedPosition_);
}

void diaMain::cmdDeleteFile_Click() {
  const std::optional<int> tag = SelectedTag();
  if (!tag) return;
  const size_t at = static_cast<size_t>(*tag - 1);
  // The last picture becomes a placeholder instead of being removed, so pictures_ keeps one entry.
  if (pictures_.size() == 1) {
    // The only picture leaves its title and style to the placeholder.
    ProjectPicture placeholder = pictures_[0];
    placeholder.Path.clear();
    Edit("Delete", 0, {pictures_[0]}, {placeholder}, View());
    return;
  }
  const int count = static_cast<int>(pictures_.size()) - 1;
  // The selection keeps its position, or the new last one: deleting the 5th of 5 selects the 4th.
  Edit("Delete", at, {pictures_[at]}, {}, {std::min(selectedPosition_, count), firstShownPosition_});
}

void diaMain::cmdPre_Click() {
  const std::optional<int> tag = SelectedTag();
  if (!tag || *tag == 1) return;
  StripView after = View();
  // When the selection is the first shown, the view moves back one so the moved picture stays in
  // view: first 5 and selected 5 become 4 and 4.
  if (after.FirstShown >= after.Selected && after.FirstShown > 0) --after.FirstShown;
  if (after.Selected > 1) --after.Selected;
  // The picture at `tag` swaps with the one before it: tag 3 swaps indices 1 and 2.
  const size_t at = static_cast<size_t>(*tag - 2);
  Edit("Move Earlier", at, {pictures_[at], pictures_[at + 1]}, {pictures_[at + 1], pictures_[at]}, after);
}

void diaMain::cmdNext1_Click() {
  const std::optional<int> tag = SelectedTag();
  const int count = static_cast<int>(pictures_.size());
  if (!tag || *tag == count) return;
  StripView after = View();
  // When the selection is in the last slot, the view moves on one so the moved picture stays in
  // view.
  if (after.FirstShown + LastThumbnail == after.Selected) ++after.FirstShown;
  if (after.Selected < count) ++after.Selected;
  const size_t at = static_cast<size_t>(*tag - 1);
  Edit("Move Later", at, {pictures_[at], pictures_[at + 1]}, {pictures_[at + 1], pictures_[at]}, after);
}

void diaMain::cmdOutput_Click() {
  // Starts in the last album's folder; otherwise in the user folder when the output folder is not
  // writable, else in the output folder.
  const std::string start = albumFiles_.StartOr(folders_.UserFolder.empty() ? folders_.Output : folders_.UserFolder);
  FileDialogRequest request{"Save Flash File:", "Flash Files (*.swf)", "*.swf", start, "", true};
  const std::string file = dialogs_.SaveFile(request);
  if (IsBlank(file)) return;
  albumFiles_.ChoseFile(file);
  txtOutput_->setText(QStringFromFileName(file));
  // A new album name is a change of the project.
  kept_ = false;
}

ProjectAlbum diaMain::Request() const {
  AlbumOptions options;
  options.Autoplay = ckAutoPlay_->isChecked();
  options.SavePath = FileNameFromQString(txtOutput_->text());
  // The save folder is created only for the default album while the output folder is not writable.
  options.CreateSaveFolder = !folders_.UserFolder.empty() && options.SavePath == folders_.DefaultAlbum();
  options.ImageFolder = folders_.Image;
  options.Small = ckSmall_->isChecked();
  options.KeepProportions = ckKeepProportions_->isChecked();
  options.BlankTitle = CurrentDateTime();
  return AlbumOfProject(pictures_, styles_, std::move(options));
}

// The album is made on a thread of its own, from a copy of the project; the window
// goes on drawing, its controls disabled and blocked by the progress dialog, which
// cancels the run.
void diaMain::cmdMake_Click() {
  // A second run is ignored while one is going.
  if (CreatingAlbum()) return;
  // Every picture that would stop the run is named before any work is done.
  if (!IsEmptyProject()) {
    std::string failing;
    for (const ProjectPicture& picture : pictures_) {
      // Every path is checked again, as files may have changed since they were added.
      CheckPicture(picture.Path);
      if (const std::string problem = PictureProblemOf(picture.Path); !problem.empty())
        failing += "\n'" + picture.Path + "': " + problem;
    }
    if (!failing.empty()) {
      // Redrawn so the marks on the strip match the message.
      RefreshThumbnails();
      dialogs_.ShowMessage("These pictures cannot be put in the album:" + failing, MessageIcon::Warning);
      return;
    }
  }
  const ProjectAlbum request = Request();
  // A problem with the request as a whole is shown without an icon, and no run starts.
  if (!request.Problem.empty()) {
    ShowMessage(request.Problem, MessageIcon::None);
    return;
  }
  setEnabled(false);
  // The maximum of 1 holds until the first progress report gives the page count.
  albumProgress_ = std::make_unique<QProgressDialog>("Creating the album", "Cancel", 0, 1, this);
  // Enabled on its own so that its Cancel works while the window is disabled.
  albumProgress_->setEnabled(true);
  albumProgress_->setWindowTitle("Create Album");
  albumProgress_->setWindowModality(Qt::WindowModal);
  albumProgress_->setMinimumDuration(0);
  albumProgress_->setAutoClose(false);
  // Reaching the maximum neither closes nor resets the dialog; only EndAlbumProgress removes it.
  albumProgress_->setAutoReset(false);
  // It stays until the run has ended, so that nothing else starts meanwhile.
  disconnect(albumProgress_.get(), &QProgressDialog::canceled, albumProgress_.get(), &QProgressDialog::cancel);
  // Cancel only asks the thread to stop; the dialog shows "Cancelling" until AlbumFinished.
  connect(albumProgress_.get(), &QProgressDialog::canceled, this, [this] {
    albumThread_.Cancel();
    albumProgress_->setLabelText("Cancelling");
  });
  SetBusy(true);
  albumProgress_->show();
  // The path this run writes, for AlbumWritten once it has ended.
  albumPath_ = request.Album.Options.SavePath;
  albumThread_.Start(request.Album);
}

void diaMain::ShowAlbumProgress(const AlbumProgress& progress) {
  // After a cancel, reports are ignored so the label keeps "Cancelling".
  if (!albumProgress_ || albumThread_.Cancelled()) return;
  // One step more than the pages stands for writing: with 10 pages the bar runs to 11, and 2 pages
  // done reads "Page 3 of 10".
  albumProgress_->setMaximum(progress.Pages + 1);
  // Through its bar: the modal dialog's setValue handles events, among them perhaps
  // the run's end, which deletes the dialog.
  albumProgress_->findChild<QProgressBar*>()->setValue(progress.PagesDone);
  albumProgress_->setLabelText(progress.Writing
                                   ? QString("Writing the album")
                                   : QString("Page %1 of %2").arg(progress.PagesDone + 1).arg(progress.Pages));
}

void diaMain::AlbumFinished(bool written, const std::vector<AlbumThread::Message>& messages) {
  // The progress is removed and the window enabled before any message is shown.
  EndAlbumProgress();
  for (const AlbumThread::Message& message : messages) ShowMessage(message.Text, message.Icon);
  // A run that did not write shows its messages only.
  if (!written) return;
  // The project is kept in the album, as in a project file.
  kept_ = true;
  AlbumWritten(albumPath_);
}

void diaMain::EndAlbumProgress() {
  albumProgress_.reset();
  setEnabled(true);
  SetBusy(false);
}

// A project not kept is discarded only when the user agrees. A run still going is
// cancelled, and the window closes once its thread is done; the preview stops serving.
void diaMain::closeEvent(QCloseEvent* event) {
  // Declining leaves the window open and the run going.
  if (!MayDiscardProject()) {
    event->ignore();
    return;
  }
  albumThread_.Stop();
  EndAlbumProgress();
  preview_.reset();
  QWidget::closeEvent(event);
}

void diaMain::AlbumWritten(const std::string& album) {
  const std::string written = "The album was written to " + album + ".";
  // Without a page only the album's path is reported.
  if (!ckPage_->isChecked()) {
    dialogs_.ShowMessage(written, MessageIcon::Information);
    return;
  }
  std::string error;
  // The page is written beside the album with the player from the player folder; a failure is
  // reported but the album stays written.
  if (!WriteAlbumPage(album, folders_.Player, error)) {
    dialogs_.ShowMessage(written + "\n\nIts page was not: " + error, MessageIcon::Warning);
    return;
  }
  // Answering Yes previews the album just written.
  if (dialogs_.Confirm(written + "\nIts page, which plays it in any browser, is " + AlbumPagePath(album) +
                   "; to put the album on a web site, copy the page, the album and the folder " + kPlayerFolderName +
                   " beside them.\n\nPreview the album now?"))
    Preview(album);
}

void diaMain::cmdPreview_Click() {
  const std::string album = FileNameFromQString(txtOutput_->text());
  // Blank means empty or whitespace only.
  if (IsBlank(album)) {
    dialogs_.ShowMessage("Please set the save file!", MessageIcon::None);
    return;
  }
  Preview(album);
}

void diaMain::Preview(const std::string& album) {
  // The album is served afresh, in case it was written again since.
  preview_.reset();
  std::string error;
  // On failure the server gives its reason in `error`, which is shown.
  preview_ = PreviewServer::Start(album, error);
  if (!preview_) {
    dialogs_.ShowMessage(error, MessageIcon::Warning);
    return;
  }
  // The server keeps running when the browser cannot be started, so the address given still works.
  if (!dialogs_.OpenAddress(preview_->Address()))
    dialogs_.ShowMessage("The browser could not be opened: open " + preview_->Address() + " in a browser.",
                         MessageIcon::Warning);
}

void diaMain::cmdHelp_Click() {
  // Tested first so a missing page gets its own message instead of a failed browser start.
  if (!FileExists(folders_.HelpPage)) {
    dialogs_.ShowMessage("The help page " + folders_.HelpPage + " cannot be found.", MessageIcon::Warning);
    return;
  }
  if (!dialogs_.OpenPage(folders_.HelpPage))
    dialogs_.ShowMessage("The help page " + folders_.HelpPage + " could not be opened.", MessageIcon::Warning);
}

void diaMain::ShowMessage(const std::string& text, MessageIcon icon) { dialogs_.ShowMessage(text, icon); }

void diaMain::SetBusy(bool busy) {
  // The wait cursor covers the whole window and its children.
  if (busy)
    setCursor(Qt::WaitCursor);
  else
    unsetCursor();
}

AlbumProject diaMain::Project() const {
  AlbumProject project;
  // An empty project is stored with no pictures; OpenProject turns that back into a placeholder.
  if (!IsEmptyProject()) project.Pictures = pictures_;
  project.Autoplay = ckAutoPlay_->isChecked();
  project.Small = ckSmall_->isChecked();
  project.KeepProportions = ckKeepProportions_->isChecked();
  project.SavePath = FileNameFromQString(txtOutput_->text());
  return project;
}

void diaMain::SaveProject_Click() {
  // Once the project has a file it is saved there without asking; the first save asks for a name.
  std::string path = projectPath_;
  if (path.empty()) {
    FileDialogRequest request{"Save Project:", ProjectFilterName, ProjectFilterPattern, OpenStart(), "", true};
    path = dialogs_.SaveFile(request);
    if (IsBlank(path)) return;
    const std::string extension = ProjectExtension;
    // The extension is added when the chosen name does not already end in it.
    if (path.size() < extension.size() || path.compare(path.size() - extension.size(), extension.size(), extension) != 0)
      path += extension;
  }
  if (const std::string error = ::SaveProject(path, Project(), styles_); !error.empty()) {
    dialogs_.ShowMessage(error, MessageIcon::Critical);
    return;
  }
  // The path is remembered, and the project marked kept, only after a successful save.
  projectPath_ = path;
  kept_ = true;
}

void diaMain::OpenProject_Click() {
  // Asked before the dialog, so declining opens nothing.
  if (!MayDiscardProject()) return;
  FileDialogRequest request{"Open Project:", ProjectFilterName, ProjectFilterPattern, OpenStart(), ""};
  const std::string path = dialogs_.OpenFile(request);
  if (!IsBlank(path)) OpenProject(path);
}

bool diaMain::OpenProject(const std::string& path) {
  LoadedProject loaded = LoadProject(path, styles_);
  // A project holding more than MaxPictures is refused as a whole.
  if (loaded.Error.empty() && loaded.Project.Pictures.size() > MaxPictures)
    loaded.Error = "Cannot open the project '" + path + "': " + TooManyPictures();
  if (!loaded.Error.empty()) {
    // On any error the current project stays as it was.
    dialogs_.ShowMessage(loaded.Error, MessageIcon::Critical);
    return false;
  }
  AlbumProject& project = loaded.Project;
  // An empty project becomes the single placeholder again.
  pictures_ = project.Pictures.empty() ? std::vector<ProjectPicture>{ProjectPicture{}} : std::move(project.Pictures);
  // Results of the old project are dropped, and every path of the new one is checked afresh.
  problems_.clear();
  std::string missing;
  for (const ProjectPicture& picture : pictures_) {
    if (picture.Path.empty()) continue;
    CheckPicture(picture.Path);
    if (const std::string problem = PictureProblemOf(picture.Path); !problem.empty())
      missing += "\n'" + picture.Path + "': " + problem;
  }
  ckAutoPlay_->setChecked(project.Autoplay);
  ckSmall_->setChecked(project.Small);
  ckKeepProportions_->setChecked(project.KeepProportions);
  txtOutput_->setText(QStringFromFileName(project.SavePath));
  // Undo cannot reach back into the previous project.
  undo_.clear();
  // The view starts at the first picture, selected.
  ShowView({1, 1});
  projectPath_ = path;
  // Set after the check boxes, the stack's clear and ShowView, whose signals can mark the project
  // as not kept.
  kept_ = true;
  std::string report;
  // Loading warnings come first, one a line, then the pictures that failed their check.
  for (const std::string& warning : loaded.Warnings) report += (report.empty() ? "" : "\n") + warning;
  if (!missing.empty())
    report += (report.empty() ? "" : "\n\n") + std::string("These pictures are marked on the strip:") + missing;
  if (!report.empty()) dialogs_.ShowMessage(report, MessageIcon::Warning);
  return true;
}

bool diaMain::MayDiscardProject() {
  // Only a project with content that is not kept needs the user's answer.
  return IsEmptyProject() || kept_ || dialogs_.Confirm("Discard this album project?");
}
