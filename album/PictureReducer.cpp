/*
 * Shrinks JPEG pictures larger than needed. Reduce picks the smallest libjpeg-turbo decoding scale
 * that still covers the least size, decodes at that scale and re-encodes at quality 90 with the
 * original's orientation. It writes the copy into a temporary folder made on first use. When no
 * scale fits, or anything fails, it returns the original path and size, a failure adding a
 * message. The destructor removes the folder and every copy in it.
 */
#include "album/PictureReducer.h"

#include <turbojpeg.h>

#include <stdlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include "album/ExifOrientation.h"

namespace {

// These deleters release turbojpeg handles and buffers on every return path.
struct HandleCloser {
  void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

struct BufferFree {
  void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

constexpr int kQuality = 90;

std::string TurboError(void* handle) { return tjGetErrorStr2(handle); }

// TJSCALED rounds up: a width of 4001 at 1/8 gives (4001 + 7) / 8 = 501.
int ScaledWidth(PictureSize size, tjscalingfactor f) { return TJSCALED(size.Width, f); }
int ScaledHeight(PictureSize size, tjscalingfactor f) { return TJSCALED(size.Height, f); }

// The smallest scale below 1 whose result keeps the least size (or the picture's own
// where smaller); nullopt when there is none.
std::optional<tjscalingfactor> ChooseScale(PictureSize size, PictureSize least) {
  int count = 0;
  const tjscalingfactor* factors = tjGetScalingFactors(&count);
  const int needWidth = std::min<int>(size.Width, least.Width);
  const int needHeight = std::min<int>(size.Height, least.Height);
  std::optional<tjscalingfactor> chosen;
  for (int k = 0; factors && k < count; ++k) {
    const tjscalingfactor f = factors[k];
    if (f.num >= f.denom) continue;
    const int w = ScaledWidth(size, f), h = ScaledHeight(size, f);
    // For example, 4000 x 3000 with a least size of 1000 x 750: 1/4 gives 1000 x 750 and is kept,
    // while 1/8 gives 500 x 375 and is skipped.
    if (w < needWidth || h < needHeight) continue;
    if (!chosen || w < ScaledWidth(size, *chosen)) chosen = f;
  }
  return chosen;
}

}  // namespace

PictureReducer::PictureReducer(PictureSize least) : least_(least) {}

PictureReducer::~PictureReducer() {
  if (folder_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

PictureReducer::Result PictureReducer::Reduce(const std::string& path, PictureSize size) {
  const std::optional<tjscalingfactor> scale = ChooseScale(size, least_);
  // With no fitting scale the original is used as it is, with no error.
  if (!scale) return {path, size, ""};
  const auto fail = [&](const std::string& why) { return Result{path, size, "Cannot reduce the picture '" + path + "': " + why}; };

  std::ifstream in(path, std::ios::binary | std::ios::ate);
  // Opening at the end lets tellg give the file's length; a failed open gives -1.
  const std::streamoff length = in ? static_cast<std::streamoff>(in.tellg()) : -1;
  if (length < 0) return fail("it cannot be read.");
  std::vector<uint8_t> original(static_cast<size_t>(length));
  in.seekg(0);
  if (!in.read(reinterpret_cast<char*>(original.data()), length)) return fail("it cannot be read.");

  const Handle decoder(tjInitDecompress());
  if (!decoder) return fail("the decoder cannot start.");
  int width = 0, height = 0, subsampling = 0, colourspace = 0;
  if (tjDecompressHeader3(decoder.get(), original.data(), original.size(), &width, &height, &subsampling,
                          &colourspace) != 0)
    return fail(TurboError(decoder.get()));
  // The frame header the size came from is the one decoded.
  if (width != size.Width || height != size.Height) return fail("its frame header does not match its image.");
  // Grey pictures stay one channel and re-encode as grey; all others go through RGB and 4:2:0
  // subsampling.
  const bool grey = colourspace == TJCS_GRAY;
  const int format = grey ? TJPF_GRAY : TJPF_RGB;
  const int scaledWidth = ScaledWidth(size, *scale), scaledHeight = ScaledHeight(size, *scale);
  std::vector<unsigned char> pixels(static_cast<size_t>(scaledWidth) * scaledHeight * tjPixelSize[format]);
  // A warning (a picture cut short, say) still gives the pixels it could decode.
  if (tjDecompress2(decoder.get(), original.data(), original.size(), pixels.data(), scaledWidth, 0, scaledHeight,
                    format, 0) != 0 &&
      tjGetErrorCode(decoder.get()) != TJERR_WARNING)
    return fail(TurboError(decoder.get()));

  const Handle encoder(tjInitCompress());
  if (!encoder) return fail("the encoder cannot start.");
  unsigned char* encoded = nullptr;
  unsigned long encodedSize = 0;
  const int status = tjCompress2(encoder.get(), pixels.data(), scaledWidth, 0, scaledHeight, format, &encoded,
                                 &encodedSize, grey ? TJSAMP_GRAY : TJSAMP_420, kQuality, 0);
  // Ownership is taken before the status check, so a buffer tjCompress2 allocated is freed even
  // when it fails.
  const std::unique_ptr<unsigned char, BufferFree> owned(encoded);
  if (status != 0) return fail(TurboError(encoder.get()));
  std::vector<uint8_t> jpeg(encoded, encoded + encodedSize);
  // Re-encoding drops the Exif block, so the orientation read from the original is written back;
  // orientation 1 adds nothing.
  AddExifOrientation(jpeg, size.Orientation);

  if (folder_.empty()) {
    // The folder is made only for the first reduced picture, under TMPDIR when that is set and not
    // empty.
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pictavo-XXXXXX";
    if (!mkdtemp(pattern.data())) return fail("no temporary folder for it: " + std::string(std::strerror(errno)));
    folder_ = pattern + "/";
  }
  // Copies are numbered 1.jpg, 2.jpg and so on by a count that only grows, so names never repeat
  // within one reducer.
  const std::string reduced = folder_ + std::to_string(++written_) + ".jpg";
  std::ofstream out(reduced, std::ios::binary);
  out.write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
  // Closing flushes the file, so checking the stream afterwards also catches errors that show only
  // then.
  out.close();
  if (!out) return fail("its reduced copy '" + reduced + "' cannot be written.");
  return {reduced, {static_cast<uint16_t>(scaledWidth), static_cast<uint16_t>(scaledHeight), size.Orientation}, ""};
}
