// Writes the movies the player test plays, with a manifest of what a viewer must
// see in them: colours at stage points and what a click changes. Every movie is
// read back with the test reader first: its length, frame count and End tag.

#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "album/AlbumMaker.h"
#include "automation/VantorInterfaces.h"
#include "platform/runtime/Bstr.h"
#include "platform/system/CodePage.h"
#include "swf/interactive/Action.h"
#include "swf/interactive/ButtonObject.h"
#include "swf/movie/Movie.h"
#include "swf/shapes/OvalShape.h"
#include "swf/shapes/PictureShape.h"
#include "swf/shapes/PolygonShape.h"
#include "swf/shapes/RectangleShape.h"
#include "swf/sound/SoundObject.h"
#include "swf/text/EditTextObject.h"
#include "swf/text/FontObject.h"
#include "swf/text/TextObject.h"
#include "tests/support/Creation.h"
#include "tests/support/ErrorText.h"
#include "tests/support/FileContents.h"
#include "tests/support/SwfReader.h"
#include "tests/support/WavFile.h"

namespace {

using swf::Color;

struct Probe {
  int x, y;  // stage pixels
  int r, g, b;
  int tolerance;
};

// Stage pixels of a colour inside a box: at least `minCount` must match.
struct Region {
  int x0, y0, x1, y1;
  int r, g, b;
  int tolerance;
  int minCount;
};

// A click on a stage pixel and what shows afterwards.
struct Click {
  std::string name;
  int x, y;
  std::vector<Probe> after;
};

struct MovieCase {
  MovieCase(std::string name, int width, int height, int frameRate, std::vector<Probe> probes)
      : name(std::move(name)), width(width), height(height), frameRate(frameRate), probes(std::move(probes)) {}

  std::string name;
  int width, height, frameRate;  // pixels, frames a second
  std::vector<Probe> probes;      // after loading
  std::vector<Probe> hover;       // while the pointer rests on `click`
  std::vector<Probe> afterClick;  // after a click on `click`
  int clickX = -1, clickY = -1;
  std::vector<Region> regions;  // after loading
  bool audible = false;         // the player's audio output must not stay silent
  std::vector<Click> clicks;    // one after another, after `click`
};

void Check(const swf::Status& status) {
  if (!status.ok()) {
    std::fprintf(stderr, "player_movies: %s\n", status.Message().c_str());
    std::exit(1);
  }
}

void CheckStructure(const std::string& path) {
  const auto file = swftest::ReadSwf(path);
  if (file.fileLength != file.actualSize || file.frameCount != file.ShowFrameCount() || !file.endsWithEnd ||
      file.signature != "FWS" || file.version != 5) {
    std::fprintf(stderr, "player_movies: %s is not well formed\n", path.c_str());
    std::exit(1);
  }
}

// A 400 × 300 pixel stage whose white first frame stops.
swf::Frame& FirstFrame(swf::Movie& movie) {
  Check(movie.SetSize(8000, 6000));
  swf::Frame& frame = *movie.GetFrame(0);
  frame.SetBackground(0xFFFFFF);
  swf::StopAction().AppendToFrame(frame);
  return frame;
}

MovieCase Shapes(swf::Movie& movie, const std::string& pictures) {
  swf::Frame& frame = FirstFrame(movie);

  swf::RectangleShape rect(400, 400, 2400, 2000);
  rect.SetSolidFill(Color::Rgba(255, 0, 0, 255));
  Check(frame.AddObject(rect));

  swf::OvalShape oval(2800, 400, 5200, 2000);
  Check(oval.SetLinearFill(Color::Rgba(255, 255, 0, 255), Color::Rgba(0, 0, 255, 255)));
  Check(frame.AddObject(oval));

  swf::CircleShape radial(6600, 1200, 800);
  Check(radial.SetRadialFill(Color::Rgba(255, 0, 255, 255), Color::Rgba(0, 0, 0, 255)));
  Check(frame.AddObject(radial));

  swf::PolygonShape triangle(400, 2600);
  triangle.AddStraightLine(2000, 0);
  triangle.AddStraightLine(-1000, 1600);
  triangle.AddStraightLine(-1000, -1600);
  triangle.SetSolidFill(Color::Rgba(0, 160, 0, 255));
  Check(frame.AddObject(triangle));

  swf::JpegBytes jpeg;
  Check(swf::ReadJpegFile(pictures + "/quadrants.jpg", jpeg));
  std::unique_ptr<swf::PictureShape> picture;
  Check(swf::PictureShape::Make(2800, 2600, 5200, 4400, 32, 24, jpeg, picture));
  Check(frame.AddObject(*picture));

  swf::CircleShape bitmapCircle(6600, 3500, 800);
  Check(bitmapCircle.SetBitmapFill(32, 24, jpeg));
  Check(frame.AddObject(bitmapCircle));

  swf::RectangleShape turned(400, 4800, 2400, 5200);
  turned.SetSolidFill(Color::Rgba(0, 0, 255, 255));
  turned.Rotate(90 * 65536);
  Check(frame.AddObject(turned));

  return MovieCase("shapes", 400, 300, 12,
                   {
                       {70, 60, 255, 0, 0, 8},       // solid rectangle
                       {150, 60, 255, 255, 0, 24},   // linear gradient, first colour
                       {250, 60, 0, 0, 255, 24},     // linear gradient, second colour
                       {330, 60, 255, 0, 255, 40},   // radial gradient at its centre
                       {70, 157, 0, 160, 0, 8},      // filled polygon
                       {170, 152, 255, 0, 0, 48},    // picture, top left quadrant
                       {230, 152, 0, 255, 0, 48},    // top right
                       {170, 197, 0, 0, 255, 48},    // bottom left
                       {230, 197, 255, 255, 0, 48},  // bottom right
                       {310, 155, 255, 0, 0, 48},    // circle filled with the picture
                       {70, 215, 0, 0, 255, 8},      // rectangle turned a quarter
                       {30, 250, 255, 255, 255, 8},  // where it would lie unturned
                   });
}

MovieCase Button(swf::Movie& movie) {
  swf::Frame& first = FirstFrame(movie);
  swf::RectangleShape red(0, 0, 8000, 4000);
  red.SetSolidFill(Color::Rgba(255, 0, 0, 255));
  Check(first.AddObject(red));

  auto face = std::make_shared<swf::RectangleShape>(3000, 4600, 5000, 5600);
  face->SetSolidFill(Color::Rgba(0, 0, 255, 255));
  swf::ButtonObject button(face, {0, 100, 0, 0}, {100, 0, 0, 0});
  Check(button.QueueEvent(swf::GotoFrameAction(1), 6));
  Check(first.AddObject(button));

  swf::Frame& second = *movie.GetFrame(1);
  swf::StopAction().AppendToFrame(second);
  swf::RectangleShape green(0, 0, 8000, 4000);
  green.SetSolidFill(Color::Rgba(0, 255, 0, 255));
  Check(second.AddObject(green));

  MovieCase c("button", 400, 300, 12, {{100, 100, 255, 0, 0, 8}, {200, 255, 0, 0, 255, 8}});
  c.clickX = 200;
  c.clickY = 255;
  c.hover = {{100, 100, 255, 0, 0, 8}, {200, 255, 0, 100, 255, 12}};
  c.afterClick = {{100, 100, 0, 255, 0, 8}};
  return c;
}

// The Chinese title drawn as one glyph, as the album maker draws it, in blue under the
// Latin or Greek one, in the code page that is set (one that holds Chinese).
void AddChineseTitle(swf::Frame& frame) {
  auto chinese = std::make_shared<swf::FontObject>("Title");
  Check(chinese->AddGlyph("Arial", platform::WideToAnsi(u"\u4e2d\u6587\u6807\u9898"), 'H'));
  swf::TextObject title("H", chinese);
  title.SetSolidFill(Color::Rgba(0, 0, 200, 255));
  title.Translate(400, 3000);
  Check(frame.AddObject(title));
}

// Where the titles above lie: a red one of about `redWidth` pixels from (20, 20) with at
// least `redCount` pixels of its colour, the Chinese one about 200 by 50 from (20, 150),
// and neither spilling into the band between them.
std::vector<Region> TitleRegions(int redWidth, int redCount) {
  return {{20, 15, 20 + redWidth, 70, 200, 0, 0, 40, redCount},
          {20, 145, 240, 210, 0, 0, 200, 40, 1500},
          {0, 80, 400, 140, 200, 0, 0, 40, -1},
          {0, 80, 400, 140, 0, 0, 200, 40, -1}};
}

// Two titles drawn as single glyphs, as the album maker draws them: a Latin one and
// a Chinese one in code page 936.
MovieCase Titles(swf::Movie& movie) {
  swf::Frame& frame = FirstFrame(movie);

  auto latin = std::make_shared<swf::FontObject>("Arial");
  Check(latin->AddGlyph("Arial", "Hello", 'H'));
  swf::TextObject hello("H", latin);
  hello.SetSolidFill(Color::Rgba(200, 0, 0, 255));
  hello.Translate(400, 400);
  Check(frame.AddObject(hello));

  if (!platform::SetAnsiCodePage(936)) std::exit(1);
  AddChineseTitle(frame);
  platform::SetAnsiCodePage(1252);

  MovieCase c("titles", 400, 300, 12, {{380, 20, 255, 255, 255, 8}});
  // "Hello" is about 120 by 40 pixels. Strokes fill a good part of each box.
  c.regions = TitleRegions(130, 600);
  return c;
}

// Titles in UTF-8 (code page 65001): a Greek one made of a glyph per character,
// looked up by their Unicode codes (the font has wide codes), and a Chinese one
// drawn as one glyph, as the album maker draws it.
MovieCase UnicodeTitles(swf::Movie& movie) {
  swf::Frame& frame = FirstFrame(movie);
  if (!platform::SetAnsiCodePage(platform::kUtf8CodePage)) std::exit(1);

  const std::u16string greekTitle = u"\u0395\u03bb\u03bb\u03ac\u03b4\u03b1";
  auto greek = std::make_shared<swf::FontObject>("Arial");
  for (char16_t c : greekTitle) {
    if (greek->FindGlyph(c) < 0) Check(greek->AddGlyph("Arial", platform::WideToAnsi(std::u16string(1, c)), c));
  }
  swf::TextObject greekText(platform::WideToAnsi(greekTitle), greek);
  greekText.SetSolidFill(Color::Rgba(200, 0, 0, 255));
  greekText.Translate(400, 400);
  Check(frame.AddObject(greekText));

  AddChineseTitle(frame);
  platform::SetAnsiCodePage(1252);

  MovieCase c("unicodetitles", 400, 300, 12, {{380, 20, 255, 255, 255, 8}});
  // The Greek title is about 150 by 40 pixels.
  c.regions = TitleRegions(180, 500);
  return c;
}

// An edit field with its border and text, and a sound started in frame 0.
MovieCase FieldAndSound(swf::Movie& movie) {
  swf::Frame& frame = FirstFrame(movie);

  swf::EditTextObject field(400, 400, 4400, 1400, "Hello field");
  field.SetTextColor(0, 0, 0);
  Check(frame.AddObject(field));

  const auto wav = swftest::WavFile().Format(1, 22050, 16).Data16(swftest::SineSweep(22050, 3 * 22050)).Bytes();
  std::unique_ptr<swf::SoundObject> sound;
  Check(swf::SoundObject::Make(wav, sound));
  Check(frame.AddObject(*sound));

  MovieCase c("fieldsound", 400, 300, 12, {{20, 40, 0, 0, 0, 80}, {300, 200, 255, 255, 255, 8}});
  // The border runs along the field's left edge; its text is dark on white.
  c.regions = {{22, 22, 218, 68, 0, 0, 0, 100, 20}};
  c.audible = true;
  return c;
}

// One frame built the way the album maker builds it, through Vantor's classes: the
// picture over the whole stage, the title as one glyph fitted with MakeTextEx, an
// arrow picture and a tinted button on it that goes to the next frame.
MovieCase Album(swf::Movie&, const std::string& out, const std::string& pictures) {
  using platform::Bstr;
  auto Make = [](const char16_t* progId, REFIID iid) {
    auto object = swftest::Create<IUnknown>(progId, iid);
    if (!object) std::exit(1);
    return object;
  };
  auto movie = Make(u"Vantor.swfMovie", IID_IswfMovie).As<IswfMovie>(IID_IswfMovie);
  auto picture = Make(u"Vantor.swfObject", IID_IswfObject).As<IswfObject>(IID_IswfObject);
  auto button = Make(u"Vantor.swfObject", IID_IswfObject).As<IswfObject>(IID_IswfObject);
  auto font = Make(u"Vantor.swfObject", IID_IswfObject).As<IswfObject>(IID_IswfObject);
  auto title = Make(u"Vantor.swfObject", IID_IswfObject).As<IswfObject>(IID_IswfObject);
  auto action = Make(u"Vantor.swfAction", IID_IswfAction).As<IswfAction>(IID_IswfAction);
  const Bstr jpeg = Bstr::FromUtf8(pictures + "/quadrants.jpg");
  auto check = [](HRESULT hr) {
    if (FAILED(hr)) {
      std::fprintf(stderr, "player_movies: album: 0x%08X %s\n", static_cast<unsigned>(hr), swftest::LastErrorText().c_str());
      std::exit(1);
    }
  };

  check(movie->SetSize(6000, 4000));
  check(movie->SetFrameRate(12));
  check(movie->SetFrameBkColor(255, 255, 255));
  check(action->MakeActionStop());
  check(movie->AddAction(action.get()));
  check(picture->MakePicture(0, 0, 6000, 4000, 32, 24, jpeg));
  check(picture->SetDepth(1));
  check(movie->AddObject(picture.get()));
  check(font->MakeFont(Bstr::FromUtf8("Arial")));
  check(font->AddGlyph(Bstr::FromUtf8("Arial"), Bstr::FromUtf8("Album title"), 'H'));
  check(title->MakeTextEx(Bstr::FromUtf8("Hi"), font.get(), 200, 200, 600));
  check(title->SetSolidFill(0, 0, 0, 255));
  check(movie->AddObject(title.get()));
  check(picture->MakePicture(5400, 3400, 5800, 3800, 32, 24, jpeg));
  check(movie->AddObject(picture.get()));
  check(button->MakeButtonSimple(picture.get(), 128, 34, 34, 0, 128, -128, 0, 0));
  check(action->MakeActionGotoFrame(1));
  check(button->QueueEvent(action.get(), 6));
  check(movie->AddObject(button.get()));

  check(movie->GotoFrame(1));
  check(picture->MakeRectangle(0, 0, 6000, 4000));
  check(picture->SetSolidFill(0, 255, 0, 255));
  check(movie->AddObject(picture.get()));
  check(movie->WriteMovie(kWriteMovieGuard, Bstr::FromUtf8(out + "/album.swf")));

  MovieCase c("album", 300, 200, 12, {{75, 150, 0, 0, 255, 48}, {225, 150, 255, 255, 0, 48}});
  c.regions = {{5, 5, 150, 45, 0, 0, 0, 60, 80}};  // the title's strokes
  c.clickX = 280;
  c.clickY = 180;
  c.hover = {{75, 150, 0, 0, 255, 48}};
  c.afterClick = {{150, 100, 0, 255, 0, 8}};
  return c;
}

// Pictavo's messages while it makes a movie here: only failures are shown.
class FailuresOnStderr : public UserInterface {
 public:
  explicit FailuresOnStderr(const char* movie) : movie_(movie) {}
  void ShowMessage(const std::string& text, MessageIcon icon) override {
    if (icon != MessageIcon::Information) std::fprintf(stderr, "player_movies: %s: %s\n", movie_, text.c_str());
  }
  void SetBusy(bool) override {}

 private:
  const char* movie_;
};

// An album made by Pictavo's engine from four pictures of one colour each, waiting on
// the first; its arrows lead from picture to picture.
MovieCase PictavoAlbum(const std::string& out, const std::string& fixtures) {
  FailuresOnStderr ui("pictavo");
  AlbumModel album;
  const char* const names[] = {"black", "blue", "yellow", "purple"};
  // Heavy strokes, so that some pixels show the title's own colour.
  const char* const titles[] = {"HHHHHHHHHHHH", "Two", "Three", "Four"};
  for (int i = 0; i < 4; ++i) album.Pages.push_back({fixtures + "/album/" + names[i] + ".jpg", titles[i], "arrow"});
  album.Options.Autoplay = false;
  album.Options.SavePath = out + "/pictavo.swf";
  album.Options.ImageFolder = PICTAVO_IMAGES;
  if (!AlbumMaker(ui).Create(album)) std::exit(1);

  // The arrows lie 5 pixels wide side by side from x 270, y 190 to 195: first,
  // previous, next, last.
  const auto centre = [](int r, int g, int b) { return std::vector<Probe>{{150, 100, r, g, b, 40}}; };
  MovieCase c("pictavo", 300, 200, 1, centre(0, 0, 0));
  c.regions = {{0, 0, 100, 25, 100, 255, 128, 66, 10}};  // the title in light green (on black)
  c.clicks = {{"next", 282, 192, centre(0, 0, 255)},
              {"last", 287, 192, centre(128, 0, 128)},
              {"previous", 277, 192, centre(255, 255, 0)},
              {"first", 272, 192, centre(0, 0, 0)}};
  return c;
}

// A 64 x 48 picture as a camera stores it with the EXIF `orientation`: its pixels
// turned or mirrored the other way, so that shown as the tag asks, the quadrants are
// `marker` at the top left, then green, blue and black. Encoded by cjpeg; the EXIF
// segment follows SOI.
std::string CameraPicture(const std::string& out, int orientation, const int (&marker)[3]) {
  constexpr int kWidth = 64, kHeight = 48;
  const bool transposed = orientation >= 5;
  const int w = transposed ? kHeight : kWidth, h = transposed ? kWidth : kHeight;
  std::string ppm = "P6\n" + std::to_string(w) + " " + std::to_string(h) + "\n255\n";
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Where the stored pixel (x, y) is shown.
      const int shown[8][2] = {{x, y}, {w - 1 - x, y}, {w - 1 - x, h - 1 - y}, {x, h - 1 - y},
                               {y, x}, {h - 1 - y, x}, {h - 1 - y, w - 1 - x}, {y, w - 1 - x}};
      const bool right = shown[orientation - 1][0] >= kWidth / 2, bottom = shown[orientation - 1][1] >= kHeight / 2;
      const int quadrants[4][3] = {{marker[0], marker[1], marker[2]}, {0, 255, 0}, {0, 0, 255}, {0, 0, 0}};
      for (const int c : quadrants[(bottom ? 2 : 0) + (right ? 1 : 0)]) ppm += static_cast<char>(c);
    }
  }
  const std::string stem = out + "/camera" + std::to_string(orientation);
  std::ofstream(stem + ".ppm", std::ios::binary) << ppm;
  if (std::system(("cjpeg -quality 95 " + stem + ".ppm > " + stem + ".cjpeg").c_str()) != 0) {
    std::fprintf(stderr, "player_movies: cjpeg failed\n");
    std::exit(1);
  }
  std::string jpeg = swftest::FileContents(stem + ".cjpeg");
  // Little-endian TIFF with one IFD entry: the orientation, a short.
  const char exif[] = {'\xFF', '\xE1', 0, 34, 'E', 'x', 'i', 'f', 0, 0, 'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0,
                       0x12, 1, 3, 0, 1, 0, 0, 0, static_cast<char>(orientation), 0, 0, 0, 0, 0, 0, 0};
  jpeg.insert(2, exif, sizeof exif);
  std::ofstream(stem + ".jpg", std::ios::binary) << jpeg;
  return stem + ".jpg";
}

// An album made by Pictavo's engine from eight camera pictures, one for each EXIF
// orientation: each frame shows its picture upright over the whole stage. Each
// picture's top-left quadrant has a colour of its own, so that every frame is told
// from the one before; the arrows lead from one to the next.
MovieCase UprightAlbum(const std::string& out) {
  FailuresOnStderr ui("upright");
  const int markers[8][3] = {{255, 0, 0},   {255, 255, 0}, {255, 0, 255},   {0, 255, 255},
                             {255, 128, 0}, {128, 0, 255}, {255, 255, 255}, {128, 128, 128}};
  AlbumModel album;
  for (int i = 1; i <= 8; ++i) album.Pages.push_back({CameraPicture(out, i, markers[i - 1]), "-", "arrow"});
  album.Options.Autoplay = false;
  album.Options.SavePath = out + "/upright.swf";
  album.Options.ImageFolder = PICTAVO_IMAGES;
  if (!AlbumMaker(ui).Create(album)) std::exit(1);

  // The quadrants' middles, and corners of the stage away from the title and the arrows.
  const auto upright = [](const int (&marker)[3]) {
    return std::vector<Probe>{{90, 60, marker[0], marker[1], marker[2], 48}, {210, 60, 0, 255, 0, 48},
                              {90, 150, 0, 0, 255, 48},  {210, 150, 0, 0, 0, 48},
                              {296, 3, 0, 255, 0, 48},   {3, 196, 0, 0, 255, 48},
                              {296, 196, 0, 0, 0, 48}};
  };
  MovieCase c("upright", 300, 200, 1, upright(markers[0]));
  for (int i = 2; i <= 8; ++i)
    c.clicks.push_back({"next to orientation " + std::to_string(i), 282, 192, upright(markers[i - 1])});
  return c;
}

// A 4:3 picture in an album that keeps proportions: white bars at its sides.
MovieCase PictavoFitAlbum(const std::string& out, const std::string& fixtures) {
  FailuresOnStderr ui("pictavo-fit");
  AlbumModel album;
  album.Pages.push_back({fixtures + "/album/blue.jpg", "Fit", std::nullopt});  // 64 x 48
  album.Options.Autoplay = false;
  album.Options.SavePath = out + "/pictavo-fit.swf";
  album.Options.ImageFolder = PICTAVO_IMAGES;
  album.Options.KeepProportions = true;
  if (!AlbumMaker(ui).Create(album)) std::exit(1);
  // 267 pixels wide from x 17.
  return MovieCase("pictavo-fit", 300, 200, 1,
                   {{8, 100, 255, 255, 255, 16},
                    {292, 100, 255, 255, 255, 16},
                    {24, 100, 0, 0, 255, 40},
                    {150, 100, 0, 0, 255, 40},
                    {276, 100, 0, 0, 255, 40}});
}

std::string Json(const std::vector<Region>& regions) {
  std::string out = "[";
  for (const Region& r : regions) {
    if (out.size() > 1) out += ",";
    out += "{\"box\":[" + std::to_string(r.x0) + "," + std::to_string(r.y0) + "," + std::to_string(r.x1) + "," +
           std::to_string(r.y1) + "],\"rgb\":[" + std::to_string(r.r) + "," + std::to_string(r.g) + "," +
           std::to_string(r.b) + "],\"tolerance\":" + std::to_string(r.tolerance) +
           ",\"minCount\":" + std::to_string(r.minCount) + "}";
  }
  return out + "]";
}

std::string Json(const std::vector<Probe>& probes) {
  std::string out = "[";
  for (const Probe& p : probes) {
    if (out.size() > 1) out += ",";
    out += "{\"x\":" + std::to_string(p.x) + ",\"y\":" + std::to_string(p.y) + ",\"rgb\":[" +
           std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b) +
           "],\"tolerance\":" + std::to_string(p.tolerance) + "}";
  }
  return out + "]";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: player_movies <output folder> <fixtures folder>\n");
    return 2;
  }
  const std::string out = argv[1];
  const std::string fixtures = argv[2];

  // The album frame goes through Vantor's classes: register it into a registry of our own.
  setenv("VANTOR_REGISTRY", (out + "/registry.reg").c_str(), 1);
  const std::string registration = std::string(REGSVR_TOOL) + " " + VANTOR_LIBRARY + " > /dev/null";
  if (std::system(registration.c_str()) != 0) return 1;

  const std::vector<std::function<MovieCase(swf::Movie&)>> makers = {
      [&](swf::Movie& m) { return Shapes(m, fixtures); },
      [](swf::Movie& m) { return Button(m); },
      [](swf::Movie& m) { return Titles(m); },
      [](swf::Movie& m) { return UnicodeTitles(m); },
      [](swf::Movie& m) { return FieldAndSound(m); },
      [&](swf::Movie& m) { return Album(m, out, fixtures); },
      [&](swf::Movie&) { return PictavoAlbum(out, fixtures); },
      [&](swf::Movie&) { return UprightAlbum(out); },
      [&](swf::Movie&) { return PictavoFitAlbum(out, fixtures); },
  };
  std::string manifest = "[";
  for (const auto& make : makers) {
    swf::Movie movie;
    const MovieCase c = make(movie);
    const std::string path = out + "/" + c.name + ".swf";
    if (movie.FrameCount() > 0) {
      Check(movie.SetFrameRate(c.frameRate));
      Check(movie.Write(path));
    }
    CheckStructure(path);
    if (manifest.size() > 1) manifest += ",\n";
    std::string click = "null";
    if (c.clickX >= 0) click = '[' + std::to_string(c.clickX) + ',' + std::to_string(c.clickY) + ']';
    std::string clicks = "[";
    for (const Click& step : c.clicks) {
      if (clicks.size() > 1) clicks += ",";
      clicks += "{\"name\":\"" + step.name + "\",\"at\":[" + std::to_string(step.x) + "," + std::to_string(step.y) +
                "],\"probes\":" + Json(step.after) + "}";
    }
    clicks += "]";
    manifest += "{\"name\":\"" + c.name + "\",\"file\":\"" + c.name + ".swf\",\"width\":" +
                std::to_string(c.width) + ",\"height\":" + std::to_string(c.height) +
                ",\"frameRate\":" + std::to_string(c.frameRate) + ",\"probes\":" + Json(c.probes) +
                ",\"hover\":" + Json(c.hover) + ",\"afterClick\":" + Json(c.afterClick) +
                ",\"regions\":" + Json(c.regions) + ",\"audible\":" + (c.audible ? "true" : "false") +
                ",\"click\":" + click + ",\"clicks\":" + clicks + "}";
  }
  std::ofstream(out + "/movies.json") << manifest << "]\n";
  return 0;
}
