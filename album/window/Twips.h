#pragma once

#include <QRect>

#include <cmath>

// The window's layout is given in twips; the screen has 96 dots an inch, 15 twips a pixel.
constexpr int TwipsPerPixel = 15;

inline int TwipsToPixels(int twips) { return static_cast<int>(std::lround(twips / static_cast<double>(TwipsPerPixel))); }

inline QRect TwipsRect(int left, int top, int width, int height) {
  return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}
