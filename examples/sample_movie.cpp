// Writes a sample movie of what the SWF core can draw and prints its path:
// frame 0 shows every kind of shape and fill, a picture and a title in an installed
// font and an edit field, frame 1 a second page;
// each frame stops, and a button on each jumps to the other.

#include <cstdio>
#include <memory>
#include <string>

#include "swf/interactive/Action.h"
#include "swf/interactive/ButtonObject.h"
#include "swf/movie/Movie.h"
#include "swf/shapes/OvalShape.h"
#include "swf/shapes/PictureShape.h"
#include "swf/shapes/PolygonShape.h"
#include "swf/shapes/RectangleShape.h"
#include "swf/text/EditTextObject.h"
#include "swf/text/FontObject.h"
#include "swf/text/TextObject.h"

namespace {

void Check(const swf::Status& status) {
  if (!status.ok()) {
    std::fprintf(stderr, "sample_movie: %s\n", status.Message().c_str());
    std::exit(1);
  }
}

// A button in the lower right that jumps to `target`.
std::unique_ptr<swf::ButtonObject> JumpButton(int32_t target, const swf::Color& color) {
  auto face = std::make_shared<swf::RectangleShape>(9400, 6600, 10600, 7600);
  face->SetSolidFill(color);
  auto button = std::make_unique<swf::ButtonObject>(face, swf::ButtonObject::ColorOffset{60, 60, 60, 0},
                                                    swf::ButtonObject::ColorOffset{-60, -60, -60, 0});
  Check(button->QueueEvent(swf::GotoFrameAction(target), 6));
  return button;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "sample.swf";
  const std::string picturePath = argc > 2 ? argv[2] : SAMPLE_PICTURE;

  swf::Movie movie;
  movie.SetFrameRate(12);
  swf::Frame& first = *movie.GetFrame(0);
  first.SetBackground(0xFFFFFF);
  first.AddAction(swf::StopAction());

  swf::RectangleShape rect(400, 400, 2400, 1600);
  rect.SetSolidFill(swf::Color::Rgba(220, 40, 40, 255));
  Check(first.AddObject(rect));

  swf::OvalShape oval(2800, 400, 5200, 1600);
  Check(oval.SetLinearFill(swf::Color::Rgba(255, 200, 0, 255), swf::Color::Rgba(0, 120, 255, 255)));
  Check(first.AddObject(oval));

  swf::CircleShape circle(6400, 1000, 600);
  Check(circle.SetRadialFill(swf::Color::Rgba(255, 255, 255, 255), swf::Color::Rgba(0, 150, 0, 255)));
  Check(first.AddObject(circle));

  swf::PolygonShape star(8400, 400);
  star.AddStraightLine(400, 1000);
  star.AddCurvedLine(600, 0, 400, 200);
  star.AddStraightLine(-1400, 0);
  star.AddNewPath(8000, 1400);
  star.AddStraightLine(800, 0);
  star.SetNoFill();
  Check(star.SetLineWidth(60));
  star.SetLineColor(swf::Color::Rgba(0, 0, 160, 255));
  Check(first.AddObject(star));

  swf::JpegBytes jpeg;
  Check(swf::ReadJpegFile(picturePath, jpeg));
  std::unique_ptr<swf::PictureShape> picture;
  Check(swf::PictureShape::Make(400, 2200, 3600, 4600, 32, 24, jpeg, picture));
  Check(first.AddObject(*picture));

  swf::CircleShape filled(5400, 3400, 1200);
  Check(filled.SetBitmapFill(32, 24, jpeg));
  filled.Rotate(30 * 65536);
  Check(first.AddObject(filled));

  // The title is drawn as one glyph, so any text the installed font covers shows.
  auto font = std::make_shared<swf::FontObject>("Arial");
  Check(font->AddGlyph("Arial", "What the core can draw", 'T'));
  swf::TextObject title("T", font);
  title.SetSolidFill(swf::Color::Rgba(20, 40, 120, 255));
  title.Translate(400, 5200);
  Check(first.AddObject(title));

  swf::EditTextObject field(7000, 2400, 10600, 3000, "Type here");
  Check(first.AddObject(field));

  auto next = JumpButton(1, swf::Color::Rgba(40, 160, 40, 255));
  Check(first.AddObject(*next));

  swf::Frame& second = *movie.GetFrame(1);
  second.SetBackground(0xE0E0E0);
  second.AddAction(swf::StopAction());
  swf::RectangleShape page(400, 400, 10600, 6000);
  page.SetSolidFill(swf::Color::Rgba(255, 240, 200, 255));
  Check(second.AddObject(page));
  auto back = JumpButton(0, swf::Color::Rgba(160, 40, 160, 255));
  Check(second.AddObject(*back));

  Check(movie.Write(path));
  std::printf("%s\n", path.c_str());
  return 0;
}
