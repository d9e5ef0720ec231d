/*
 * Makes and inspects test JPEGs through TurboJPEG: MakeJpeg encodes a gradient, JpegInBitmap
 * strips a bitmap's leading marker pair, and DecodedSize reports the size of what fully decodes.
 */
#include "tests/album/TestJpeg.h"

#include <turbojpeg.h>

#include <algorithm>
#include <array>

namespace swftest {

Bytes MakeJpeg(int width, int height) {
  std::vector<unsigned char> pixels(static_cast<size_t>(width) * height * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      unsigned char* p = &pixels[(static_cast<size_t>(y) * width + x) * 3];
      // Red rises with x and green with y, from 0 toward 255; at width 64, x 32 gives 127.
      p[0] = static_cast<unsigned char>(x * 255 / width);
      p[1] = static_cast<unsigned char>(y * 255 / height);
      p[2] = static_cast<unsigned char>((x ^ y) & 0xFF);
    }
  tjhandle encoder = tjInitCompress();
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  Bytes bytes;
  // A pitch of 0 lets TurboJPEG take each row as width times 3 bytes; a failed encode returns
  // empty bytes.
  if (tjCompress2(encoder, pixels.data(), width, 0, height, TJPF_RGB, &jpeg, &size, TJSAMP_420, 90, 0) == 0)
    bytes.assign(jpeg, jpeg + size);
  tjFree(jpeg);
  tjDestroy(encoder);
  return bytes;
}

Bytes JpegInBitmap(const Bytes& imageData) {
  static constexpr std::array<uint8_t, 4> kPlayersHeader = {0xFF, 0xD9, 0xFF, 0xD8};
  if (imageData.size() >= 4 && std::equal(kPlayersHeader.begin(), kPlayersHeader.end(), imageData.begin()))
    return Bytes(imageData.begin() + 4, imageData.end());
  return imageData;
}

JpegDimensions DecodedSize(const Bytes& jpeg) {
  tjhandle decoder = tjInitDecompress();
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  std::vector<unsigned char> pixels;
  JpegDimensions size;
  if (tjDecompressHeader3(decoder, jpeg.data(), jpeg.size(), &width, &height, &subsampling, &colourspace) == 0) {
    pixels.resize(static_cast<size_t>(width) * height * 3);
    // The size is set only when the whole image decodes, so a readable header over broken data
    // still gives 0 x 0.
    if (tjDecompress2(decoder, jpeg.data(), jpeg.size(), pixels.data(), width, 0, height, TJPF_RGB, 0) == 0)
      size = {width, height};
  }
  tjDestroy(decoder);
  return size;
}

}  // namespace swftest
