/*
 * Makes a picture shape and hands it to the caller only after the bitmap fill has been accepted.
 */
#include "swf/shapes/PictureShape.h"

namespace swf {

Status PictureShape::Make(int32_t xmin, int32_t ymin, int32_t xmax, int32_t ymax,
                          int32_t bitmapWidth, int32_t bitmapHeight, JpegBytes data,
                          std::unique_ptr<PictureShape>& picture) {
  std::unique_ptr<PictureShape> made(new PictureShape(xmin, ymin, xmax, ymax));
  if (Status status = made->SetBitmapFill(bitmapWidth, bitmapHeight, std::move(data)); !status.ok()) {
    return status;
  }
  (void)made->SetLineWidth(0);
  picture = std::move(made);
  return Status::Ok();
}

}  // namespace swf
