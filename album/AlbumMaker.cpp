#include "album/AlbumMaker.h"

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "album/ButtonStyles.h"
#include "album/PictureFiles.h"
#include "album/PictureReducer.h"
#include "automation/VantorInterfaces.h"
#include "platform/runtime/Bstr.h"
#include "platform/runtime/Creation.h"
#include "platform/system/CodePage.h"

namespace {

// The album's texts are UTF-8 and its paths the file system's bytes; Vantor's members
// take 16-bit strings.
using platform::Bstr;
using platform::ComPtr;

// The stage is 300 x 200 pixels; all coordinates are twips.
constexpr int32_t kStageWidth = 6000;
constexpr int32_t kStageHeight = 4000;

// A small album keeps two picture pixels to a stage pixel.
constexpr PictureSize kSmallAlbumLeast{600, 400};

// Every picture, title and arrow stands on the frame's one depth, each replacing the last.
constexpr int32_t kDepth = 1;

// The title: the whole text one glyph of the font "Arial", filed under kTitleGlyph and
// drawn by the text kTitleText, light green, at the stage's top left.
constexpr int32_t kTitleGlyph = 72;  // 'H'
constexpr const char* kTitleText = "Hi";
constexpr int32_t kTitleX = 40;
constexpr int32_t kTitleY = 200;
constexpr int32_t kTitleSize = 150;
struct Rgba {
  uint8_t red, green, blue, alpha;
};
constexpr Rgba kTitleColor{100, 255, 128, 255};

// The arrows: pictures of 20 x 20 pixels side by side in the stage's bottom right corner.
struct Arrow {
  int file;  // the style's picture <style><file>.jpg
  int32_t xmin, xmax;
};
constexpr Arrow kFirst{0, 5400, 5500};
constexpr Arrow kPrevious{1, 5500, 5600};
constexpr Arrow kNext{2, 5600, 5700};
constexpr Arrow kLast{3, 5700, 5800};
constexpr int32_t kArrowYmin = 3800;
constexpr int32_t kArrowYmax = 3900;
constexpr int32_t kArrowPixels = 20;
// An arrow turns red under the pointer and purple while pressed: offsets added to its
// red, green, blue and alpha.
constexpr int16_t kOverTint[4] = {128, 34, 34, 0};
constexpr int16_t kPressedTint[4] = {128, -128, 0, 0};
// A click: the button released over.
constexpr int32_t kReleasedOver = 6;

// What a camera's EXIF orientation asks of the stored pixels to show them upright, as
// a placement does it: each axis scaled by 1 or mirrored by -1, then a turn clockwise
// (the stage's y axis points down).
struct Upright {
  int32_t ScaleX, ScaleY;
  int32_t Degrees;
};
constexpr Upright kUpright[8] = {
    {1, 1, 0},   {-1, 1, 0}, {1, 1, 180}, {1, -1, 0},  // 1..4: as stored, mirrored, half a turn, flipped
    {1, -1, 90}, {1, 1, 90}, {-1, 1, 90}, {1, 1, 270}  // 5..8: transposed, a quarter, transversed, three quarters
};

// Where a picture lies on the stage, in twips.
struct Placement {
  int32_t xmin, ymin, xmax, ymax;
};

// The largest rectangle of the picture's proportions inside the stage, centred; the
// frame's white background shows beside it. Symmetric to the twip, so a picture of the
// stage's proportions fills it exactly.
Placement FitInStage(PictureSize size) {
  const int64_t w = size.Width, h = size.Height;
  if (w * kStageHeight >= h * kStageWidth) {
    const int32_t height = static_cast<int32_t>((h * kStageWidth + w / 2) / w);
    const int32_t ymin = (kStageHeight - height) / 2;
    return {0, ymin, kStageWidth, kStageHeight - ymin};
  }
  const int32_t width = static_cast<int32_t>((w * kStageHeight + h / 2) / h);
  const int32_t xmin = (kStageWidth - width) / 2;
  return {xmin, 0, kStageWidth - xmin, kStageHeight};
}

// Ends a run: what the user is told.
struct RunFailure {
  std::string message;
};

// Ends a run that the user cancelled.
struct RunCancelled {};

void Check(HRESULT hr) {
  if (SUCCEEDED(hr)) return;
  Bstr description;
  GetErrorDescription(description.Out());
  std::string message = platform::WideToUtf8(description.View());
  if (message.empty()) {
    char code[64];
    std::snprintf(code, sizeof code, "Vantor failed with error 0x%08X.", static_cast<unsigned>(hr));
    message = code;
  }
  throw RunFailure{message};
}

template <class T>
ComPtr<T> Create(const char16_t* progId, const char* name, REFIID iid) {
  ComPtr<T> object;
  if (const HRESULT hr = CreateByProgID(progId, iid, object.Out()); FAILED(hr)) {
    char text[160];
    std::snprintf(text, sizeof text, "Cannot create %s (error 0x%08X): is Vantor registered?", name,
                  static_cast<unsigned>(hr));
    throw RunFailure{text};
  }
  return object;
}

// One run of Create Album, from the objects' creation to the written file.
class AlbumRun {
 public:
  AlbumRun(const AlbumModel& album, ComPtr<IswfObject>& font, UserInterface& ui)
      : pages_(album.Pages), options_(album.Options), font_(font), ui_(ui) {}

  void Build() {
    RefuseToReplaceAnInput();
    movie_ = Create<IswfMovie>(u"Vantor.swfMovie", "Vantor.swfMovie", IID_IswfMovie);
    picture_ = Create<IswfObject>(u"Vantor.swfObject", "Vantor.swfObject", IID_IswfObject);
    button_ = Create<IswfObject>(u"Vantor.swfObject", "Vantor.swfObject", IID_IswfObject);
    action_ = Create<IswfAction>(u"Vantor.swfAction", "Vantor.swfAction", IID_IswfAction);
    font_ = Create<IswfObject>(u"Vantor.swfObject", "Vantor.swfObject", IID_IswfObject);

    Check(movie_->SetSize(kStageWidth, kStageHeight));
    Check(movie_->SetFrameBkColor(255, 255, 255));
    Check(movie_->SetFrameRate(1));
    if (!options_.Autoplay) {
      Check(action_->MakeActionStop());
      Check(movie_->AddAction(action_.get()));
    }
    BuildAlbumFrames();
    const int n = static_cast<int>(pages_.size());
    Step({n, n, true});
    if (options_.CreateSaveFolder) {
      // A folder that cannot be made leaves the write to say why.
      std::error_code ignored;
      std::filesystem::create_directories(std::filesystem::path(options_.SavePath).parent_path(), ignored);
    }
    // Only a movie built without an error reaches the file.
    Check(movie_->WriteMovie(kWriteMovieGuard, Bstr::FromFileName(options_.SavePath)));
  }

 private:
  // An album saved over one of its own pictures or arrows would replace what it is
  // made of; a save path that does not exist yet clashes with nothing.
  void RefuseToReplaceAnInput() const {
    struct stat saved {};
    if (stat(options_.SavePath.c_str(), &saved) != 0) return;
    const auto isSaved = [&](const std::string& path) {
      struct stat info {};
      return stat(path.c_str(), &info) == 0 && info.st_dev == saved.st_dev && info.st_ino == saved.st_ino;
    };
    const std::string refusal = "Cannot save the album as '" + options_.SavePath + "': it is ";
    std::set<std::string> stylesChecked;
    for (const AlbumPage& page : pages_) {
      if (isSaved(page.Path)) throw RunFailure{refusal + "the picture '" + page.Path + "' of the album."};
      if (!page.Style || !stylesChecked.insert(*page.Style).second) continue;
      for (const Arrow& arrow : {kFirst, kPrevious, kNext, kLast}) {
        const std::string path = ArrowPicturePath(options_.ImageFolder, *page.Style, arrow.file);
        if (isSaved(path))
          throw RunFailure{refusal + "the arrow picture '" + path + "' of the style " + *page.Style + "."};
      }
    }
  }

  // Tells the user where the run stands and stops it there when they cancelled.
  void Step(const AlbumProgress& progress) {
    ui_.ShowProgress(progress);
    if (ui_.CancelRequested()) throw RunCancelled{};
  }

  void BuildAlbumFrames() {
    const int n = static_cast<int>(pages_.size());
    for (int k = 1; k <= n; ++k) {
      Step({k - 1, n, false});
      const AlbumPage& page = pages_[k - 1];
      AddPicture(page.Path);
      AddTitle(page.Title);
      if (page.Style) AddNavigationButtons(*page.Style, k, n);
      Check(movie_->GotoFrame(k + 1));
    }
  }

  void AddPicture(const std::string& path) {
    std::string whyNot;
    const std::optional<PictureSize> size = ReadPictureSize(path, &whyNot);
    if (!size) throw RunFailure{"Cannot read the picture '" + path + "': " + whyNot + "."};
    if (size->Width == 0 || size->Height == 0)
      throw RunFailure{"Cannot read the size of the picture '" + path + "': its frame header is missing."};
    PictureReducer::Result stored{path, *size, ""};
    if (options_.Small) {
      if (!reducer_) reducer_ = std::make_unique<PictureReducer>(kSmallAlbumLeast);
      stored = reducer_->Reduce(path, *size);
      if (!stored.Error.empty()) throw RunFailure{stored.Error};
    }
    const Upright& upright = kUpright[stored.Size.Orientation - 1];
    // Turned a quarter, the stored width runs down the stage.
    const bool quarter = upright.Degrees % 180 != 0;
    const Placement place = options_.KeepProportions
                                ? FitInStage(quarter ? PictureSize{stored.Size.Height, stored.Size.Width} : stored.Size)
                                : Placement{0, 0, kStageWidth, kStageHeight};
    const Bstr file = Bstr::FromFileName(stored.Path);
    if (stored.Size.Orientation == 1) {
      Check(picture_->MakePicture(place.xmin, place.ymin, place.xmax, place.ymax, stored.Size.Width,
                                  stored.Size.Height, file));
    } else {
      // The bytes stay as the camera wrote them; the placement turns and mirrors them.
      // Centred on the origin, the picture turns and mirrors about its middle, and the
      // translation alone moves it to its place, whose sides are even: it is symmetric.
      const int32_t halfWidth = (quarter ? place.ymax - place.ymin : place.xmax - place.xmin) / 2;
      const int32_t halfHeight = (quarter ? place.xmax - place.xmin : place.ymax - place.ymin) / 2;
      Check(picture_->MakePicture(-halfWidth, -halfHeight, halfWidth, halfHeight, stored.Size.Width,
                                  stored.Size.Height, file));
      Check(picture_->Scale(upright.ScaleX * 65536, upright.ScaleY * 65536));
      Check(picture_->Rotate(upright.Degrees * 65536));
      Check(picture_->Translate((place.xmin + place.xmax) / 2, (place.ymin + place.ymax) / 2));
    }
    Check(picture_->SetDepth(kDepth));
    Check(movie_->AddObject(picture_.get()));
  }

  void AddTitle(const std::string& title) {
    const bool blank = title.find_first_not_of(' ') == std::string::npos;
    const std::string& text = blank ? options_.BlankTitle : title;
    Check(font_->MakeFont(arial_));
    Check(font_->AddGlyph(arial_, Bstr::FromUtf8(text), kTitleGlyph));
    Check(picture_->MakeTextEx(titleText_, font_.get(), kTitleX, kTitleY, kTitleSize));
    Check(picture_->SetSolidFill(kTitleColor.red, kTitleColor.green, kTitleColor.blue, kTitleColor.alpha));
    Check(movie_->AddObject(picture_.get()));
  }

  void AddNavigationButtons(const std::string& prefix, int k, int n) {
    if (k != 1) {
      AddButton(prefix, kFirst, 1);
      AddButton(prefix, kPrevious, k - 1);
    }
    if (k != n) {
      AddButton(prefix, kNext, k + 1);
      AddButton(prefix, kLast, n);
    }
  }

  void AddButton(const std::string& style, const Arrow& arrow, int32_t target) {
    Check(picture_->MakePicture(arrow.xmin, kArrowYmin, arrow.xmax, kArrowYmax, kArrowPixels, kArrowPixels,
                                ArrowFiles(style)[arrow.file]));
    Check(picture_->SetDepth(kDepth));
    Check(movie_->AddObject(picture_.get()));
    Check(button_->MakeButtonSimple(picture_.get(), kOverTint[0], kOverTint[1], kOverTint[2], kOverTint[3],
                                    kPressedTint[0], kPressedTint[1], kPressedTint[2], kPressedTint[3]));
    Check(action_->MakeActionGotoFrame(target));
    Check(button_->QueueEvent(action_.get(), kReleasedOver));
    Check(movie_->AddObject(button_.get()));
  }

  // A style's four arrow pictures, named once a run for the pages that all show them.
  const std::array<Bstr, 4>& ArrowFiles(const std::string& style) {
    const auto [files, added] = arrowFiles_.try_emplace(style);
    if (added) {
      for (const Arrow& arrow : {kFirst, kPrevious, kNext, kLast})
        files->second[arrow.file] = Bstr::FromFileName(ArrowPicturePath(options_.ImageFolder, style, arrow.file));
    }
    return files->second;
  }

  const std::vector<AlbumPage>& pages_;
  const AlbumOptions& options_;
  ComPtr<IswfObject>& font_;
  UserInterface& ui_;
  ComPtr<IswfMovie> movie_;
  ComPtr<IswfObject> picture_;
  ComPtr<IswfObject> button_;
  ComPtr<IswfAction> action_;
  // The reduced copies of a small album's pictures, removed when the run ends.
  std::unique_ptr<PictureReducer> reducer_;
  const Bstr arial_ = Bstr::FromUtf8("Arial");
  const Bstr titleText_ = Bstr::FromUtf8(kTitleText);
  std::map<std::string, std::array<Bstr, 4>> arrowFiles_;
};

}  // namespace

AlbumMaker::AlbumMaker(UserInterface& ui) : ui_(ui) {}

AlbumMaker::~AlbumMaker() = default;

bool AlbumMaker::Create(const AlbumModel& album) {
  ui_.SetBusy(true);
  const auto stop = [&](const std::string& message) {
    ui_.SetBusy(false);
    ui_.ShowMessage(message, MessageIcon::None);
    return false;
  };
  if (album.Pages.empty()) return stop("Please add image!");
  if (album.Options.SavePath.empty()) return stop("Please set the save file!");

  // Titles in any language: Vantor takes their characters as they are, instead of
  // through an 8-bit code page that turns the rest into '?'. A title that fits one
  // byte a character is drawn as before.
  platform::SetAnsiCodePage(platform::kUtf8CodePage);
  // A stale description of an earlier failure must not stand for a new one.
  Bstr stale;
  GetErrorDescription(stale.Out());
  try {
    AlbumRun(album, font_, ui_).Build();
  } catch (const RunFailure& failure) {
    return stop(failure.message);
  } catch (const RunCancelled&) {
    ui_.SetBusy(false);
    ui_.ShowMessage(kCancelledMessage, MessageIcon::Information);
    return false;
  }
  ui_.SetBusy(false);
  return true;
}
