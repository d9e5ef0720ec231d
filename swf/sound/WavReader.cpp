/*
 * Parses a RIFF/WAVE file's chunk headers without loading its samples. ReadWav checks the 12-byte
 * RIFF/WAVE header, then walks the chunks up to the end of the file. It hands the format chunk's
 * first bytes to ReadFormat, which fills WavAudio and refuses anything but 8-to-32-bit mono or
 * stereo PCM. The data chunk must come after it; it gives the frame count and offset and ends the
 * walk.
 */
#include "swf/sound/WavReader.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "swf/core/Trace.h"

namespace swf {
namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatExtensible = 0xFFFE;
constexpr uint32_t kMinSampleRate = 1000;
// The common fields, the extension's size and fields, and the first two bytes of
// the sub-format identifier.
constexpr size_t kFormatBytesRead = 26;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
// Little-endian reads. The top byte is widened to 32 bits first, so shifting it by 24 never
// reaches an int's sign bit.
uint32_t U32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }

// Names for the trace and for refusals; most of them end in a line break.
const char* FormatName(uint16_t tag) {
  switch (tag) {
    case 1: return "WAVE_FORMAT_PCM\n";
    case 2: return "WAVE_FORMAT_ADPCM\n";
    case 5: return "WAVE_FORMAT_IBM_CVSD\n";
    case 6: return "WAVE_FORMAT_ALAW\n";
    case 7: return "WAVE_FORMAT_MULAW\n";
    case 16: return "WAVE_FORMAT_OKI_ADPCM";
    case 17: return "WAVE_FORMAT_DVI_ADPCM or WAVE_FORMAT_IMA_ADPCM\n";
    case 21: return "WAVE_FORMAT_DIGISTD\n";
    case 22: return "WAVE_FORMAT_DIGIFIX\n";
    case 32: return "WAVE_FORMAT_YAMAHA_ADPCM\n";
    case 33: return "WAVE_FORMAT_SONARC\n";
    case 34: return "WAVE_FORMAT_DSPGROUP_TRUESPEECH\n";
    case 35: return "WAVE_FORMAT_ECHOSC1\n";
    case 36: return "WAVE_FORMAT_AUDIOFILE_AF18\n";
    case 257: return "IBM_FORMAT_MULAW\n";
    case 258: return "IBM_FORMAT_ALAW\n";
    case 259: return "IBM_FORMAT_ADPCM\n";
    case 512: return "WAVE_FORMAT_CREATIVE_ADPCM\n";
    default: return "WAVE_FORMAT_UNKNOWN";
  }
}

Status Refuse(const std::string& why) { return Status::Unsupported("the sound cannot be used: " + why); }

// The format chunk: which PCM layout the data has.
Status ReadFormat(std::span<const uint8_t> chunk, WavAudio& audio) {
  Trace("Format Chunk\n");
  // The 16 bytes hold the tag, channels, rate, average bytes per second, block align and bits per
  // sample, at offsets 0, 2, 4, 8, 12 and 14.
  if (chunk.size() < 16) return Refuse("its format chunk is too short");
  const uint8_t* p = chunk.data();
  uint16_t format = U16(p);
  audio.Channels = U16(p + 2);
  audio.SampleRate = U32(p + 4);
  const uint16_t blockAlign = U16(p + 12);
  audio.BitsPerSample = U16(p + 14);
  Trace("Common Fields:\n");
  Trace("  Format Tag %04Xh:  %s", format, FormatName(format));
  Trace("  %u Channels\n", static_cast<unsigned>(audio.Channels));
  Trace("  %u Samples Per Second\n", audio.SampleRate);
  Trace("  %u Average Bytes Per Second\n", U32(p + 8));
  Trace("  Block Align %u\n", blockAlign);
  Trace("Format Specific Fields:\n");
  Trace("  %u Bits Per Sample\n", static_cast<unsigned>(audio.BitsPerSample));

  // The extensible format names its real format in the first two bytes of its
  // sub-format identifier.
  if (format == kFormatExtensible && chunk.size() >= 26) format = U16(p + 24);
  // At most 26 bytes reach here. A shorter extensible chunk keeps its extensible tag and is
  // refused here as not PCM.
  if (format != kFormatPcm) {
    Trace("  NOT YET SUPPORTED\n");
    // The trace's format names end in a line break; a reason is one line.
    std::string name = FormatName(format);
    if (name.back() == '\n') name.pop_back();
    return Refuse("it is not PCM but " + name);
  }
  // Checked here so that FrameBytes is at least 1 when the data chunk is divided by it.
  if (audio.Channels < 1 || audio.Channels > 2) {
    return Refuse("it has " + std::to_string(audio.Channels) + " channels; a movie plays mono or stereo");
  }
  const int bits = audio.BitsPerSample;
  if (bits != 8 && bits != 16 && bits != 24 && bits != 32) {
    return Refuse("its samples are " + std::to_string(bits) + " bits wide, not 8, 16, 24 or 32");
  }
  // Lower rates would have to be stretched more than fivefold to play.
  if (audio.SampleRate < kMinSampleRate) {
    return Refuse("its sample rate is " + std::to_string(audio.SampleRate) + " Hz, below the " +
                  std::to_string(kMinSampleRate) + " Hz a movie can play");
  }
  return Status::Ok();
}

}  // namespace

Status ReadWav(platform::ByteSource& file, WavAudio& audio) {
  // Resetting first keeps fields from an earlier call out of the result.
  audio = WavAudio{};
  std::array<uint8_t, 12> riff{};
  // A file shorter than 12 bytes is not read; the check below refuses it.
  if (file.Size() >= riff.size()) {
    if (Status status = file.Read(0, riff); !status.ok()) return status;
  }
  if (file.Size() < riff.size() || std::memcmp(riff.data(), "RIFF", 4) != 0) {
    Trace("Not a RIFF format file\n");
    return Refuse("it is not a RIFF file");
  }
  if (std::memcmp(riff.data() + 8, "WAVE", 4) != 0) {
    Trace("Not a WAVE file\n");
    return Refuse("it is not a WAVE file");
  }
  // Chunks are bounded by the file, not by the RIFF size: streaming tools write
  // that size before they know it, too large or too small.
  const uint64_t end = file.Size();
  bool haveFormat = false;
  uint64_t pos = 12;
  // Stops once fewer than 8 bytes remain for a chunk header, so a skipped chunk whose size runs
  // past the end simply ends the walk.
  while (pos + 8 <= end) {
    std::array<uint8_t, 8> header{};
    if (Status status = file.Read(pos, header); !status.ok()) return status;
    const uint32_t size = U32(header.data() + 4);
    Trace("\n----- Chunk ID %lx, Size %ld -----\n", static_cast<unsigned long>(U32(header.data())),
          static_cast<long>(size));
    const uint64_t body = pos + 8;
    // Cannot underflow: the loop condition keeps body at or below end.
    const uint64_t available = end - body;
    if (std::memcmp(header.data(), "fmt ", 4) == 0) {
      if (size > available) return Refuse("its format chunk is cut short");
      // Only the fields up to the extensible format's sub-format are read.
      std::array<uint8_t, kFormatBytesRead> format{};
      // A chunk shorter than 16 bytes is read whole and refused by ReadFormat; a longer one is
      // read up to 26 bytes.
      const std::span<uint8_t> chunk(format.data(), std::min<size_t>(size, format.size()));
      if (Status status = file.Read(body, chunk); !status.ok()) return status;
      if (Status status = ReadFormat(chunk, audio); !status.ok()) return status;
      // A later format chunk would overwrite this one.
      haveFormat = true;
    } else if (std::memcmp(header.data(), "data", 4) == 0) {
      Trace("Data Chunk\n");
      if (!haveFormat) {
        Trace("Warning Format Chunk not defined before Data Chunk\n");
        return Refuse("its data chunk comes before its format chunk");
      }
      if (size > available) {
        Trace("Warning Read %d of %d bytes\n", static_cast<int>(available), static_cast<int>(size));
        return Refuse("the file is cut short: its data chunk holds " + std::to_string(size) + " bytes, the file " +
                      std::to_string(available));
      }
      // A trailing partial frame is dropped. E.g. stereo 16-bit audio has 4-byte frames, so 10
      // data bytes give 2 frames.
      audio.Frames = size / audio.FrameBytes();
      audio.DataOffset = body;
      return Status::Ok();
    } else {
      Trace("Unknown Chunk\n");
    }
    // Chunks are padded to an even length: a 5-byte chunk whose body starts at 20 puts the next
    // header at 26.
    pos = body + size + (size & 1);
  }
  // Reached when the walk runs out of file without a data chunk.
  return Refuse(haveFormat ? "it has no data chunk" : "it has no format chunk");
}

}  // namespace swf
