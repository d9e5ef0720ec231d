/*
 * Builds and writes a transform matrix record in which the scale, rotate and translate pairs each
 * get their own width, fixed at construction from the pair's larger magnitude plus a sign bit. The
 * factories choose which optional pairs are flagged; translate is written for every non-identity
 * matrix. Fits checks all values against kMaxFieldMagnitude.
 */
#include "swf/core/Matrix.h"

#include "swf/core/BitCount.h"
#include "swf/core/SwfBuffer.h"

namespace swf {

Matrix Matrix::Identity() {
  Matrix m;
  m.identity_ = true;
  return m;
}

Matrix Matrix::Translate(int32_t translateX, int32_t translateY) {
  return Matrix(false, 0, 0, false, 0, 0, translateX, translateY);
}

Matrix Matrix::ScaleTranslate(int32_t scaleX, int32_t scaleY, int32_t translateX, int32_t translateY) {
  return Matrix(true, scaleX, scaleY, false, 0, 0, translateX, translateY);
}

Matrix Matrix::ScaleRotateTranslate(int32_t scaleX, int32_t scaleY, int32_t rotateSkew0,
                                    int32_t rotateSkew1, int32_t translateX, int32_t translateY) {
  return Matrix(true, scaleX, scaleY, true, rotateSkew0, rotateSkew1, translateX, translateY);
}

Matrix::Matrix(bool hasScale, int32_t scaleX, int32_t scaleY, bool hasRotate, int32_t rotateSkew0,
               int32_t rotateSkew1, int32_t translateX, int32_t translateY)
    : hasScale_(hasScale),
      scaleBits_(BitCount(MaxMagnitude(scaleX, scaleY, 0, 0), 1)),
      scaleX_(scaleX),
      scaleY_(scaleY),
      hasRotate_(hasRotate),
      rotateBits_(BitCount(MaxMagnitude(rotateSkew0, rotateSkew1, 0, 0), 1)),
      rotateSkew0_(rotateSkew0),
      rotateSkew1_(rotateSkew1),
      translateBits_(BitCount(MaxMagnitude(translateX, translateY, 0, 0), 1)),
      translateX_(translateX),
      translateY_(translateY) {}

bool Matrix::Fits() const {
  // An identity matrix writes no fields, so its values need no check.
  return identity_ ||
         (MaxMagnitude(scaleX_, scaleY_, rotateSkew0_, rotateSkew1_) <= kMaxFieldMagnitude &&
          MaxMagnitude(translateX_, translateY_, 0, 0) <= kMaxFieldMagnitude);
}

void Matrix::Write(SwfBuffer& buffer) const {
  if (identity_) {
    // One zero byte reads as no scale, no rotation and a zero-bit translation, padded to the byte.
    buffer.WriteUI8(0);
    return;
  }
  buffer.WriteBits(hasScale_, 1);
  if (hasScale_) {
    buffer.WriteBits(scaleBits_, 5);
    buffer.WriteSignedBits(scaleX_, scaleBits_);
    buffer.WriteSignedBits(scaleY_, scaleBits_);
  }
  buffer.WriteBits(hasRotate_, 1);
  if (hasRotate_) {
    buffer.WriteBits(rotateBits_, 5);
    buffer.WriteSignedBits(rotateSkew0_, rotateBits_);
    buffer.WriteSignedBits(rotateSkew1_, rotateBits_);
  }
  buffer.WriteBits(translateBits_, 5);
  buffer.WriteSignedBits(translateX_, translateBits_);
  buffer.WriteSignedBits(translateY_, translateBits_);
  // The record ends on a byte boundary, padding its last partial byte.
  buffer.Align();
}

}  // namespace swf
