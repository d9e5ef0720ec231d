// The album maker's window driven through its widgets (clicks, typed titles, list
// selections) with its dialogs answered by the test.
#include <QAccessible>
#include <QBuffer>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QAction>
#include <QGroupBox>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QtTest>

#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <sstream>
#include <tuple>

#include "album/window/diaMain.h"
#include "tests/album/AlbumReading.h"
#include "tests/album/window/FakeDialogs.h"
#include "tests/support/FileContents.h"
#include "tests/support/TagNames.h"
#include "tests/support/SwfReader.h"
#include "tests/support/TempDir.h"

namespace {

void WriteJpeg(const std::string& path, QColor colour, QSize size = {40, 30}) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(colour);
  // Written by the path's bytes, which Qt's file names cannot all hold.
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  QVERIFY(image.save(&buffer, "JPG"));
  std::ofstream(path, std::ios::binary).write(jpeg.constData(), jpeg.size());
}

bool Near(QColor actual, QColor expected, int tolerance = 24) {
  return std::abs(actual.red() - expected.red()) <= tolerance && std::abs(actual.green() - expected.green()) <= tolerance &&
         std::abs(actual.blue() - expected.blue()) <= tolerance;
}

std::string Name(const std::string& path) { return std::filesystem::path(path).filename().string(); }

QString Spoken(QWidget* widget, QAccessible::Text text = QAccessible::Name) {
  QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
  return accessible ? accessible->text(text) : QString();
}

// A drop of `paths` (files or folders) at `at`, a point of the film strip; true when accepted.
bool Drop(QWidget* strip, const std::vector<std::string>& paths, QPoint at) {
  QMimeData data;
  QList<QUrl> urls;
  for (const std::string& path : paths) urls.push_back(QUrl::fromLocalFile(QString::fromStdString(path)));
  data.setUrls(urls);
  QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(strip, &enter);
  if (!enter.isAccepted()) return false;
  QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(strip, &drop);
  return drop.isAccepted();
}

// A drag of thumbnail `from` with the left button, released at `to`, a point of the strip.
void Drag(QWidget* from, QPoint to) {
  const QPoint start = from->rect().center();
  const QPoint end = to - from->pos();
  QTest::mousePress(from, Qt::LeftButton, {}, start);
  QMouseEvent move(QEvent::MouseMove, QPointF(end), QPointF(from->mapToGlobal(end)), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(from, &move);
  QTest::mouseRelease(from, Qt::LeftButton, {}, end);
}

// A turn of the wheel over `widget`, spontaneous as the window system's (sendEvent would
// clear that), so that it goes on to the parents that take it.
void Wheel(QWidget* widget, int angle) {
  const QPointF at = QRectF(widget->rect()).center();
  QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, angle), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&wheel);
  qApp->notify(widget, &wheel);
}

// The bodies of an album's font definitions: each title is one glyph of its own font.
std::vector<swftest::Bytes> FontBodies(const std::string& album) {
  const swftest::SwfFile file = swftest::ReadSwf(album);
  std::vector<swftest::Bytes> bodies;
  for (int frame = 0; frame < file.ShowFrameCount(); ++frame)
    for (const swftest::Tag& tag : file.Frame(frame))
      if (swftest::NameOf(tag) == "DefineFont") bodies.push_back(tag.body);
  return bodies;
}

class SilentInterface : public UserInterface {
 public:
  void ShowMessage(const std::string&, MessageIcon) override {}
  void SetBusy(bool) override {}
};

using Names = std::vector<std::string>;
// Each picture's place among the image folder's styles, none for no buttons.
using StyleIndexes = std::vector<std::optional<int>>;
constexpr std::nullopt_t NoStyle = std::nullopt;

// A program folder of the test's own (image/ with the start picture, output/) and a
// folder of pictures, with the window over them.
class Fixture {
 public:
  Fixture() {
    std::filesystem::create_directories(dir_.File("program/image"));
    std::filesystem::create_directories(dir_.File("program/output"));
    std::filesystem::create_directories(dir_.File("pictures"));
    WriteJpeg(Image("pictavo2004.jpg"), Qt::yellow);
  }

  std::string Program() const { return dir_.File("program/"); }
  std::string Image(const std::string& name) const { return dir_.File("program/image/" + name); }
  std::string Picture(const std::string& name, QColor colour = Qt::red) const {
    const std::string path = dir_.File("pictures/" + name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteJpeg(path, colour);
    return path;
  }
  std::string PictureFolder() const { return dir_.File("pictures"); }

  // `userFolder` as an installation in system folders gives it.
  diaMain& Open(const std::string& userFolder = "") {
    window_ = std::make_unique<diaMain>(Dialogs, ProgramFolders{Program(), Program() + "image/", Program() + "output/",
                                                                Program() + "help.html", userFolder, Program() + "player/"});
    window_->show();
    // Active, so that its shortcuts answer.
    window_->activateWindow();
    [[maybe_unused]] const bool active = QTest::qWaitForWindowActive(window_.get());
    return *window_;
  }
  diaMain& Window() { return *window_; }

  template <typename T = QWidget>
  T* Find(const char* name) {
    T* widget = window_->findChild<T*>(name);
    if (!widget) qFatal("no control %s", name);
    return widget;
  }
  void Click(const char* name) { QTest::mouseClick(Find(name), Qt::LeftButton); }
  // Create Album, to its end.
  void MakeAlbum() {
    Click("cmdMake");
    QTRY_VERIFY_WITH_TIMEOUT(!window_->CreatingAlbum(), 60000);
  }
  // Where the album goes, chosen through the save dialog.
  std::string SaveAlbumAs(const std::string& name) {
    const std::string path = dir_.File(name);
    Dialogs.Answers.push_back(path);
    Click("cmdOutput");
    return path;
  }
  void ClickThumbnail(int i) { QTest::mouseClick(Find(qPrintable(QString("ImgBmp(%1)").arg(i))), Qt::LeftButton); }
  void ChooseStyle(int row) {
    QListWidget* list = Find<QListWidget>("lstArrow");
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
  }
  void TypeTitle(const QString& title) {
    QLineEdit* edit = Find<QLineEdit>("txtTitle");
    edit->selectAll();
    QTest::keyClicks(edit, title);
  }
  // Adds pictures one by one through the file dialog.
  void AddFiles(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
      Dialogs.Answers.push_back(path);
      Click("cmdAddFile");
    }
  }
  // Adds pictures in one go through the file dialog.
  void AddAtOnce(const std::vector<std::string>& paths) {
    std::string answer;
    for (const std::string& path : paths) answer += (answer.empty() ? "" : "\n") + path;
    Dialogs.Answers.push_back(answer);
    Click("cmdAddFile");
  }
  // Pictures n1.jpg .. nN.jpg, in that order.
  void AddNumbered(int count) {
    std::vector<std::string> paths;
    for (int i = 1; i <= count; ++i) paths.push_back(Picture("n" + std::to_string(i) + ".jpg"));
    AddAtOnce(paths);
  }
  Thumbnail* ThumbnailAt(int i) { return Find<Thumbnail>(qPrintable(QString("ImgBmp(%1)").arg(i))); }
  // The window active, as shortcuts and mnemonics need it.
  void Activate() {
    window_->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window_.get()));
  }
  // The positions the thumbnails show, "" for none.
  std::vector<std::string> Tags() {
    std::vector<std::string> tags;
    for (int i = 0; i < diaMain::ThumbnailCount; ++i) {
      const std::optional<int> tag = window_->ThumbnailTag(i);
      tags.push_back(tag ? std::to_string(*tag) : "");
    }
    return tags;
  }
  // The file names in album order.
  std::vector<std::string> Album() {
    std::vector<std::string> names;
    for (const ProjectPicture& picture : window_->Pictures()) names.push_back(Name(picture.Path));
    return names;
  }
  std::vector<std::string> Titles() {
    std::vector<std::string> titles;
    for (const ProjectPicture& picture : window_->Pictures()) titles.push_back(picture.Title);
    return titles;
  }
  StyleIndexes Styles() {
    StyleIndexes styles;
    for (const ProjectPicture& picture : window_->Pictures()) styles.push_back(picture.Style);
    return styles;
  }
  const ProjectPicture& Order(int order) { return window_->Pictures().at(static_cast<size_t>(order - 1)); }
  QString TitleBox() { return Find<QLineEdit>("txtTitle")->text(); }
  int StyleRow() { return Find<QListWidget>("lstArrow")->currentRow(); }
  void Trigger(const char* action) {
    QAction* found = window_->findChild<QAction*>(action);
    if (!found) qFatal("no action %s", action);
    found->trigger();
  }
  // Waits for the thumbnails being decoded.
  void Settle() { QVERIFY(QTest::qWaitFor([this] { return !window_->Cache().IsDecoding(); })); }
  QImage Grab(const char* name) {
    Settle();
    return Find(name)->grab().toImage();
  }
  QColor Pixel(const char* name, QPoint at) { return Grab(name).pixelColor(at); }

  FakeDialogs Dialogs;

 private:
  swftest::TempDir dir_;
  std::unique_ptr<diaMain> window_;
};


// Holds a run of Create Album at one step (on the run's thread) until the test opens
// it or the run is cancelled, and keeps the steps the run reported.
class Gate {
 public:
  explicit Gate(AlbumProgress at) : at_(at) {}

  AlbumThread::StepHook Hook() {
    return [this](const AlbumProgress& step, const std::atomic<bool>& cancelled) {
      std::unique_lock lock(mutex_);
      steps_.push_back(step);
      if (step != at_) return;
      reached_ = true;
      // The flag is set without this mutex: looked at now and then.
      while (!open_ && !cancelled) opened_.wait_for(lock, std::chrono::milliseconds(10));
    };
  }
  bool Reached() {
    std::lock_guard lock(mutex_);
    return reached_;
  }
  void Open() {
    std::lock_guard lock(mutex_);
    open_ = true;
    opened_.notify_all();
  }
  std::vector<AlbumProgress> Steps() {
    std::lock_guard lock(mutex_);
    return steps_;
  }

 private:
  const AlbumProgress at_;
  std::mutex mutex_;
  std::condition_variable opened_;
  bool reached_ = false;
  bool open_ = false;
  std::vector<AlbumProgress> steps_;
};

using Steps = std::vector<AlbumProgress>;

QByteArray Describe(const AlbumProgress& step) {
  return QString("{%1 of %2%3}").arg(step.PagesDone).arg(step.Pages).arg(step.Writing ? ", writing" : "").toUtf8();
}

}  // namespace

// Found by QtTest through the type's namespace.
char* toString(const AlbumProgress& step) { return qstrdup(Describe(step).constData()); }

class WindowTest : public QObject {
  Q_OBJECT

  // Vantor registered in a registry of the tests' own, for Create Album.
  swftest::TempDir registry_;

 private slots:
  void initTestCase() {
    setenv("VANTOR_REGISTRY", registry_.File("registry.reg").c_str(), 1);
    const std::string command = std::string(REGSVR_TOOL) + " " + VANTOR_LIBRARY + " > /dev/null";
    QCOMPARE(std::system(command.c_str()), 0);
  }

  void startsWithThePlaceholder() {
    Fixture f;
    diaMain& window = f.Open();
    QCOMPARE(window.windowTitle(), QString("Pictavo2004"));
    QCOMPARE(window.size(), QSize(776, 492));
    QCOMPARE(window.minimumSize(), window.maximumSize());
    QVERIFY(!(window.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(!window.windowIcon().isNull());
    QCOMPARE(f.Tags(), (Names{"1", "", "", "", "", "", ""}));
    QCOMPARE(f.Find<QGroupBox>("Frame1")->title(), QString("1 of 1 options"));
    QVERIFY(f.Find<QCheckBox>("ckAutoPlay")->isChecked());
    QCOMPARE(f.Find<QListWidget>("lstArrow")->currentRow(), 0);
    QCOMPARE(f.Find<QLineEdit>("txtOutput")->text(), QString());
    const QColor windowColour = window.palette().color(QPalette::Window);
    for (const char* name : {"cmdPrevious", "cmdNext"}) {
      QVERIFY(!f.Find(name)->isEnabled());
      QVERIFY2(Near(f.Pixel(name, {5, 10}), windowColour, 2), name);
    }
    // The preview shows the program's own picture.
    QVERIFY(Near(f.Pixel("picObj", {160, 170}), Qt::yellow));
  }

  void placesEveryControlAtItsTwipsDividedBy15() {
    Fixture f;
    f.Open();
    struct Place {
      const char* Name;
      int Left, Top, Width, Height;  // twips, inside the control's container
    };
    const Place places[] = {
        {"picMain", 60, 30, 11505, 2000},        {"cmdPrevious", 0, -30, 180, 2000},
        {"cmdNext", 11280, -30, 180, 2000},      {"ImgBmp(0)", 200, 210, 1500, 1500},
        {"ImgBmp(6)", 9800, 210, 1500, 1500},    {"spBorder", 180, 190, 1540, 1540},
        {"spSide1(0)", 200, 20, 230, 150},       {"spSide1(37)", 11300, 20, 230, 150},
        {"spSide2(0)", 200, 1750, 230, 150},     {"spSide2(37)", 11300, 1750, 230, 150},
        {"picObj", 120, 2100, 4905, 5235},       {"cmdAddFile", 5130, 2100, 1005, 375},
        {"cmdAddDirectory", 6210, 2100, 1005, 375}, {"cmdChangeFile", 7290, 2100, 1005, 375},
        {"cmdDeleteFile", 8370, 2100, 1005, 375}, {"cmdPre", 9450, 2100, 1005, 375},
        {"cmdNext1", 10530, 2100, 1005, 375},    {"Frame1", 5130, 2490, 6435, 3105},
        {"Label3", 390, 270, 525, 255},          {"txtTitle", 1080, 240, 5265, 315},
        {"Label5", 360, 750, 585, 255},          {"lstArrow", 1080, 780, 3645, 2205},
        {"picArrow(0)", 4770, 780, 300, 300},    {"picArrow(3)", 5670, 780, 300, 300},
        {"Frame2", 5130, 5670, 6435, 1185},      {"ckAutoPlay", 1080, 300, 1725, 255},
        {"ckSmall", 2880, 300, 1500, 255},       {"ckKeepProportions", 4440, 300, 1875, 255},
        {"Label1", 30, 660, 1035, 285},          {"txtOutput", 1080, 630, 5235, 315},
        {"cmdOutput", 6030, 660, 255, 255},      {"cmdHelp", 8130, 6930, 1005, 375},
        {"cmdMake", 9270, 6930, 1005, 375},      {"cmdExit", 10410, 6930, 1005, 375},
        {"ckPage", 30, 300, 1035, 255},          {"cmdPreview", 7050, 6930, 1005, 375},
        {"cmdProject", 5130, 6930, 1005, 375},
    };
    auto pixels = [](int twips) { return static_cast<int>(std::lround(twips / 15.0)); };
    for (const Place& p : places) {
      const QRect expected(pixels(p.Left), pixels(p.Top), pixels(p.Width), pixels(p.Height));
      QVERIFY2(f.Find(p.Name)->geometry() == expected, p.Name);
    }
    QVERIFY(!f.Window().findChild<QWidget*>("spSide1(38)"));
    QVERIFY(!f.Window().findChild<QWidget*>("ImgBmp(7)"));
  }

  void showsTextsTooltipsAndColours() {
    Fixture f;
    f.Open();
    const std::pair<const char*, const char*> tips[] = {
        {"cmdAddFile", "Add a image file"},    {"cmdAddDirectory", "Add a directory's image files"},
        {"cmdChangeFile", "Change this image to other"}, {"cmdDeleteFile", "Delete the image from images"},
        {"cmdPre", ""}, {"cmdNext1", ""}, {"cmdHelp", "Help"}, {"cmdMake", "Create Album"}, {"cmdExit", "Exit"},
        {"cmdPreview", "Preview the album in a browser"}};
    for (const auto& [name, tip] : tips) {
      QCOMPARE(f.Find(name)->toolTip(), QString(tip));
      QVERIFY2(!f.Find<QToolButton>(name)->icon().isNull(), name);
    }
    QCOMPARE(f.Find<QLabel>("Label3")->text(), QString("&Title:"));
    QCOMPARE(f.Find<QLabel>("Label5")->text(), QString("&Button:"));
    QCOMPARE(f.Find<QLabel>("Label1")->text(), QString("Save as:"));
    QCOMPARE(f.Find<QGroupBox>("Frame2")->title(), QString("Album's option"));
    QCOMPARE(f.Find<QCheckBox>("ckAutoPlay")->text(), QString("&Autoplay"));
    QCOMPARE(f.Find<QCheckBox>("ckSmall")->text(), QString("S&mall album"));
    QCOMPARE(f.Find<QCheckBox>("ckKeepProportions")->text(), QString("&Keep proportions"));
    QCOMPARE(f.Find<QPushButton>("cmdOutput")->text(), QString("..."));
    QVERIFY(!f.Find("txtOutput")->isEnabled());
    QCOMPARE(f.Pixel("picMain", {117, 60}), f.Window().palette().color(QPalette::WindowText));
    QVERIFY(Near(f.Pixel("spSide1(3)", {7, 5}), QColor(192, 192, 192), 2));
    // The selection border is green around thumbnail 0.
    QVERIFY(Near(f.Pixel("picMain", {12, 60}), QColor(0, 192, 0), 2));
  }

  // The album's options are off until checked, and each box reaches the request on its own.
  void albumOptionsReachTheRequest() {
    Fixture f;
    f.Open();
    QVERIFY(!f.Find<QCheckBox>("ckSmall")->isChecked());
    QVERIFY(!f.Find<QCheckBox>("ckKeepProportions")->isChecked());
    QVERIFY(!f.Window().Request().Album.Options.Small);
    QVERIFY(!f.Window().Request().Album.Options.KeepProportions);
    f.Click("ckSmall");
    QVERIFY(f.Window().Request().Album.Options.Small);
    QVERIFY(!f.Window().Request().Album.Options.KeepProportions);
    f.Click("ckSmall");
    f.Click("ckKeepProportions");
    QVERIFY(!f.Window().Request().Album.Options.Small);
    QVERIFY(f.Window().Request().Album.Options.KeepProportions);
    f.Click("ckAutoPlay");
    QVERIFY(!f.Window().Request().Album.Options.Autoplay);
  }

  void addsFilesAfterTheSelectedPicture() {
    Fixture f;
    f.Open();
    f.AddFiles({f.Picture("one.jpg")});
    QCOMPARE(f.Window().Pictures().size(), size_t(1));
    QCOMPARE(f.Album(), (Names{"one.jpg"}));
    QCOMPARE(f.Tags()[0], std::string("1"));
    f.AddFiles({f.Picture("two.jpg")});
    QCOMPARE(f.Album(), (Names{"one.jpg", "two.jpg"}));
    QCOMPARE(f.Window().SelectedPosition(), 1);
    f.AddFiles({f.Picture("three.jpg")});
    QCOMPARE(f.Album(), (Names{"one.jpg", "three.jpg", "two.jpg"}));
    QCOMPARE(f.Window().SelectedPosition(), 1);
    QCOMPARE(f.Find<QGroupBox>("Frame1")->title(), QString("1 of 3 options"));
    // A cancelled dialog changes nothing.
    f.AddFiles({""});
    QCOMPARE(f.Window().Pictures().size(), size_t(3));

    const FileDialogRequest& request = f.Dialogs.OpenRequests.front();
    QCOMPARE(request.Title, std::string("Select Image File:"));
    QCOMPARE(request.FilterName, std::string("Image Files (*.jpg *.jpeg *.JPG *.JPEG)"));
    QCOMPARE(request.FilterPattern, std::string("*.jpg *.jpeg *.JPG *.JPEG"));
    QCOMPARE(request.StartFolder, f.Program());
    QCOMPARE(request.FileName, std::string());
  }

  void scrollsAStripOfEightPictures() {
    Fixture f;
    f.Open();
    for (int i = 8; i >= 1; --i) f.AddFiles({f.Picture("p" + std::to_string(i) + ".jpg")});
    QCOMPARE(f.Album(), (Names{"p8.jpg", "p1.jpg", "p2.jpg", "p3.jpg", "p4.jpg", "p5.jpg", "p6.jpg", "p7.jpg"}));
    QVERIFY(f.Find("cmdNext")->isEnabled());
    QVERIFY(!f.Find("cmdPrevious")->isEnabled());
    QVERIFY(Near(f.Pixel("cmdNext", {5, 10}), QColor(111, 233, 111), 2));
    f.Click("cmdNext");
    QCOMPARE(f.Window().FirstShownPosition(), 2);
    QCOMPARE(f.Tags(), (Names{"2", "3", "4", "5", "6", "7", "8"}));
    QVERIFY(!f.Find("cmdNext")->isEnabled());
    QVERIFY(Near(f.Pixel("cmdNext", {5, 10}), f.Window().palette().color(QPalette::Window), 2));
    QVERIFY(Near(f.Pixel("cmdPrevious", {5, 10}), QColor(111, 233, 111), 2));
    // The selection was scrolled off the strip and moved onto its first thumbnail.
    QCOMPARE(f.Window().SelectedPosition(), 2);
    QCOMPARE(f.Find<QGroupBox>("Frame1")->title(), QString("2 of 8 options"));
    f.Click("cmdPrevious");
    QCOMPARE(f.Tags(), (Names{"1", "2", "3", "4", "5", "6", "7"}));
  }

  void addsAFolderOfCameraJpegs() {
    Fixture f;
    f.Open();
    f.Picture("a.jpg", Qt::red);
    f.Picture("b.jpg", Qt::green);
    f.Picture("C.JPG", Qt::blue);
    f.Picture("d.jpeg", Qt::magenta);
    f.Picture("e.png", Qt::blue);
    const int decodesBefore = f.Window().Cache().DecodeCount();
    f.Dialogs.Answers.push_back(f.PictureFolder());
    f.Click("cmdAddDirectory");
    QCOMPARE(f.Album(), (Names{"a.jpg", "b.jpg", "C.JPG", "d.jpeg"}));
    QCOMPARE(f.Window().SelectedPosition(), 1);
    // Each picture is decoded once for both its thumbnail and the preview.
    QCOMPARE(f.Window().Cache().DecodeCount() - decodesBefore, 4);
    QVERIFY(Near(f.Pixel("picObj", {160, 170}), Qt::red));
    QVERIFY(Near(f.Pixel("ImgBmp(2)", {50, 50}), Qt::blue));
    QVERIFY(Near(f.Pixel("ImgBmp(3)", {50, 50}), Qt::magenta));

    const FakeDialogs::FolderRequest& request = f.Dialogs.FolderRequests.front();
    QCOMPARE(request.Title, std::string("Choose Folder"));
    QCOMPARE(request.InitialFolder, f.Program());
    QVERIFY(request.FileSystemOnly);
    // A cancelled folder dialog changes nothing; once used, the dialog starts in the
    // folder last chosen, not at the save path.
    f.Dialogs.Answers = {f.Program() + "output/album.swf", ""};
    f.Click("cmdOutput");
    f.Click("cmdAddDirectory");
    QCOMPARE(f.Dialogs.FolderRequests.back().InitialFolder, f.PictureFolder() + "/");
    QCOMPARE(f.Window().Pictures().size(), size_t(4));
  }

  void cancellingAFolderKeepsWhatWasAdded() {
    Fixture f;
    f.Open();
    for (const char* name : {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"}) f.Picture(name);
    f.Window().SetProgressDelay(0);
    QString shownLabel;
    QTimer canceller;
    QObject::connect(&canceller, &QTimer::timeout, [&] {
      if (QProgressDialog* progress = f.Window().findChild<QProgressDialog*>()) {
        shownLabel = progress->labelText();
        progress->cancel();
        canceller.stop();
      }
    });
    canceller.start(0);
    f.Dialogs.Answers.push_back(f.PictureFolder());
    f.Click("cmdAddDirectory");
    QCOMPARE(shownLabel, QString("Adding pictures: 1 of 5"));
    QCOMPARE(f.Album(), (Names{"a.jpg"}));
    QCOMPARE(f.Window().cursor().shape(), Qt::ArrowCursor);
  }

  void movesPicturesAndStopsAtTheEnds() {
    Fixture f;
    f.Open();
    f.AddFiles({f.Picture("1.jpg"), f.Picture("3.jpg"), f.Picture("2.jpg")});
    QCOMPARE(f.Album(), (Names{"1.jpg", "2.jpg", "3.jpg"}));
    f.Click("cmdPre");
    QCOMPARE(f.Album(), (Names{"1.jpg", "2.jpg", "3.jpg"}));
    QCOMPARE(f.Window().SelectedPosition(), 1);
    f.ClickThumbnail(2);
    f.Click("cmdNext1");
    QCOMPARE(f.Album(), (Names{"1.jpg", "2.jpg", "3.jpg"}));
    QCOMPARE(f.Window().SelectedPosition(), 3);
    f.Click("cmdPre");
    QCOMPARE(f.Album(), (Names{"1.jpg", "3.jpg", "2.jpg"}));
    QCOMPARE(f.Window().SelectedPosition(), 2);
    f.Click("cmdNext1");
    QCOMPARE(f.Album(), (Names{"1.jpg", "2.jpg", "3.jpg"}));
    QCOMPARE(f.Window().SelectedPosition(), 3);
    QCOMPARE(f.Tags()[2], std::string("3"));
  }

  void movingEarlierFromAScrolledStripScrollsBack() {
    Fixture f;
    f.Open();
    for (int i = 8; i >= 1; --i) f.AddFiles({f.Picture("p" + std::to_string(i) + ".jpg")});
    f.Click("cmdNext");
    f.ClickThumbnail(0);
    QCOMPARE(f.Window().SelectedPosition(), 2);
    f.Click("cmdPre");
    QCOMPARE(f.Window().FirstShownPosition(), 1);
    QCOMPARE(f.Window().SelectedPosition(), 1);
    QCOMPARE(f.Album()[0], std::string("p1.jpg"));
    QCOMPARE(f.Tags()[0], std::string("1"));
  }

  void movingLaterFromTheLastThumbnailScrollsOn() {
    Fixture f;
    f.Open();
    for (int i = 8; i >= 1; --i) f.AddFiles({f.Picture("p" + std::to_string(i) + ".jpg")});
    f.ClickThumbnail(6);
    f.Click("cmdNext1");
    QCOMPARE(f.Window().FirstShownPosition(), 2);
    QCOMPARE(f.Window().SelectedPosition(), 8);
    QCOMPARE(f.Album()[7], std::string("p6.jpg"));
  }

  void deletingTheOnlyPictureKeepsItsOptions() {
    Fixture f;
    WriteJpeg(f.Image("arrow1.jpg"), Qt::white);
    f.Open();
    f.AddFiles({f.Picture("only.jpg")});
    f.TypeTitle("Harbour");
    f.ChooseStyle(1);
    f.ClickThumbnail(0);
    f.Click("cmdDeleteFile");
    QCOMPARE(f.Album(), (Names{""}));
    QCOMPARE(f.Order(1).Title, std::string("Harbour"));
    QCOMPARE(f.Order(1).Style, std::optional<int>(0));
    QCOMPARE(f.Tags()[0], std::string("1"));
  }

  void deletingMovesTheSelectionBackWithinTheAlbum() {
    Fixture f;
    f.Open();
    f.AddFiles({f.Picture("1.jpg"), f.Picture("3.jpg"), f.Picture("2.jpg")});
    f.ClickThumbnail(2);
    f.Click("cmdDeleteFile");
    QCOMPARE(f.Album(), (Names{"1.jpg", "2.jpg"}));
    QCOMPARE(f.Window().SelectedPosition(), 2);
    QCOMPARE(f.Find<QGroupBox>("Frame1")->title(), QString("2 of 2 options"));
  }

  // What the boxes show is the selected picture's from the moment it is typed or chosen,
  // through every action, and the album is made of it.
  void keepsWhatIsTypedThroughEveryAction() {
    Fixture f;
    for (int arrow = 0; arrow < 4; ++arrow) WriteJpeg(f.Image("arrow" + std::to_string(arrow) + ".jpg"), Qt::white);
    f.Open();
    f.AddFiles({f.Picture("a.jpg")});
    f.TypeTitle("Alpha");
    QCOMPARE(f.Titles(), (Names{"Alpha"}));
    f.AddFiles({f.Picture("b.jpg")});
    QCOMPARE(f.Titles(), (Names{"Alpha", ""}));
    QCOMPARE(f.TitleBox(), QString("Alpha"));
    f.ClickThumbnail(1);
    QCOMPARE(f.TitleBox(), QString());
    f.TypeTitle("Beta");
    f.ChooseStyle(1);
    for (int i = 1; i <= 6; ++i) f.Picture("more/m" + std::to_string(i) + ".jpg");
    f.Dialogs.Answers.push_back(f.PictureFolder() + "/more");
    f.Click("cmdAddDirectory");
    QCOMPARE(f.Album(), (Names{"a.jpg", "b.jpg", "m1.jpg", "m2.jpg", "m3.jpg", "m4.jpg", "m5.jpg", "m6.jpg"}));
    QCOMPARE(f.Titles(), (Names{"Alpha", "Beta", "", "", "", "", "", ""}));
    QCOMPARE(f.Styles(), (StyleIndexes{NoStyle, 0, NoStyle, NoStyle, NoStyle, NoStyle, NoStyle, NoStyle}));
    QCOMPARE(f.Window().SelectedPosition(), 2);

    // Scrolling moves the selection off the strip and onto its first thumbnail.
    f.ClickThumbnail(0);
    f.TypeTitle("Apple");
    f.Click("cmdNext");
    QCOMPARE(f.Window().SelectedPosition(), 2);
    QCOMPARE(f.TitleBox(), QString("Beta"));
    QCOMPARE(f.StyleRow(), 1);
    f.TypeTitle("Bravo");
    f.Click("cmdNext1");
    QCOMPARE(f.Titles(), (Names{"Apple", "", "Bravo", "", "", "", "", ""}));
    QCOMPARE(f.Styles(), (StyleIndexes{NoStyle, NoStyle, 0, NoStyle, NoStyle, NoStyle, NoStyle, NoStyle}));
    // m2, now the fourth, typed and deleted: the others keep theirs.
    f.ClickThumbnail(2);
    f.TypeTitle("Gone");
    f.Click("cmdDeleteFile");
    QCOMPARE(f.Album(), (Names{"a.jpg", "m1.jpg", "b.jpg", "m3.jpg", "m4.jpg", "m5.jpg", "m6.jpg"}));
    QCOMPARE(f.Titles(), (Names{"Apple", "", "Bravo", "", "", "", ""}));
    QCOMPARE(f.TitleBox(), QString());

    // Typed just before Create Album, the title is in the album.
    f.ClickThumbnail(5);
    f.TypeTitle("Zulu");
    const std::string album = f.Program() + "output/album.swf";
    f.Dialogs.Answers.push_back(album);
    f.Click("cmdOutput");
    f.MakeAlbum();
    QVERIFY(f.Dialogs.Messages.back().first.starts_with("The album was written to " + album + "."));
    const Names titles{"Apple", "", "Bravo", "", "", "", "Zulu"};
    QCOMPARE(f.Titles(), titles);

    // The same titles and styles given to the engine directly make the same titles and buttons.
    const std::string reference = f.Program() + "output/reference.swf";
    AlbumModel expected;
    expected.Options.SavePath = reference;
    expected.Options.ImageFolder = f.Program() + "image/";
    for (size_t k = 0; k < titles.size(); ++k) {
      const std::optional<std::string> style = k == 2 ? std::optional<std::string>("arrow") : std::nullopt;
      expected.Pages.push_back({f.Order(static_cast<int>(k + 1)).Path, titles[k], style});
    }
    SilentInterface ui;
    AlbumMaker maker(ui);
    QVERIFY(maker.Create(expected));
    const std::vector<swftest::Bytes> made = FontBodies(album), wanted = FontBodies(reference);
    QCOMPARE(made.size(), titles.size());
    QCOMPARE(wanted.size(), titles.size());
    // A blank title shows the date and time, which may have moved on.
    for (size_t k = 0; k < titles.size(); ++k)
      if (!titles[k].empty()) QVERIFY2(made[k] == wanted[k], titles[k].c_str());
    const swftest::Album read = swftest::ReadAlbum(album, {});
    for (size_t frame = 0; frame < read.frames.size(); ++frame)
      QCOMPARE(read.frames[frame].buttons.size(), size_t(frame == 3 ? 4 : 0));

    // Made into an album, the project closes without a question.
    f.Click("cmdExit");
    QVERIFY(f.Dialogs.Questions.empty());
    QVERIFY(!f.Window().isVisible());
  }

  // Each picture shows its own style, none (the blank entry) included, whatever the list showed.
  void showsEachPicturesOwnStyle() {
    Fixture f;
    WriteJpeg(f.Image("arrow1.jpg"), Qt::white);
    WriteJpeg(f.Image("round1.jpg"), Qt::white);
    f.Open();
    f.AddFiles({f.Picture("1.jpg"), f.Picture("2.jpg")});
    f.ChooseStyle(2);
    QCOMPARE(f.Styles(), (StyleIndexes{1, NoStyle}));
    f.ClickThumbnail(1);
    QCOMPARE(f.StyleRow(), 0);
    QCOMPARE(f.Styles(), (StyleIndexes{1, NoStyle}));
    f.ClickThumbnail(0);
    QCOMPARE(f.StyleRow(), 2);
    f.ChooseStyle(0);
    f.ClickThumbnail(1);
    f.ChooseStyle(1);
    f.ClickThumbnail(0);
    QCOMPARE(f.StyleRow(), 0);
    QCOMPARE(f.Styles(), (StyleIndexes{NoStyle, 0}));
    // Empty thumbnails do nothing.
    f.ClickThumbnail(5);
    QCOMPARE(f.Window().SelectedPosition(), 1);
  }

  // Scrolling back leaves a selection just right of the strip: it moves onto the strip.
  void scrollingBackBringsTheSelectionOntoTheStrip() {
    Fixture f;
    f.Open();
    for (int i = 8; i >= 1; --i) f.AddFiles({f.Picture("p" + std::to_string(i) + ".jpg")});
    f.Click("cmdNext");
    f.ClickThumbnail(diaMain::LastThumbnail);
    QCOMPARE(f.Window().SelectedPosition(), 8);
    f.Click("cmdPrevious");
    QCOMPARE(f.Window().FirstShownPosition(), 1);
    QCOMPARE(f.Window().SelectedPosition(), 1);
    QCOMPARE(f.Find<QGroupBox>("Frame1")->title(), QString("1 of 8 options"));
  }

  // A folder's pictures keep the order people read their names in, after the selected one.
  void addsAFolderInItsOrderAfterTheSelectedPicture() {
    Fixture f;
    f.Open();
    f.AddFiles({f.Picture("first.jpg"), f.Picture("last.jpg")});
    for (const char* name : {"IMG_10.jpg", "IMG_2.jpg", "img_9.JPG", "IMG_1.jpg", "IMG_11.jpg"})
      f.Picture(std::string("camera/") + name);
    f.Dialogs.Answers.push_back(f.PictureFolder() + "/camera");
    f.Click("cmdAddDirectory");
    QCOMPARE(f.Album(),
             (Names{"first.jpg", "IMG_1.jpg", "IMG_2.jpg", "img_9.JPG", "IMG_10.jpg", "IMG_11.jpg", "last.jpg"}));
    QCOMPARE(f.Window().SelectedPosition(), 1);
  }

  // A picture no album can hold is marked as it is added and named at Create Album,
  // with every other such picture, before anything is written.
  void marksPicturesNoAlbumCanHold() {
    Fixture f;
    f.Open();
    const std::string png = f.PictureFolder() + "/drawing.jpg";
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::green);
    QVERIFY(image.save(QString::fromStdString(png), "PNG"));
    const std::string gone = f.Picture("gone.jpg");
    // A JPEG cut right after its frame header.
    const std::string cut = f.Picture("cut.jpg");
    std::filesystem::resize_file(cut, swftest::FileContents(cut).find("\xFF\xC4"));
    f.AddFiles({f.Picture("fine.jpg"), gone, cut, png});
    std::filesystem::remove(gone);
    QCOMPARE(f.Album(), (Names{"fine.jpg", "drawing.jpg", "cut.jpg", "gone.jpg"}));
    QVERIFY(f.Find("ImgBmp(0)")->toolTip().isEmpty());
    QCOMPARE(f.Find("ImgBmp(1)")->toolTip(),
             QString("This picture cannot be put in the album: it is a PNG picture, not a JPEG."));
    QCOMPARE(f.Find("ImgBmp(1)")->accessibleDescription(), f.Find("ImgBmp(1)")->toolTip());
    // The mark is a red disc in the corner, the picture beside it.
    QVERIFY(Near(f.Pixel("ImgBmp(1)", {78, 14}), QColor(210, 0, 0), 40));
    QVERIFY(Near(f.Pixel("ImgBmp(1)", {50, 50}), Qt::green));
    QVERIFY(Near(f.Pixel("ImgBmp(0)", {78, 14}), Qt::red));
    QCOMPARE(f.Find("ImgBmp(2)")->toolTip(),
             QString("This picture cannot be put in the album: it is cut: it ends before its image data."));
    // Removed after it was added, gone.jpg is found at Create Album, and marked then.
    QVERIFY(f.Find("ImgBmp(3)")->toolTip().isEmpty());
    const std::string album = f.Program() + "output/album.swf";
    f.Dialogs.Answers.push_back(album);
    f.Click("cmdOutput");
    f.Click("cmdMake");
    QCOMPARE(f.Dialogs.Messages.size(), size_t(1));
    QCOMPARE(f.Dialogs.Messages[0].first, "These pictures cannot be put in the album:\n'" + png +
                                              "': it is a PNG picture, not a JPEG\n'" + cut +
                                              "': it is cut: it ends before its image data\n'" + gone +
                                              "': it cannot be found");
    QVERIFY(!std::filesystem::exists(album));
    QCOMPARE(f.Find("ImgBmp(3)")->toolTip(), QString("This picture cannot be put in the album: it cannot be found."));
  }

  void asksBeforeDiscardingAProject() {
    Fixture f;
    f.Open();
    // Nothing to lose: no question.
    f.Window().close();
    QVERIFY(f.Dialogs.Questions.empty());
    QVERIFY(!f.Window().isVisible());

    f.Open();
    f.AddFiles({f.Picture("a.jpg")});
    f.Dialogs.Confirmations = {false};
    f.Click("cmdExit");
    QCOMPARE(f.Dialogs.Questions, (Names{"Discard this album project?"}));
    QVERIFY(f.Window().isVisible());
    f.Dialogs.Confirmations = {true};
    f.Window().close();
    QCOMPARE(f.Dialogs.Questions.size(), size_t(2));
    QVERIFY(!f.Window().isVisible());

    // Just saved, it closes without a question; changed again, it asks.
    f.Open();
    f.AddFiles({f.Picture("a.jpg")});
    f.Dialogs.Answers.push_back(f.PictureFolder() + "/saved.pictavo");
    f.Trigger("actSaveProject");
    f.Dialogs.Questions.clear();
    f.Window().close();
    QVERIFY(f.Dialogs.Questions.empty());
    f.Open();
    f.AddFiles({f.Picture("a.jpg")});
    f.Dialogs.Answers.push_back(f.PictureFolder() + "/saved.pictavo");
    f.Trigger("actSaveProject");
    f.TypeTitle("Changed");
    f.Window().close();
    QCOMPARE(f.Dialogs.Questions.size(), size_t(1));
    QVERIFY(f.Window().isVisible());
  }

  void savesAndReopensAProject() {
    Fixture f;
    WriteJpeg(f.Image("arrow1.jpg"), Qt::white);
    f.Open();
    const std::string moved = f.Picture("c.jpg");
    f.AddFiles({f.Picture("a.jpg"), moved, f.Picture("caf\xE9.jpg")});
    f.TypeTitle("Harbour ");
    // As an input method gives it.
    f.Find<QLineEdit>("txtTitle")->insert(QString::fromUtf8("\xC3\xA9t\xC3\xA9"));
    f.ClickThumbnail(1);
    f.ChooseStyle(1);
    f.Click("ckAutoPlay");
    f.Click("ckKeepProportions");
    const std::string album = f.Program() + "output/holiday.swf";
    f.Dialogs.Answers = {album, f.PictureFolder() + "/holiday"};
    f.Click("cmdOutput");
    QTest::keyClick(&f.Window(), Qt::Key_S, Qt::ControlModifier);
    const std::string project = f.PictureFolder() + "/holiday.pictavo";
    QCOMPARE(f.Dialogs.SaveRequests.back().Title, std::string("Save Project:"));
    QVERIFY(f.Dialogs.SaveRequests.back().ConfirmOverwrite);
    const AlbumProject saved = f.Window().Project();

    // A small file a person can read.
    QFile file(QString::fromStdString(project));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    file.close();
    const QJsonArray pictures = root["pictures"].toArray();
    QCOMPARE(pictures.size(), 3);
    QCOMPARE(pictures[0].toObject()["title"].toString(), QString::fromUtf8("Harbour \xC3\xA9t\xC3\xA9"));
    QCOMPARE(pictures[1].toObject()["style"].toString(), QString("arrow"));
    QCOMPARE(pictures[2].toObject()["path"].toString(), QString::fromStdString(moved));
    QCOMPARE(root["autoplay"].toBool(), false);
    // Saved again, to the same file, without a dialog.
    QTest::keyClick(&f.Window(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(f.Dialogs.SaveRequests.size(), size_t(2));

    std::filesystem::rename(moved, f.PictureFolder() + "/elsewhere.jpg");
    f.Open();
    QVERIFY(f.Window().OpenProject(project));
    QCOMPARE(f.Window().Project(), saved);
    QCOMPARE(f.Album(), (Names{"a.jpg", "caf\xE9.jpg", "c.jpg"}));
    QCOMPARE(f.TitleBox(), QString::fromUtf8("Harbour \xC3\xA9t\xC3\xA9"));
    QVERIFY(!f.Find<QCheckBox>("ckAutoPlay")->isChecked());
    QVERIFY(f.Find<QCheckBox>("ckKeepProportions")->isChecked());
    QCOMPARE(f.Find<QLineEdit>("txtOutput")->text(), QString::fromStdString(album));
    // The picture that moved is kept, marked, and named.
    QCOMPARE(f.Find("ImgBmp(2)")->toolTip(), QString("This picture cannot be put in the album: it cannot be found."));
    QCOMPARE(f.Dialogs.Messages.back().first, "These pictures are marked on the strip:\n'" + moved + "': it cannot be found");

    // A file that is no project says why and changes nothing.
    const std::pair<const char*, std::string> bad[] = {
        {"{\"pictavoProject\": 1, \"pictures\": [", "it is not a project file (unterminated array at byte 35)."},
        {"[1, 2]", "it is not a project file."},
        {"{\"pictavoProject\": 2, \"pictures\": []}", "it is a project file of another version (2)."},
        {"{\"pictavoProject\": 1}", "it lists no pictures."},
        {"{\"pictavoProject\": 1, \"pictures\": [{\"title\": \"x\"}]}", "picture 1 has no path."},
        {nullptr, "it does not exist."},
    };
    for (const auto& [text, reason] : bad) {
      const std::string path = f.PictureFolder() + "/bad.pictavo";
      std::filesystem::remove(path);
      if (text) std::ofstream(path) << text;
      f.Dialogs.Answers.push_back(path);
      f.Trigger("actOpenProject");
      QCOMPARE(f.Dialogs.Messages.back().second, MessageIcon::Critical);
      QCOMPARE(QString::fromStdString(f.Dialogs.Messages.back().first),
               QString::fromStdString("Cannot open the project '" + path + "': " + reason));
      QCOMPARE(f.Window().Project(), saved);
    }
    // A project that cannot be written leaves the file it had.
    const std::string before = swftest::FileContents(project);
    QVERIFY(std::filesystem::create_directory(f.PictureFolder() + "/taken.pictavo"));
    f.Open();
    f.AddFiles({f.Picture("a.jpg")});
    f.Dialogs.Answers.push_back(f.PictureFolder() + "/taken.pictavo");
    f.Trigger("actSaveProject");
    QCOMPARE(f.Dialogs.Messages.back().second, MessageIcon::Critical);
    QVERIFY(f.Dialogs.Messages.back().first.starts_with("Cannot save the project as '" + f.PictureFolder() + "/taken.pictavo'"));
    QCOMPARE(swftest::FileContents(project), before);
  }

  // A project keeps its styles by name: over another image folder each picture finds its
  // style wherever the list now shows it, and one that is gone leaves it none, with a word.
  void opensStylesByTheirNames() {
    Fixture f;
    for (const char* style : {"arrow1.jpg", "round1.jpg"}) WriteJpeg(f.Image(style), Qt::white);
    const std::string a = f.Picture("a.jpg"), b = f.Picture("b.jpg"), c = f.Picture("c.jpg");
    const std::string project = f.PictureFolder() + "/styles.pictavo";
    std::ofstream(project) << "{\"pictavoProject\": 1, \"pictures\": [{\"path\": \"" + a +
                                  "\", \"style\": \"round\"}, {\"path\": \"" + b +
                                  "\", \"style\": \"gone\"}, {\"path\": \"" + c + "\", \"style\": \"\"}]}";
    f.Open();
    QVERIFY(f.Window().OpenProject(project));
    QCOMPARE(f.Styles(), (StyleIndexes{1, NoStyle, NoStyle}));
    QCOMPARE(f.StyleRow(), 2);
    QCOMPARE(f.Dialogs.Messages.back().first,
             "The button style 'gone' of the picture '" + b + "' is not in the list of styles: that picture has none.");
    // What Create Album is asked for names each style.
    const ProjectAlbum request = f.Window().Request();
    QCOMPARE(request.Problem, std::string());
    std::vector<std::optional<std::string>> named;
    for (const AlbumPage& page : request.Album.Pages) named.push_back(page.Style);
    QCOMPARE(named, (std::vector<std::optional<std::string>>{"round", std::nullopt, std::nullopt}));
  }

  // Each action undone gives back the project as it was, and redone the project it made.
  void undoesEachAction() {
    struct Case {
      const char* Name;
      std::function<void(Fixture&)> Act;
    };
    const Case cases[] = {
        {"add file", [](Fixture& f) { f.AddFiles({f.Picture("d.jpg")}); }},
        {"add folder",
         [](Fixture& f) {
           f.Picture("more/m1.jpg");
           f.Picture("more/m2.jpg");
           f.Dialogs.Answers.push_back(f.PictureFolder() + "/more");
           f.Click("cmdAddDirectory");
         }},
        {"delete", [](Fixture& f) { f.Click("cmdDeleteFile"); }},
        {"move earlier", [](Fixture& f) { f.Click("cmdPre"); }},
        {"move later", [](Fixture& f) { f.Click("cmdNext1"); }},
        {"title", [](Fixture& f) { f.TypeTitle("Typed"); }},
        {"style", [](Fixture& f) { f.ChooseStyle(1); }},
        {"change file",
         [](Fixture& f) {
           f.Dialogs.Answers.push_back(f.Picture("new.jpg"));
           f.Click("cmdChangeFile");
         }},
    };
    for (const Case& c : cases) {
      Fixture f;
      WriteJpeg(f.Image("arrow1.jpg"), Qt::white);
      f.Open();
      f.AddFiles({f.Picture("a.jpg"), f.Picture("c.jpg"), f.Picture("b.jpg")});
      f.ClickThumbnail(1);
      const auto state = [&f] { return std::tuple(f.Album(), f.Titles(), f.Styles(), f.Window().SelectedPosition()); };
      const auto before = state();
      c.Act(f);
      const auto after = state();
      QVERIFY2(after != before, c.Name);
      QTest::keyClick(&f.Window(), Qt::Key_Z, Qt::ControlModifier);
      QVERIFY2(state() == before, c.Name);
      QVERIFY2(f.TitleBox() == QString::fromStdString(std::get<1>(before)[1]), c.Name);
      QTest::keyClick(&f.Window(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
      QVERIFY2(state() == after, c.Name);
    }
  }

  void listsStylesByTheirOneFile() {
    Fixture f;
    QImage gif(20, 20, QImage::Format_RGB32);
    gif.fill(Qt::white);
    QVERIFY(gif.save(QString::fromStdString(f.Image("star1.gif")), "PNG"));
    for (const char* arrow : {"star0.jpg", "star1.jpg", "star3.jpg"}) WriteJpeg(f.Image(arrow), Qt::blue, {20, 20});
    f.Open();
    QListWidget* list = f.Find<QListWidget>("lstArrow");
    QCOMPARE(list->count(), 3);
    QCOMPARE(list->item(0)->text(), QString());
    QCOMPARE(list->item(1)->text(), QString("star"));
    QCOMPARE(list->item(2)->text(), QString("star"));
    f.ChooseStyle(1);
    // star2.jpg is missing: its preview stays empty, the others show at their own size.
    for (const char* name : {"picArrow(0)", "picArrow(1)", "picArrow(3)"}) {
      QCOMPARE(f.Find<QLabel>(name)->pixmap().size(), QSize(20, 20));
      QVERIFY(Near(f.Pixel(name, {10, 10}), Qt::blue));
    }
    QVERIFY(f.Find<QLabel>("picArrow(2)")->pixmap().isNull());
    f.ChooseStyle(0);
    QVERIFY(f.Find<QLabel>("picArrow(0)")->pixmap().isNull());
  }

  void marksPicturesThatCannotBeShown() {
    Fixture f;
    f.Open();
    const std::string text = f.Picture("text.jpg");
    std::ofstream(text) << "not a picture";
    const std::string gone = f.Picture("gone.jpg");
    f.AddFiles({f.Picture("fine.jpg", Qt::green), text});
    std::filesystem::remove(gone);
    f.ClickThumbnail(1);
    f.AddFiles({gone});
    QCOMPARE(f.Album(), (Names{"fine.jpg", "text.jpg", "gone.jpg"}));
    for (int i : {1, 2}) {
      const QImage thumbnail = f.Grab(qPrintable(QString("ImgBmp(%1)").arg(i)));
      QVERIFY(Near(thumbnail.pixelColor(50, 50), QColor(200, 0, 0), 40));
      QVERIFY(Near(thumbnail.pixelColor(5, 50), QColor(224, 224, 224), 4));
    }
    QVERIFY(Near(f.Pixel("picObj", {163, 174}), QColor(200, 0, 0), 40));
    f.ClickThumbnail(2);
    f.Click("cmdPre");
    QCOMPARE(f.Album(), (Names{"fine.jpg", "gone.jpg", "text.jpg"}));
  }

  // Latin-1 names: Qt alone would read their bytes as U+FFFD and name other files.
  void keepsNamesThatAreNoUtf8() {
    Fixture f;
    for (int arrow = 0; arrow < 4; ++arrow)
      WriteJpeg(f.Image("fl\xE8" "che" + std::to_string(arrow) + ".jpg"), Qt::blue, {20, 20});
    f.Open();
    f.AddFiles({f.Picture("caf\xE9.jpg", Qt::green)});
    QVERIFY(Near(f.Grab("ImgBmp(0)").pixelColor(50, 50), Qt::green));
    QListWidget* list = f.Find<QListWidget>("lstArrow");
    QCOMPARE(list->item(1)->text(), QString::fromUtf16(u"fl\xDCE8" "che"));
    f.ChooseStyle(1);
    QVERIFY(Near(f.Pixel("picArrow(0)", {10, 10}), Qt::blue));

    const std::string album = f.Program() + "output/alb\xFF.swf";
    f.Dialogs.Answers = {album};
    f.Click("cmdOutput");
    QVERIFY(f.Find<QLineEdit>("txtOutput")->text().endsWith(QString::fromUtf16(u"alb\xDCFF.swf")));
    f.Click("cmdAddDirectory");
    QCOMPARE(f.Dialogs.FolderRequests.back().InitialFolder, album);
  }

  void showsCameraPicturesUpright() {
    Fixture f;
    // Left half red, right half blue, with an EXIF orientation of 6 (turn clockwise
    // to show): upright, red is on top.
    QImage image(80, 40, QImage::Format_RGB32);
    image.fill(Qt::blue);
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) image.setPixelColor(x, y, Qt::red);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(image.save(&buffer, "JPG", 95));
    const char exif[] = "\xFF\xE1\x00\x22"
                        "Exif\x00\x00"
                        "II\x2A\x00\x08\x00\x00\x00"
                        "\x01\x00"
                        "\x12\x01\x03\x00\x01\x00\x00\x00\x06\x00\x00\x00"
                        "\x00\x00\x00\x00";
    jpeg.insert(2, QByteArray(exif, sizeof exif - 1));
    const std::string path = f.Picture("camera.jpg");
    QFile file(QString::fromStdString(path));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(jpeg);
    file.close();
    f.Open();
    f.AddFiles({path});
    const QImage thumbnail = f.Grab("ImgBmp(0)");
    QVERIFY(Near(thumbnail.pixelColor(80, 15), Qt::red, 40));
    QVERIFY(Near(thumbnail.pixelColor(20, 85), Qt::blue, 40));
    QVERIFY(Near(f.Pixel("picObj", {260, 40}), Qt::red, 40));
  }

  void changesTheSelectedPicturesFile() {
    Fixture f;
    f.Open();
    f.AddFiles({f.Picture("old.jpg", Qt::red)});
    f.TypeTitle("Kept");
    f.ClickThumbnail(0);
    const std::string replacement = f.Picture("new.jpg", Qt::green);
    f.Dialogs.Answers.push_back(replacement);
    f.Click("cmdChangeFile");
    QCOMPARE(f.Order(1).Path, replacement);
    QCOMPARE(f.Order(1).Title, std::string("Kept"));
    QVERIFY(Near(f.Pixel("ImgBmp(0)", {50, 50}), Qt::green));
    // A file rewritten in place is read again, once.
    const int decodes = f.Window().Cache().DecodeCount();
    WriteJpeg(replacement, Qt::blue);
    std::filesystem::last_write_time(replacement, std::filesystem::last_write_time(replacement) + std::chrono::seconds(5));
    f.ClickThumbnail(0);
    f.ClickThumbnail(0);
    QCOMPARE(f.Window().Cache().DecodeCount(), decodes + 1);
    QVERIFY(Near(f.Pixel("picObj", {160, 170}), Qt::blue));
    // A cancelled dialog changes nothing.
    f.Click("cmdChangeFile");
    QCOMPARE(f.Order(1).Path, replacement);
  }

  void asksBeforeSavingTheAlbumOverAFile() {
    Fixture f;
    f.Open();
    f.Dialogs.Answers = {f.Program() + "output/album"};
    f.Click("cmdOutput");
    QCOMPARE(f.Find<QLineEdit>("txtOutput")->text(), QString::fromStdString(f.Program() + "output/album"));
    const FileDialogRequest& save = f.Dialogs.SaveRequests.back();
    QCOMPARE(save.Title, std::string("Save Flash File:"));
    QCOMPARE(save.FilterName, std::string("Flash Files (*.swf)"));
    QCOMPARE(save.FilterPattern, std::string("*.swf"));
    QCOMPARE(save.StartFolder, f.Program() + "output/");
    QVERIFY(save.ConfirmOverwrite);
    // A cancelled save dialog keeps the path.
    f.Click("cmdOutput");
    QCOMPARE(f.Find<QLineEdit>("txtOutput")->text(), QString::fromStdString(f.Program() + "output/album"));
  }

  void reportsWhatCannotBeDoneAndChangesNothing() {
    Fixture f;
    f.Open();
    f.MakeAlbum();
    QCOMPARE(f.Dialogs.Messages.back().first, std::string("Please add image!"));

    // The folder dialog cannot start in a folder whose full path is too long.
    f.Dialogs.Answers = {"/" + std::string(5000, 'x')};
    f.Click("cmdOutput");
    f.Click("cmdAddDirectory");
    QCOMPARE(f.Dialogs.Messages.back().first, std::string("File name too long"));
    QCOMPARE(f.Dialogs.Messages.back().second, MessageIcon::Critical);
    QVERIFY(f.Dialogs.FolderRequests.empty());
    QCOMPARE(f.Album(), (Names{""}));

    f.Click("cmdHelp");
    QCOMPARE(f.Dialogs.Messages.back().first, "The help page " + f.Program() + "help.html cannot be found.");
    QVERIFY(f.Dialogs.PagesOpened.empty());
    std::ofstream(f.Program() + "help.html") << "<html></html>";
    f.Click("cmdHelp");
    QCOMPARE(f.Dialogs.PagesOpened, (Names{f.Program() + "help.html"}));
  }

  void namesWhatAFolderLeavesOut() {
    Fixture f;
    f.Open();
    f.Picture("a.jpg");
    const std::string p = f.PictureFolder() + "/";
    QCOMPARE(mkfifo((p + "fifo.jpg").c_str(), 0644), 0);
    std::filesystem::create_symlink("loop.jpg", p + "loop.jpg");
    f.Dialogs.Answers.push_back(f.PictureFolder());
    f.Click("cmdAddDirectory");
    QCOMPARE(f.Album(), (Names{"a.jpg"}));
    QCOMPARE(f.Dialogs.Messages.size(), size_t(1));
    QCOMPARE(f.Dialogs.Messages[0].first, "Left out of the album:\n'" + p + "fifo.jpg': it is not a regular file\n'" + p +
                                              "loop.jpg': cannot follow the link: Too many levels of symbolic links");
    QCOMPARE(f.Dialogs.Messages[0].second, MessageIcon::Warning);

    // A folder without a picture says so and changes nothing.
    std::filesystem::create_directories(p + "empty");
    f.Dialogs.Answers.push_back(p + "empty");
    f.Click("cmdAddDirectory");
    QCOMPARE(f.Dialogs.Messages.back().first, "The folder " + p + "empty holds no picture (*.jpg, *.jpeg).");
    QCOMPARE(f.Album(), (Names{"a.jpg"}));
  }

  // A pipe named like a picture is never opened: it shows the mark of a picture that
  // cannot be read, and the window goes on.
  void neverOpensAPipeNamedLikeAPicture() {
    Fixture f;
    f.Open();
    const std::string fifo = f.PictureFolder() + "/fifo.jpg";
    QCOMPARE(mkfifo(fifo.c_str(), 0644), 0);
    f.AddFiles({fifo});
    QCOMPARE(f.Album(), (Names{"fifo.jpg"}));
    QVERIFY(Near(f.Pixel("ImgBmp(0)", {50, 50}), QColor(200, 0, 0), 40));
    QVERIFY(Near(f.Pixel("picObj", {163, 174}), QColor(200, 0, 0), 40));
  }

  void refusesToSaveOverAPicture() {
    Fixture f;
    f.Open();
    const std::string picture = f.Picture("a.jpg");
    QFile file(QString::fromStdString(picture));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    f.AddFiles({picture});
    f.Dialogs.Answers.push_back(picture);
    f.Click("cmdOutput");
    f.MakeAlbum();
    QCOMPARE(f.Dialogs.Messages.back().first,
             "Cannot save the album as '" + picture + "': it is the picture '" + picture + "' of the album.");
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
  }

  // The album is made on a thread of its own: the window keeps handling its events and
  // shows the run's progress and the busy cursor, while the modal progress dialog keeps
  // the project as it is and a second run from starting.
  void createsTheAlbumWhileTheWindowGoesOn() {
    Gate gate({1, 3});
    Fixture f;
    diaMain& window = f.Open();
    window.SetAlbumStepHook(gate.Hook());
    f.AddFiles({f.Picture("a.jpg"), f.Picture("b.jpg"), f.Picture("c.jpg")});
    const std::string album = f.SaveAlbumAs("album.swf");
    f.Click("cmdMake");
    QVERIFY(window.CreatingAlbum());
    QProgressDialog* progress = window.findChild<QProgressDialog*>();
    QVERIFY(progress && progress->isVisible());
    QCOMPARE(progress->windowModality(), Qt::WindowModal);
    QCOMPARE(window.cursor().shape(), Qt::WaitCursor);
    QTRY_VERIFY(gate.Reached());

    bool fired = false;
    QTimer::singleShot(0, &window, [&fired] { fired = true; });
    QTRY_VERIFY(fired);
    QTRY_COMPARE(progress->labelText(), QString("Page 1 of 3"));
    QCOMPARE(progress->value(), 0);
    QCOMPARE(progress->maximum(), 4);
    const Names before = f.Album();
    f.Click("cmdDeleteFile");
    f.Click("cmdMake");
    QCOMPARE(f.Album(), before);
    QVERIFY(!std::filesystem::exists(album));

    gate.Open();
    QTRY_VERIFY_WITH_TIMEOUT(!window.CreatingAlbum(), 60000);
    QCOMPARE(gate.Steps(), (Steps{{0, 3}, {1, 3}, {2, 3}, {3, 3, true}}));
    QVERIFY(!window.findChild<QProgressDialog*>());
    QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
    QVERIFY(f.Dialogs.Messages.back().first.starts_with("The album was written to " + album + "."));
    QVERIFY(std::filesystem::file_size(album) > 0);
  }

  // Cancel ends the run at its next step: the album there stays as it was, or none is
  // made, and the window says so.
  void cancellingWritesNothing() {
    for (const AlbumProgress step : {AlbumProgress{1, 2}, AlbumProgress{2, 2, true}}) {
      for (const bool existing : {false, true}) {
        const QByteArray name = Describe(step) + (existing ? " over an album" : "");
        Gate gate(step);
        Fixture f;
        diaMain& window = f.Open();
        window.SetAlbumStepHook(gate.Hook());
        f.AddFiles({f.Picture("a.jpg"), f.Picture("b.jpg")});
        const std::string album = f.SaveAlbumAs("album.swf");
        if (existing) std::ofstream(album) << "old";
        f.Click("cmdMake");
        QTRY_VERIFY2(gate.Reached(), name.constData());
        QProgressDialog* progress = window.findChild<QProgressDialog*>();
        QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
        QTRY_VERIFY2_WITH_TIMEOUT(!window.CreatingAlbum(), name.constData(), 60000);
        QVERIFY2(gate.Steps().back() == step, name.constData());
        QCOMPARE(f.Dialogs.Messages.back(),
                 std::make_pair(std::string(AlbumMaker::kCancelledMessage), MessageIcon::Information));
        if (existing) {
          QCOMPARE(swftest::FileContents(album), std::string("old"));
        } else {
          QVERIFY2(!std::filesystem::exists(album), name.constData());
        }
      }
    }
  }

  // Closing the window, or destroying it, while a run goes on cancels the run and
  // waits for its thread; what the run still had queued is dropped.
  void closingDuringARunCancelsIt() {
    {
      Gate gate({0, 1});
      Fixture f;
      diaMain& window = f.Open();
      window.SetAlbumStepHook(gate.Hook());
      f.AddFiles({f.Picture("a.jpg")});
      const std::string album = f.SaveAlbumAs("album.swf");
      f.Click("cmdMake");
      QTRY_VERIFY(gate.Reached());
      // The project not kept yet, the window asks first: No leaves the run going.
      f.Dialogs.Confirmations = {false, true};
      window.close();
      QVERIFY(window.isVisible());
      QVERIFY(window.CreatingAlbum());
      window.close();
      QCOMPARE(f.Dialogs.Questions, (Names{"Discard this album project?", "Discard this album project?"}));
      QVERIFY(!window.CreatingAlbum());
      QVERIFY(!window.isVisible());
      QVERIFY(!window.findChild<QProgressDialog*>());
      QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
      QCoreApplication::processEvents();
      QVERIFY(f.Dialogs.Messages.empty());
      QVERIFY(!std::filesystem::exists(album));

      // Shown again, it makes the album.
      window.show();
      window.SetAlbumStepHook(nullptr);
      f.MakeAlbum();
      QVERIFY(f.Dialogs.Messages.back().first.starts_with("The album was written to " + album + "."));
      QVERIFY(std::filesystem::exists(album));
    }
    {
      Gate gate({0, 1});
      Fixture f;
      f.Open().SetAlbumStepHook(gate.Hook());
      f.AddFiles({f.Picture("a.jpg")});
      f.SaveAlbumAs("album.swf");
      f.Click("cmdMake");
      QTRY_VERIFY(gate.Reached());
      // The fixture's end destroys the window during the run.
    }
  }

  // After Create Album the message says where the album and its page are and offers
  // to preview it; without the page setting, or without the player, there is no page.
  void writesThePageAndOffersToPreviewTheAlbum() {
    Fixture f;
    f.Open();
    QVERIFY(f.Find<QCheckBox>("ckPage")->isChecked());
    QCOMPARE(Spoken(f.Find("ckPage")), QString("Web page"));
    f.AddFiles({f.Picture("a.jpg")});
    const std::string folder = f.PictureFolder() + "/out/";
    std::filesystem::create_directories(folder);
    const std::string album = folder + "holiday.swf";
    f.Dialogs.Answers.push_back(album);
    f.Click("cmdOutput");

    // Without the player the album is written and the page is not, saying why.
    f.MakeAlbum();
    QVERIFY(std::filesystem::exists(album));
    QCOMPARE(f.Dialogs.Messages.back().second, MessageIcon::Warning);
    QCOMPARE(f.Dialogs.Messages.back().first, "The album was written to " + album + ".\n\nIts page was not: " +
                                                  "The player cannot be found: '" + f.Program() +
                                                  "player/ruffle.js' is missing (Pictavo's installation is incomplete).");
    QVERIFY(!std::filesystem::exists(folder + "holiday.html"));
    QVERIFY(f.Dialogs.Questions.empty());
    // Preview needs the page.
    f.Click("cmdPreview");
    QVERIFY(f.Dialogs.Messages.back().first.find(folder + "holiday.html' is missing") != std::string::npos);
    QVERIFY(f.Dialogs.AddressesOpened.empty());

    std::filesystem::create_directories(f.Program() + "player");
    std::ofstream(f.Program() + "player/ruffle.js") << "// player";
    std::ofstream(f.Program() + "player/LICENSE_MIT") << "licence";
    f.MakeAlbum();
    QCOMPARE(f.Dialogs.Questions.size(), size_t(1));
    const std::string& question = f.Dialogs.Questions.back();
    QVERIFY2(question.find("written to " + album + ".") != std::string::npos, question.c_str());
    QVERIFY2(question.find(folder + "holiday.html") != std::string::npos, question.c_str());
    QVERIFY(question.ends_with("Preview the album now?"));
    QVERIFY(std::filesystem::exists(folder + "holiday.html"));
    QVERIFY(std::filesystem::exists(folder + "pictavo-player/LICENSE_MIT"));
    QVERIFY(f.Dialogs.AddressesOpened.empty());
    QCOMPARE(f.Window().PreviewAddress(), std::string());

    f.Dialogs.Confirmations.push_back(true);
    f.MakeAlbum();
    QCOMPARE(f.Dialogs.AddressesOpened.size(), size_t(1));
    const std::string address = f.Dialogs.AddressesOpened.back();
    QVERIFY2(address.starts_with("http://127.0.0.1:") && address.ends_with("/holiday.html"), address.c_str());
    QCOMPARE(f.Window().PreviewAddress(), address);
    // Each preview serves afresh, under a new address.
    f.Click("cmdPreview");
    QCOMPARE(f.Dialogs.AddressesOpened.size(), size_t(2));
    QVERIFY(f.Dialogs.AddressesOpened.back() != address);

    // Without the page setting the album goes alone.
    std::filesystem::remove(folder + "holiday.html");
    f.Find<QCheckBox>("ckPage")->setChecked(false);
    const size_t questions = f.Dialogs.Questions.size();
    f.MakeAlbum();
    QCOMPARE(f.Dialogs.Messages.back(), std::make_pair("The album was written to " + album + ".", MessageIcon::Information));
    QCOMPARE(f.Dialogs.Questions.size(), questions);
    QVERIFY(!std::filesystem::exists(folder + "holiday.html"));
  }

  void startsInTheUsersFolderWhereTheProgramsOutputCannotBeWritten() {
    Fixture f;
    // The tests run as root, whom no permission stops: a folder that does not exist
    // stands for the output folder of an installation in system folders.
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty()) pictures = QDir::homePath();
    QCOMPARE(ProgramFolders::UserFolderFor(f.Program() + "no-such-folder/output/"), pictures.toStdString() + "/");
    QCOMPARE(ProgramFolders::UserFolderFor(f.Program() + "output/"), std::string());

    const std::string user = f.PictureFolder() + "/";
    f.Open(user);
    QCOMPARE(f.Find<QLineEdit>("txtOutput")->text(), QString::fromStdString(user + "Pictavo/album.swf"));
    f.Click("cmdAddFile");
    f.Click("cmdChangeFile");
    f.Click("cmdOutput");
    f.Click("cmdAddDirectory");
    QCOMPARE(f.Dialogs.OpenRequests.at(0).StartFolder, user);
    QCOMPARE(f.Dialogs.OpenRequests.at(1).StartFolder, user);
    QCOMPARE(f.Dialogs.SaveRequests.at(0).StartFolder, user);
    QCOMPARE(f.Dialogs.FolderRequests.at(0).InitialFolder, user);
    // The default path's folder is made only when an album is written.
    QVERIFY(!std::filesystem::exists(user + "Pictavo"));
  }

  // The last perforations reach over the `>` button: the button takes clicks there.
  void scrollButtonsTakeClicksUnderThePerforations() {
    Fixture f;
    f.Open();
    f.AddNumbered(8);
    QWidget* strip = f.Find("picMain");
    QWidget* next = f.Find("cmdNext");
    for (const char* hole : {"spSide1(37)", "spSide2(37)"}) {
      const QRect overlap = next->geometry() & f.Find(hole)->geometry();
      QVERIFY2(!overlap.isEmpty(), hole);
      QVERIFY2(strip->childAt(overlap.center()) == next, hole);
    }
    const QRect top = next->geometry() & f.Find("spSide1(37)")->geometry();
    QTest::mouseClick(strip->childAt(top.center()), Qt::LeftButton);
    QCOMPARE(f.Window().FirstShownPosition(), 2);
  }

  // Keys on the focused thumbnail: each row a key, the thumbnail it is pressed on, and
  // what follows.
  void keysWorkTheStrip() {
    Fixture f;
    f.Open();
    f.AddNumbered(9);
    f.Activate();
    struct Step {
      Qt::Key Key;
      Qt::KeyboardModifiers Modifiers;
      int On;  // thumbnail
      int Selected, FirstShown;
      Names Album;
    };
    const Names numbered = {"n1.jpg", "n2.jpg", "n3.jpg", "n4.jpg", "n5.jpg", "n6.jpg", "n7.jpg", "n8.jpg", "n9.jpg"};
    Names swapped = numbered;
    std::swap(swapped[0], swapped[1]);
    Names deleted = numbered;
    deleted.erase(deleted.begin() + 2);
    const Step steps[] = {
        {Qt::Key_Right, {}, 0, 2, 1, numbered},
        // From the last thumbnail the strip scrolls with the selection.
        {Qt::Key_Right, {}, 6, 8, 2, numbered},
        {Qt::Key_Left, {}, 0, 1, 1, numbered},
        {Qt::Key_Left, {}, 0, 1, 1, numbered},
        {Qt::Key_Right, Qt::ControlModifier, 0, 2, 1, swapped},
        {Qt::Key_Left, Qt::ControlModifier, 1, 1, 1, numbered},
        {Qt::Key_Right, Qt::KeypadModifier, 1, 3, 1, numbered},
        // Shift is no key of the strip's.
        {Qt::Key_Right, Qt::ShiftModifier, 2, 3, 1, numbered},
        {Qt::Key_Delete, {}, 2, 3, 1, deleted},
    };
    for (const Step& step : steps) {
      QTest::keyClick(f.ThumbnailAt(step.On), step.Key, step.Modifiers);
      QCOMPARE(f.Window().SelectedPosition(), step.Selected);
      QCOMPARE(f.Window().FirstShownPosition(), step.FirstShown);
      QCOMPARE(f.Album(), step.Album);
      // The focus stays with the selected picture's thumbnail.
      QCOMPARE(f.Window().focusWidget(), f.ThumbnailAt(step.Selected - step.FirstShown));
    }

    // Tab goes along the strip.
    for (int i = 0; i + 1 < diaMain::ThumbnailCount; ++i) QCOMPARE(f.ThumbnailAt(i)->nextInFocusChain(), f.ThumbnailAt(i + 1));
    // A visible frame around the focused thumbnail only.
    const QColor picture = f.Pixel("ImgBmp(3)", {3, 50});
    QVERIFY(Near(picture, Qt::red));
    QVERIFY(!Near(f.Pixel("ImgBmp(2)", {2, 50}), Qt::red, 60));

    // Enter stores the typed title.
    f.TypeTitle("Quay");
    QTest::keyClick(f.Find("txtTitle"), Qt::Key_Return);
    QCOMPARE(f.Order(3).Title, std::string("Quay"));

    // Ctrl+O adds files, Ctrl+Shift+O a folder; Alt and a label's letter go to its control.
    QTest::keyClick(&f.Window(), Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(f.Dialogs.OpenRequests.size(), size_t(2));
    QTest::keyClick(&f.Window(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.Dialogs.FolderRequests.size(), size_t(1));
    QCOMPARE(f.Dialogs.OpenRequests.size(), size_t(2));
    QTest::keyClick(&f.Window(), Qt::Key_B, Qt::AltModifier);
    QCOMPARE(f.Window().focusWidget(), f.Find("lstArrow"));
    QTest::keyClick(&f.Window(), Qt::Key_T, Qt::AltModifier);
    QCOMPARE(f.Window().focusWidget(), f.Find("txtTitle"));
    QVERIFY(!f.Find<QCheckBox>("ckKeepProportions")->isChecked());
    QTest::keyClick(&f.Window(), Qt::Key_K, Qt::AltModifier);
    QTRY_VERIFY(f.Find<QCheckBox>("ckKeepProportions")->isChecked());
  }

  void screenReadersHearEveryControl() {
    Fixture f;
    f.Open();
    // Buttons that show a picture or a sign have a name in words and a description.
    for (QAbstractButton* button : f.Window().findChildren<QAbstractButton*>()) {
      const QString name = Spoken(button);
      QVERIFY2(name.contains(QRegularExpression("\\w\\w")) && !name.contains('&'), qPrintable(button->objectName()));
      if (!button->text().contains(QRegularExpression("\\w\\w")))
        QVERIFY2(!Spoken(button, QAccessible::Description).isEmpty(), qPrintable(button->objectName()));
    }
    QCOMPARE(Spoken(f.Find("txtTitle")), QString("Title"));
    QCOMPARE(Spoken(f.Find("txtOutput")), QString("Save as"));
    QCOMPARE(f.Find<QLabel>("Label3")->buddy(), f.Find("txtTitle"));
    QCOMPARE(f.Find<QLabel>("Label1")->buddy(), f.Find("txtOutput"));
    QCOMPARE(f.Find<QLabel>("Label5")->buddy(), f.Find("lstArrow"));

    // Each thumbnail says which picture it is, kept up to date.
    QCOMPARE(Spoken(f.ThumbnailAt(0)), QString("No picture yet: Ctrl+O adds pictures"));
    f.AddNumbered(3);
    // Stored as it is typed, the title is heard at once; Enter changes nothing.
    f.TypeTitle("Harbour");
    QCOMPARE(Spoken(f.ThumbnailAt(0)), QString("Picture 1 of 3, Harbour"));
    const int edits = f.Window().UndoStack().count();
    QTest::keyClick(f.Find("txtTitle"), Qt::Key_Return);
    QCOMPARE(f.Window().UndoStack().count(), edits);
    const QStringList before = {"Picture 1 of 3, Harbour", "Picture 2 of 3", "Picture 3 of 3", "", "", "", ""};
    for (int i = 0; i < diaMain::ThumbnailCount; ++i) {
      QCOMPARE(Spoken(f.ThumbnailAt(i)), before[i]);
      // Empty thumbnails take no focus.
      QCOMPARE(f.ThumbnailAt(i)->focusPolicy(), i < 3 ? Qt::StrongFocus : Qt::NoFocus);
    }
    f.Click("cmdNext1");
    QCOMPARE(Spoken(f.ThumbnailAt(1)), QString("Picture 2 of 3, Harbour"));
    f.Click("cmdDeleteFile");
    QCOMPARE(Spoken(f.ThumbnailAt(0)), QString("Picture 1 of 2"));
    QCOMPARE(Spoken(f.ThumbnailAt(1)), QString("Picture 2 of 2"));
    QCOMPARE(Spoken(f.ThumbnailAt(2)), QString());
  }

  // Files and folders dropped from a file manager go in where they are dropped, in order.
  void takesPicturesDroppedOnTheStrip() {
    Fixture f;
    f.Open();
    QWidget* strip = f.Find("picMain");
    // Onto an empty project: the first fills its place.
    QVERIFY(Drop(strip, {f.Picture("a.jpg"), f.Picture("c.jpg")}, f.ThumbnailAt(3)->geometry().center()));
    QCOMPARE(f.Album(), (Names{"a.jpg", "c.jpg"}));
    f.Picture("folder/f1.jpg");
    f.Picture("folder/f2.jpg");
    const std::string notes = f.PictureFolder() + "/notes.txt";
    std::ofstream(notes) << "not a picture";
    std::filesystem::create_directories(f.PictureFolder() + "/empty");
    // Right of thumbnail 0's middle: between a and c.
    const QPoint between = f.ThumbnailAt(0)->geometry().center() + QPoint(10, 0);
    QVERIFY(Drop(strip, {f.Picture("b.jpg"), f.PictureFolder() + "/folder", notes, f.PictureFolder() + "/empty"}, between));
    QCOMPARE(f.Album(), (Names{"a.jpg", "b.jpg", "f1.jpg", "f2.jpg", "c.jpg"}));
    QCOMPARE(f.Dialogs.Messages.size(), size_t(1));
    QCOMPARE(f.Dialogs.Messages[0].first, "Left out of the album:\n'" + notes + "': it is not a picture (*.jpg, *.jpeg)\n'" +
                                              f.PictureFolder() + "/empty/': the folder holds no picture (*.jpg, *.jpeg)");
    // Left of thumbnail 0's middle: first; past the last picture: last.
    QVERIFY(Drop(strip, {f.Picture("first.jpg")}, f.ThumbnailAt(0)->geometry().center() - QPoint(10, 0)));
    QVERIFY(Drop(strip, {f.Picture("last.jpg")}, f.ThumbnailAt(6)->geometry().center()));
    QCOMPARE(f.Album(), (Names{"first.jpg", "a.jpg", "b.jpg", "f1.jpg", "f2.jpg", "c.jpg", "last.jpg"}));
    QVERIFY(Near(f.Pixel("ImgBmp(6)", {50, 50}), Qt::red));
    // Each drop is one edit: undone, all it added goes; redone, it comes back in place.
    QUndoStack& undo = f.Window().UndoStack();
    undo.undo();
    undo.undo();
    QCOMPARE(f.Album(), (Names{"a.jpg", "b.jpg", "f1.jpg", "f2.jpg", "c.jpg"}));
    undo.undo();
    QCOMPARE(f.Album(), (Names{"a.jpg", "c.jpg"}));
    undo.redo();
    QCOMPARE(f.Album(), (Names{"a.jpg", "b.jpg", "f1.jpg", "f2.jpg", "c.jpg"}));
    undo.redo();
    undo.redo();

    // Text, or addresses of other computers, are not taken.
    QMimeData text;
    text.setText("a.jpg");
    QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &enter);
    QVERIFY(!enter.isAccepted());
    QMimeData remote;
    remote.setUrls({QUrl("https://example.org/a.jpg")});
    QDragEnterEvent remoteEnter(QPoint(50, 50), Qt::CopyAction, &remote, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &remoteEnter);
    QVERIFY(!remoteEnter.isAccepted());
    QCOMPARE(f.Window().Pictures().size(), size_t(7));
  }

  void draggingAThumbnailMovesItsPicture() {
    Fixture f;
    f.Open();
    f.AddNumbered(4);
    Drag(f.ThumbnailAt(0), f.ThumbnailAt(2)->geometry().center());
    QCOMPARE(f.Album(), (Names{"n2.jpg", "n3.jpg", "n1.jpg", "n4.jpg"}));
    QCOMPARE(f.Window().SelectedPosition(), 3);
    // Onto the gap left of thumbnail 1, and past the last picture.
    Drag(f.ThumbnailAt(3), f.ThumbnailAt(1)->geometry().topLeft() - QPoint(2, 0));
    QCOMPARE(f.Album(), (Names{"n2.jpg", "n4.jpg", "n3.jpg", "n1.jpg"}));
    Drag(f.ThumbnailAt(0), f.ThumbnailAt(5)->geometry().center());
    QCOMPARE(f.Album(), (Names{"n4.jpg", "n3.jpg", "n1.jpg", "n2.jpg"}));
    QCOMPARE(f.Window().SelectedPosition(), 4);
    // A drag is one edit, however far it moves the picture.
    f.Window().UndoStack().undo();
    QCOMPARE(f.Album(), (Names{"n2.jpg", "n4.jpg", "n3.jpg", "n1.jpg"}));
    QCOMPARE(f.Window().SelectedPosition(), 1);
    f.Window().UndoStack().redo();
    QCOMPARE(f.Album(), (Names{"n4.jpg", "n3.jpg", "n1.jpg", "n2.jpg"}));
    // A press without a move is a click.
    QTest::mouseClick(f.ThumbnailAt(1), Qt::LeftButton);
    QCOMPARE(f.Window().SelectedPosition(), 2);
    QCOMPARE(f.Album(), (Names{"n4.jpg", "n3.jpg", "n1.jpg", "n2.jpg"}));
  }

  void wheelScrollsTheStrip() {
    Fixture f;
    f.Open();
    f.AddNumbered(9);
    // Turned over a thumbnail, a perforation or the strip: each notch one picture, as far as it goes.
    const std::pair<int, int> turns[] = {{-120, 2}, {-60, 2}, {-60, 3}, {-240, 3}, {120, 2}, {360, 1}};
    QWidget* over[] = {f.ThumbnailAt(3), f.Find("spSide1(5)"), f.Find("picMain")};
    int k = 0;
    for (const auto& [angle, first] : turns) {
      Wheel(over[k++ % 3], angle);
      QCOMPARE(f.Window().FirstShownPosition(), first);
    }
  }

  // Add File takes several files at once; each dialog starts where it was last used.
  void addsSeveralFilesAndRemembersFolders() {
    Fixture f;
    f.Open();
    f.AddFiles({f.Picture("one.jpg")});
    const std::string more = f.PictureFolder() + "/more/";
    f.AddAtOnce({f.Picture("more/x.jpg"), f.Picture("more/y.jpg"), f.Picture("more/z.jpg")});
    QCOMPARE(f.Album(), (Names{"one.jpg", "x.jpg", "y.jpg", "z.jpg"}));
    QCOMPARE(f.Window().SelectedPosition(), 1);
    // A cancelled dialog keeps the folder.
    f.AddAtOnce({});
    f.Click("cmdChangeFile");
    f.Click("cmdAddDirectory");
    f.Dialogs.Answers.push_back(f.PictureFolder() + "/more");
    f.Click("cmdAddDirectory");
    f.Click("cmdAddDirectory");
    f.Dialogs.Answers.push_back(f.PictureFolder() + "/albums/holiday.swf");
    f.Click("cmdOutput");
    f.Click("cmdOutput");
    const std::vector<std::string> starts = {f.Program(), f.PictureFolder() + "/", more, more};
    for (size_t k = 0; k < starts.size(); ++k) QCOMPARE(f.Dialogs.OpenRequests.at(k).StartFolder, starts[k]);
    QCOMPARE(f.Dialogs.FolderRequests.at(0).InitialFolder, f.Program());
    QCOMPARE(f.Dialogs.FolderRequests.at(1).InitialFolder, f.Program());
    QCOMPARE(f.Dialogs.FolderRequests.at(2).InitialFolder, more);
    QCOMPARE(f.Dialogs.SaveRequests.at(0).StartFolder, f.Program() + "output/");
    QCOMPARE(f.Dialogs.SaveRequests.at(1).StartFolder, f.PictureFolder() + "/albums/");
  }

  // A wide picture: stretched over the frame, or letterboxed on white with Keep proportions.
  void showsPicturesInTheAlbumsProportions() {
    Fixture f;
    f.Open();
    const std::string wide = f.PictureFolder() + "/wide.jpg";
    WriteJpeg(wide, Qt::red, {80, 20});
    f.AddFiles({wide});
    QCheckBox* keep = f.Find<QCheckBox>("ckKeepProportions");
    QVERIFY(keep->toolTip().contains("proportions") && keep->toolTip().contains("stretched"));
    struct Probe {
      const char* Control;
      QPoint At;
      bool Letterboxed;  // white with Keep proportions
    };
    const Probe probes[] = {{"ImgBmp(0)", {50, 5}, true}, {"ImgBmp(0)", {50, 50}, false}, {"ImgBmp(0)", {3, 50}, false},
                            {"picObj", {160, 20}, true},  {"picObj", {160, 170}, false}};
    for (bool keeping : {false, true, false}) {
      if (keep->isChecked() != keeping) f.Click("ckKeepProportions");
      for (const Probe& p : probes) {
        const QColor expected = keeping && p.Letterboxed ? QColor(Qt::white) : QColor(Qt::red);
        QVERIFY2(Near(f.Pixel(p.Control, p.At), expected), qPrintable(QString("%1 keeping %2").arg(p.Control).arg(keeping)));
      }
    }
  }

  // Thumbnails and previews at the screen's density, thumbnails decoded off the window's
  // thread: a placeholder until then.
  void decodesAtTheScreensDensity() {
    swftest::TempDir dir;
    const std::string path = dir.File("p.jpg");
    WriteJpeg(path, Qt::blue, {400, 100});
    const std::string text = dir.File("text.jpg");
    std::ofstream(text) << "not a picture";
    for (qreal ratio : {1.0, 1.5, 2.0}) {
      PictureCache cache({100, 100}, {300, 200}, ratio);
      std::vector<std::string> ready;
      cache.Ready = [&](const std::string& p) { ready.push_back(p); };
      const QSize thumbnail = QSize(100, 100) * ratio;
      const QImage placeholder = cache.Thumbnail(path, Framing::Stretch);
      QCOMPARE(placeholder.size(), thumbnail);
      QVERIFY(Near(placeholder.pixelColor(50, 50), QColor(64, 64, 64), 2));
      QVERIFY(cache.IsDecoding());
      QTRY_VERIFY(!cache.IsDecoding());
      QCOMPARE(ready, Names{path});
      for (Framing framing : {Framing::Stretch, Framing::KeepProportions}) {
        const QImage shown = cache.Thumbnail(path, framing);
        QCOMPARE(shown.size(), thumbnail);
        QCOMPARE(shown.devicePixelRatio(), ratio);
        QVERIFY(Near(shown.pixelColor(thumbnail.width() / 2, thumbnail.height() / 2), Qt::blue));
        const QImage preview = cache.Preview(path, framing);
        QCOMPARE(preview.size(), QSize(300, 200) * ratio);
        QCOMPARE(preview.devicePixelRatio(), ratio);
      }
      QCOMPARE(cache.DecodeCount(), 1);
      QCOMPARE(cache.Thumbnail(text, Framing::Stretch).size(), thumbnail);
      QTRY_VERIFY(!cache.IsDecoding());
      const QImage mark = cache.Thumbnail(text, Framing::Stretch);
      QCOMPARE(mark.size(), thumbnail);
      QVERIFY(Near(mark.pixelColor(2, thumbnail.height() / 2), QColor(224, 224, 224), 4));
    }
  }

  void exitClosesTheWindow() {
    Fixture f;
    f.Open();
    f.Click("cmdExit");
    QVERIFY(!f.Window().isVisible());
  }
};

QTEST_MAIN(WindowTest)
#include "window_test.moc"
