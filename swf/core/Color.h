/*
 * Holds one colour; HasAlpha alone decides whether Write emits alpha, so Rgb keeps alpha at 255
 * but never writes it.
 */
#pragma once

#include <cstdint>

namespace swf {

class SwfBuffer;

// RGB or RGBA.
struct Color {
  uint8_t Red = 0;
  uint8_t Green = 0;
  uint8_t Blue = 0;
  uint8_t Alpha = 255;
  bool HasAlpha = false;

  static Color Rgb(uint8_t r, uint8_t g, uint8_t b) { return Color{r, g, b, 255, false}; }
  static Color Rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { return Color{r, g, b, a, true}; }
  // Red in bits 0..7, green 8..15, blue 16..23, alpha 24..31.
  static Color Packed(uint32_t rgba) {
    // For example 0x80FF0000 gives red 0, green 0, blue 255 and alpha 128.
    return Rgba(rgba & 0xFF, (rgba >> 8) & 0xFF, (rgba >> 16) & 0xFF, rgba >> 24);
  }

  void Write(SwfBuffer& buffer) const;

  bool operator==(const Color&) const = default;
};

}  // namespace swf
