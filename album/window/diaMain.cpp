#include "album/window/diaMain.h"

#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "album/ButtonStyles.h"
#include "album/DataFolder.h"
#include "album/DateTimeText.h"
#include "album/PictureFiles.h"
#include "album/window/ButtonImages.h"
#include "album/window/FilmStripParts.h"
#include "album/window/QtFileNames.h"
#include "album/window/Twips.h"
#include "album/window/cBrowseForFolder.h"

namespace {

const char* const ProgramTitle = "Pictavo2004";

// The names the folder scan takes, as the file dialog offers them.
const char* const PictureFilterPattern = "*.jpg *.jpeg *.JPG *.JPEG";
const char* const PictureFilterName = "Image Files (*.jpg *.jpeg *.JPG *.JPEG)";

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
constexpr int ThumbnailSide = 1500;
constexpr int ThumbnailStep = 1600;
constexpr int PerforationStep = 300;

void Place(QWidget* widget, int left, int top, int width, int height) {
  widget->setGeometry(TwipsRect(left, top, width, height));
}

template <typename T>
T* Make(QWidget* parent, const char* name, int left, int top, int width, int height) {
  T* widget = new T(parent);
  widget->setObjectName(name);
  Place(widget, left, top, width, height);
  return widget;
}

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
  button->setStyleSheet(QString("QPushButton { background-color: %1; border: 1px solid #808080; }").arg(colour.name()));
}

bool IsBlank(const std::string& text) { return QString::fromStdString(text).trimmed().isEmpty(); }

// The most pictures an album holds: orders are 16-bit.
constexpr int MaxPictures = std::numeric_limits<int16_t>::max();

// The most entries a message names of what a folder's scan left out.
constexpr size_t MaxListedSkips = 20;

// What adding a folder did not give, in one message: "" when it gave pictures and
// left nothing out.
std::string FolderReport(const std::string& folder, bool gavePictures, const std::vector<SkippedEntry>& skipped) {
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
  return {ProgramDataFolder(), ImageFolder(), OutputFolder(), ::HelpPage(), UserFolderFor(OutputFolder())};
}

std::string ProgramFolders::UserFolderFor(const std::string& output) {
  if (access(output.c_str(), W_OK) == 0) return "";
  QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
  if (folder.isEmpty()) folder = QDir::homePath();
  return FileNameFromQString(folder) + "/";
}

diaMain::diaMain(WindowDialogs& dialogs, ProgramFolders folders, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      dialogs_(dialogs),
      folders_(std::move(folders)),
      cache_(TwipsRect(0, 0, ThumbnailSide, ThumbnailSide).size(), TwipsRect(0, 0, 4905, 5235).size()),
      maker_(*this) {
  setObjectName("diaMain");
  BuildControls();
  InitialiseWindow();
}

diaMain::~diaMain() = default;

void diaMain::BuildControls() {
  const QRect client = TwipsRect(0, 0, 11640, 7380);
  setFixedSize(client.size());
  if (const QScreen* screen = QApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.x() + (area.width() - client.width()) / 2, area.y() + (area.height() - client.height()) / 2);
  }
  setWindowIcon(MakeWindowIcon());
  QFont small = font();
  small.setPointSize(8);
  setFont(small);

  picMain_ = Make<QWidget>(this, "picMain", 60, 30, StripWidth, 2000);
  QPalette strip = picMain_->palette();
  strip.setColor(QPalette::Window, palette().color(QPalette::WindowText));
  picMain_->setPalette(strip);
  picMain_->setAutoFillBackground(true);

  cmdPrevious_ = Make<QPushButton>(picMain_, "cmdPrevious", 0, -30, 180, 2000);
  cmdPrevious_->setText("<");
  SetButtonColour(cmdPrevious_, LightBlue);
  connect(cmdPrevious_, &QPushButton::clicked, this, [this] { cmdPrevious_Click(); });
  cmdNext_ = Make<QPushButton>(picMain_, "cmdNext", 11280, -30, 180, 2000);
  cmdNext_->setText(">");
  SetButtonColour(cmdNext_, LightBlue);
  connect(cmdNext_, &QPushButton::clicked, this, [this] { cmdNext_Click(); });

  const QColor activeBorder = palette().color(QPalette::Mid);
  spSide1_.push_back(new Perforation(picMain_, PerforationGrey, activeBorder));
  spSide1_[0]->setObjectName("spSide1(0)");
  spSide2_.push_back(new Perforation(picMain_, PerforationGrey, activeBorder));
  spSide2_[0]->setObjectName("spSide2(0)");
  ImgBmp_[0] = new Thumbnail(picMain_);
  ImgBmp_[0]->setObjectName("ImgBmp(0)");
  spBorder_ = new SelectionBorder(picMain_, BorderGreen, 2);
  spBorder_->setObjectName("spBorder");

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
  RightAligned(Frame1_, "Label3", "Title:", 390, 270, 525, 255);
  txtTitle_ = Make<QLineEdit>(Frame1_, "txtTitle", 1080, 240, 5265, 315);
  RightAligned(Frame1_, "Label5", "Button:", 360, 750, 585, 255);
  lstArrow_ = Make<QListWidget>(Frame1_, "lstArrow", 1080, 780, 3645, 2205);
  connect(lstArrow_, &QListWidget::currentRowChanged, this, [this] { ShowArrowPreviews(); });
  for (size_t i = 0; i < picArrow_.size(); ++i) {
    picArrow_[i] = new QLabel(Frame1_);
    picArrow_[i]->setObjectName(QString("picArrow(%1)").arg(i));
    picArrow_[i]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  }

  QGroupBox* frame2 = Make<QGroupBox>(this, "Frame2", 5130, 5670, 6435, 1185);
  frame2->setTitle("Album's option");
  ckAutoPlay_ = Make<QCheckBox>(frame2, "ckAutoPlay", 1080, 300, 1725, 255);
  ckAutoPlay_->setText("Autoplay");
  // On Autoplay's row, where the frame has room, so that the other controls keep their places.
  ckSmall_ = Make<QCheckBox>(frame2, "ckSmall", 2880, 300, 1500, 255);
  ckSmall_->setText("Small album");
  ckSmall_->setToolTip("Store large pictures at a reduced scale, still twice the stage's size");
  ckKeepProportions_ = Make<QCheckBox>(frame2, "ckKeepProportions", 4440, 300, 1875, 255);
  ckKeepProportions_->setText("Keep proportions");
  ckKeepProportions_->setToolTip("Fit each picture inside the stage, centred, in place of stretching it");
  RightAligned(frame2, "Label1", "Save as:", 30, 660, 1035, 285);
  txtOutput_ = Make<QLineEdit>(frame2, "txtOutput", 1080, 630, 5235, 315);
  txtOutput_->setEnabled(false);
  QPalette output = txtOutput_->palette();
  output.setColor(QPalette::Disabled, QPalette::Base, palette().color(QPalette::Button));
  txtOutput_->setPalette(output);
  QPushButton* cmdOutput = Make<QPushButton>(frame2, "cmdOutput", 6030, 660, 255, 255);
  cmdOutput->setText("...");
  connect(cmdOutput, &QPushButton::clicked, this, [this] { cmdOutput_Click(); });

  connect(PictureButton(this, "cmdHelp", 8130, ButtonImage::Help, "Help", 6930), &QToolButton::clicked, this,
          [this] { cmdHelp_Click(); });
  connect(PictureButton(this, "cmdMake", 9270, ButtonImage::Make, "Create Album", 6930), &QToolButton::clicked, this,
          [this] { cmdMake_Click(); });
  connect(PictureButton(this, "cmdExit", 10410, ButtonImage::Exit, "Exit", 6930), &QToolButton::clicked, this,
          [this] { close(); });
}

void diaMain::InitialiseWindow() {
  const int perforations = static_cast<int>(std::lround((StripWidth - 400) / static_cast<double>(PerforationStep)));
  const QColor activeBorder = palette().color(QPalette::Mid);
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

  for (int i = 0; i < ThumbnailCount; ++i) {
    if (i > 0) {
      ImgBmp_[i] = new Thumbnail(picMain_);
      ImgBmp_[i]->setObjectName(QString("ImgBmp(%1)").arg(i));
      ImgBmp_[i]->show();
    }
    thumbnailLefts_[i] = 200 + ThumbnailStep * i;
    Place(ImgBmp_[i], thumbnailLefts_[i], 210, ThumbnailSide, ThumbnailSide);
    ImgBmp_[i]->Clicked = [this, i] { ImgBmp_Click(i); };
  }
  spBorder_->raise();

  selectedPosition_ = 1;
  pictures_.Reset();
  LoadButtonStyles();
  setWindowTitle(ProgramTitle);
  ckAutoPlay_->setChecked(true);
  txtOutput_->setText(QStringFromFileName(folders_.DefaultAlbum()));
  firstShownPosition_ = 1;
  RefreshThumbnails();
  Place(spBorder_, thumbnailLefts_[0] - 20, 190, 1540, 1540);
  ShowSelected(1);
  picObj_->setPixmap(QPixmap::fromImage(cache_.Preview(folders_.Image + "pictavo2004.jpg")));
}

void diaMain::LoadButtonStyles() {
  lstArrow_->clear();
  for (size_t i = 0; i < picArrow_.size(); ++i) Place(picArrow_[i], 4770 + 300 * static_cast<int>(i), 780, 300, 300);
  lstArrow_->addItem("");
  for (const std::string& style : FindButtonStyles(folders_.Image)) lstArrow_->addItem(QStringFromFileName(style));
  lstArrow_->setCurrentRow(0);
}

void diaMain::RefreshThumbnails() {
  for (int i = 0; i < ThumbnailCount; ++i) {
    tags_[i].clear();
    shownPaths_[i].clear();
    ImgBmp_[i]->clear();
    if (const PictureRecord* record = pictures_.FindByOrder(firstShownPosition_ + i)) {
      if (!record->Path.empty()) ImgBmp_[i]->setPixmap(QPixmap::fromImage(cache_.Thumbnail(record->Path)));
      shownPaths_[i] = record->Path;
      tags_[i] = std::to_string(record->Order);
    }
  }
  const QColor windowColour = palette().color(QPalette::Window);
  cmdPrevious_->setEnabled(firstShownPosition_ != 1);
  cmdNext_->setEnabled(firstShownPosition_ + 6 < pictures_.Count());
  for (QPushButton* button : {cmdPrevious_, cmdNext_}) SetButtonColour(button, button->isEnabled() ? ScrollGreen : windowColour);
  if (selectedPosition_ < firstShownPosition_ || selectedPosition_ > firstShownPosition_ + 6)
    selectedPosition_ = firstShownPosition_;
  ShowSelected(selectedPosition_);
}

// Each step stands on its own: one that cannot be done is left out.
void diaMain::ShowSelected(int p) {
  const int index = p - firstShownPosition_;
  if (index >= 0 && index < ThumbnailCount) {
    const std::string& path = shownPaths_[index];
    picObj_->setPixmap(path.empty() ? QPixmap() : QPixmap::fromImage(cache_.Preview(path)));
    Place(spBorder_, thumbnailLefts_[index] - 20, 190, 1540, 1540);
  }
  Frame1_->setTitle(QString("%1 of %2 options").arg(p).arg(pictures_.Count()));
  const PictureRecord* record = pictures_.FindByOrder(p);
  if (!record) return;
  txtTitle_->setText(QString::fromStdString(record->Title));
  bool isNumber = false;
  const int style = QString::fromStdString(record->ButtonStyle).trimmed().toInt(&isNumber);
  if (isNumber && style >= -1 && style < lstArrow_->count()) lstArrow_->setCurrentRow(style);
}

void diaMain::StoreSelectedOptions() {
  const std::string tag = SelectedTag();
  if (IsBlank(tag)) return;
  if (PictureRecord* record = pictures_.FindByOrder(std::stoi(tag))) {
    record->ButtonStyle = std::to_string(lstArrow_->currentRow());
    record->Title = txtTitle_->text().toStdString();
  }
}

bool diaMain::InsertPicture(int position, const std::string& path) {
  if (pictures_.Count() >= MaxPictures) {
    dialogs_.ShowMessage("An album holds at most " + std::to_string(MaxPictures) + " pictures.", MessageIcon::Warning);
    return false;
  }
  pictures_.Insert(position, path);
  RefreshThumbnails();
  return true;
}

std::string diaMain::SelectedTag() const {
  const int index = selectedPosition_ - firstShownPosition_;
  return index >= 0 && index < ThumbnailCount ? tags_[index] : std::string();
}

void diaMain::ShowArrowPreviews() {
  const QListWidgetItem* item = lstArrow_->currentItem();
  const QString style = item ? item->text() : QString();
  for (size_t i = 0; i < picArrow_.size(); ++i) {
    // A missing arrow picture leaves its preview empty.
    picArrow_[i]->setPixmap(style.trimmed().isEmpty()
                                ? QPixmap()
                                : ReadPixmap(ArrowPicturePath(folders_.Image, FileNameFromQString(style),
                                                              static_cast<int>(i))));
  }
}

void diaMain::ImgBmp_Click(int i) {
  if (tags_[i].empty()) return;
  StoreSelectedOptions();
  selectedPosition_ = i + firstShownPosition_;
  ShowSelected(selectedPosition_);
}

void diaMain::cmdPrevious_Click() {
  if (firstShownPosition_ > 0) --firstShownPosition_;
  RefreshThumbnails();
}

void diaMain::cmdNext_Click() {
  if (pictures_.Count() >= firstShownPosition_ + 6) ++firstShownPosition_;
  RefreshThumbnails();
}

void diaMain::cmdAddFile_Click() {
  FileDialogRequest request{"Select Image File:", PictureFilterName, PictureFilterPattern, OpenStart(), "", fileDialogFlags_};
  const std::string file = dialogs_.OpenFile(request);
  if (!IsBlank(file)) {
    if (pictures_.IsOnlyPlaceholder()) {
      pictures_.Record(1).Path = file;
      RefreshThumbnails();
    } else {
      // Right after the selected picture, which stays selected.
      InsertPicture(selectedPosition_ + 1, file);
    }
  }
  ShowSelected(selectedPosition_);
}

void diaMain::cmdAddDirectory_Click() {
  cBrowseForFolder browser(dialogs_);
  const std::string output = FileNameFromQString(txtOutput_->text());
  browser.InitialDir = IsBlank(output) || output == folders_.DefaultAlbum() ? OpenStart() : output;
  browser.FileSystemOnly = true;
  std::string folder;
  try {
    folder = browser.BrowseForFolder();
  } catch (const FolderDialogError& error) {
    dialogs_.ShowMessage(error.what(), MessageIcon::Critical);
    return;
  }
  if (folder.empty()) return;

  SetBusy(true);
  const std::string chosen = folder;
  std::vector<std::string> paths;
  const std::vector<SkippedEntry> skipped = FindPictureFiles(folder, paths);
  QElapsedTimer elapsed;
  elapsed.start();
  std::unique_ptr<QProgressDialog> progress;
  const int total = static_cast<int>(paths.size());
  for (int k = 0; k < total; ++k) {
    if (pictures_.IsOnlyPlaceholder()) {
      pictures_.Record(1).Path = paths[k];
      RefreshThumbnails();
    } else if (!InsertPicture(selectedPosition_, paths[k])) {
      break;
    }
    if (!progress && elapsed.elapsed() >= progressDelay_ && k + 1 < total) {
      progress = std::make_unique<QProgressDialog>(QString(), "Cancel", 0, total, this);
      progress->setWindowTitle(ProgramTitle);
      progress->setWindowModality(Qt::WindowModal);
      progress->setMinimumDuration(0);
      progress->setAutoClose(false);
      progress->show();
    }
    if (progress) {
      progress->setLabelText(QString("Adding pictures: %1 of %2").arg(k + 1).arg(total));
      progress->setValue(k + 1);
      QCoreApplication::processEvents();
      // What was added so far stays.
      if (progress->wasCanceled()) break;
    }
  }
  SetBusy(false);
  if (const std::string report = FolderReport(chosen, !paths.empty(), skipped); !report.empty())
    dialogs_.ShowMessage(report, MessageIcon::Warning);
}

void diaMain::cmdChangeFile_Click() {
  fileDialogFlags_ = PathMustExist | HideReadOnly | OverwritePrompt;
  FileDialogRequest request{"Select Image File:", PictureFilterName, PictureFilterPattern, OpenStart(), "", fileDialogFlags_};
  const std::string file = dialogs_.OpenFile(request);
  if (IsBlank(file)) return;
  const std::string tag = SelectedTag();
  if (PictureRecord* record = IsBlank(tag) ? nullptr : pictures_.FindByOrder(std::stoi(tag))) record->Path = file;
  RefreshThumbnails();
  ShowSelected(selectedPosition_);
}

void diaMain::cmdDeleteFile_Click() {
  const std::string tag = SelectedTag();
  if (IsBlank(tag) || !pictures_.Delete(std::stoi(tag))) return;
  if (selectedPosition_ > pictures_.Count()) selectedPosition_ = pictures_.Count();
  RefreshThumbnails();
  ShowSelected(selectedPosition_);
}

void diaMain::cmdPre_Click() {
  const std::string tag = SelectedTag();
  if (tag == "1" || IsBlank(tag)) return;
  const int e = std::stoi(tag);
  pictures_.SwapOrders(e - 1, e);
  if (firstShownPosition_ >= selectedPosition_ && firstShownPosition_ > 0) --firstShownPosition_;
  RefreshThumbnails();
  if (selectedPosition_ > 1) --selectedPosition_;
  ShowSelected(selectedPosition_);
}

void diaMain::cmdNext1_Click() {
  const std::string tag = SelectedTag();
  if (tag == std::to_string(pictures_.Count()) || IsBlank(tag)) return;
  const int e = std::stoi(tag);
  pictures_.SwapOrders(e, e + 1);
  if (firstShownPosition_ + 6 == selectedPosition_) ++firstShownPosition_;
  RefreshThumbnails();
  if (selectedPosition_ < pictures_.Count()) ++selectedPosition_;
  ShowSelected(selectedPosition_);
}

void diaMain::cmdOutput_Click() {
  fileDialogFlags_ = FileMustExist | OverwritePrompt;
  const std::string start = folders_.UserFolder.empty() ? folders_.Output : folders_.UserFolder;
  FileDialogRequest request{"Save Flash File:", "Flash Files (*.swf)", "*.swf", start, "", fileDialogFlags_};
  const std::string file = dialogs_.SaveFile(request);
  if (!IsBlank(file)) txtOutput_->setText(QStringFromFileName(file));
}

ProjectAlbum diaMain::Request() const {
  std::vector<std::string> styleEntries;
  for (int i = 0; i < lstArrow_->count(); ++i) styleEntries.push_back(FileNameFromQString(lstArrow_->item(i)->text()));
  AlbumOptions options;
  options.Autoplay = ckAutoPlay_->isChecked();
  options.SavePath = FileNameFromQString(txtOutput_->text());
  options.CreateSaveFolder = !folders_.UserFolder.empty() && options.SavePath == folders_.DefaultAlbum();
  options.ImageFolder = folders_.Image;
  options.Small = ckSmall_->isChecked();
  options.KeepProportions = ckKeepProportions_->isChecked();
  options.BlankTitle = CurrentDateTime();
  return AlbumOfProject(pictures_, styleEntries, std::move(options));
}

void diaMain::cmdMake_Click() {
  const ProjectAlbum request = Request();
  if (request.Problem.empty())
    maker_.Create(request.Album);
  else
    ShowMessage(request.Problem, MessageIcon::None);
}

void diaMain::cmdHelp_Click() {
  if (!FileExists(folders_.HelpPage)) {
    dialogs_.ShowMessage("The help page " + folders_.HelpPage + " cannot be found.", MessageIcon::Warning);
    return;
  }
  if (!dialogs_.OpenPage(folders_.HelpPage))
    dialogs_.ShowMessage("The help page " + folders_.HelpPage + " could not be opened.", MessageIcon::Warning);
}

void diaMain::ShowMessage(const std::string& text, MessageIcon icon) { dialogs_.ShowMessage(text, icon); }

void diaMain::SetBusy(bool busy) {
  if (busy)
    setCursor(Qt::WaitCursor);
  else
    unsetCursor();
}
