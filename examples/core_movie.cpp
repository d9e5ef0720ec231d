// Builds a small movie with the SWF core directly, without the automation layer:
// a red rectangle on frame 1 that moves right on frame 2, and a circle behind it.
//
//   core_movie [OUT.swf]     (default: core_movie.swf)
#include <cstdio>
#include <string>

#include "swf/core/Color.h"
#include "swf/interactive/Action.h"
#include "swf/movie/Movie.h"
#include "swf/shapes/OvalShape.h"
#include "swf/shapes/RectangleShape.h"

namespace {

bool Add(swf::Frame& frame, swf::DisplayObject& object) {
  const swf::Status added = frame.AddObject(object);
  if (!added.ok()) std::fprintf(stderr, "core_movie: %s\n", added.Message().c_str());
  return added.ok();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "core_movie.swf";

  swf::Movie movie;
  // Settings out of range are refused with a reason; these are in range.
  if (!movie.SetSize(4000, 3000).ok() || !movie.SetFrameRate(2).ok()) return 1;  // twips: 200 x 150 pixels

  // Objects hold only what they are; nothing is encoded yet.
  swf::RectangleShape rectangle(400, 400, 1600, 1200);
  rectangle.SetSolidFill(swf::Color::Rgba(220, 40, 40, 255));
  swf::CircleShape circle(2000, 1500, 800);
  circle.SetSolidFill(swf::Color::Rgba(40, 120, 220, 255));
  circle.SetDepth(0);  // a lower depth key draws behind

  // Adding makes the tags: the definition the first time, then a placement.
  swf::Frame& first = *movie.GetFrame(0);
  first.SetBackground(0xF0F0F0);
  if (!Add(first, rectangle) || !Add(first, circle)) return 1;

  // The same rectangle again: no new definition, a placement with a matrix.
  swf::Frame& second = *movie.GetFrame(1);
  second.RemoveObject(rectangle);
  rectangle.Translate(1200, 0);
  if (!Add(second, rectangle)) return 1;
  swf::StopAction().AppendToFrame(second);

  // Writing assigns the final depths, encodes every tag and replaces the file.
  if (swf::Status written = movie.Write(path); !written.ok()) {
    std::fprintf(stderr, "core_movie: %s: %s\n", path.c_str(), written.Message().c_str());
    return 1;
  }
  std::printf("%s\n", path.c_str());
  return 0;
}
