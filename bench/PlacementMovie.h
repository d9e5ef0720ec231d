#pragma once

#include <memory>
#include <vector>

#include "swf/movie/Movie.h"
#include "swf/shapes/RectangleShape.h"

// Fills a movie with `frames` frames of `perFrame` placements of distinct shapes
// whose depth keys vary, so that writing it sorts every placement.
inline std::vector<std::unique_ptr<swf::RectangleShape>> FillWithPlacements(swf::Movie& movie, int frames,
                                                                           int perFrame) {
  std::vector<std::unique_ptr<swf::RectangleShape>> shapes;
  for (int i = 0; i < perFrame; ++i) {
    shapes.push_back(std::make_unique<swf::RectangleShape>(i * 10, 0, i * 10 + 100, 100));
    shapes.back()->SetDepth((i * 37) % perFrame);
  }
  for (int f = 0; f < frames; ++f) {
    swf::Frame& frame = *movie.GetFrame(f);
    for (auto& shape : shapes) (void)frame.AddObject(*shape);
  }
  return shapes;
}
