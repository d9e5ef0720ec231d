#pragma once

#include <cstdint>

namespace swf {

class SwfBuffer;

// MATRIX. Scale and rotate terms are 16.16 fixed point, the translation is in twips.
// The bit widths are computed once, at construction.
class Matrix {
 public:
  // The identity, written in its one-byte form.
  static Matrix Identity();
  // A translation alone: neither scale nor rotate terms are written.
  static Matrix Translate(int32_t translateX, int32_t translateY);
  // Scale terms and a translation; no rotate terms are written.
  static Matrix ScaleTranslate(int32_t scaleX, int32_t scaleY, int32_t translateX, int32_t translateY);
  // Every term is written, even a scale of 1 or a rotation of 0.
  static Matrix ScaleRotateTranslate(int32_t scaleX, int32_t scaleY, int32_t rotateSkew0,
                                     int32_t rotateSkew1, int32_t translateX, int32_t translateY);

  // Whether every term fits the 5-bit width fields.
  bool Fits() const;
  void Write(SwfBuffer& buffer) const;

  bool HasScale() const { return hasScale_; }
  int32_t ScaleX() const { return scaleX_; }
  int32_t ScaleY() const { return scaleY_; }
  bool HasRotate() const { return hasRotate_; }
  int32_t RotateSkew0() const { return rotateSkew0_; }
  int32_t RotateSkew1() const { return rotateSkew1_; }
  int32_t TranslateX() const { return translateX_; }
  int32_t TranslateY() const { return translateY_; }
  bool IsIdentity() const { return identity_; }

 private:
  Matrix() = default;
  Matrix(bool hasScale, int32_t scaleX, int32_t scaleY, bool hasRotate, int32_t rotateSkew0,
         int32_t rotateSkew1, int32_t translateX, int32_t translateY);

  bool hasScale_ = false;
  int scaleBits_ = 0;
  int32_t scaleX_ = 0;
  int32_t scaleY_ = 0;
  bool hasRotate_ = false;
  int rotateBits_ = 0;
  int32_t rotateSkew0_ = 0;
  int32_t rotateSkew1_ = 0;
  int translateBits_ = 0;
  int32_t translateX_ = 0;
  int32_t translateY_ = 0;
  bool identity_ = false;
};

}  // namespace swf
