#include "swf/shapes/JpegValidation.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <optional>

#include "platform/JpegMarkers.h"

namespace swf {
namespace {

using namespace platform::jpeg;

uint32_t BigEndian16(std::span<const uint8_t> bytes, size_t at) { return uint32_t{bytes[at]} << 8 | bytes[at + 1]; }

// What a frame header tells the scans: the coding and each component's quantisation table.
struct Frame {
  bool arithmetic = false;  // SOF9 to SOF15 need no Huffman tables
  bool progressive = false;
  bool lossless = false;  // lossless frames need no quantisation tables
  std::array<std::optional<uint8_t>, 256> quantisationTableOf{};  // by component identifier
};

// The tables defined so far, four of each kind.
struct Tables {
  std::array<bool, 4> quantisation{};
  std::array<bool, 4> dc{};
  std::array<bool, 4> ac{};
};

bool ReadFrame(uint8_t marker, std::span<const uint8_t> body, Frame& frame) {
  // Precision, height, width, the component count, then 3 bytes per component.
  const uint32_t components = body.size() > kFrameComponentCount ? body[kFrameComponentCount] : 0;
  if (components == 0 || body.size() != kFrameComponents + 3 * size_t{components} || BigEndian16(body, kFrameWidth) == 0)
    return false;
  frame.arithmetic = marker >= kFirstArithmeticFrame;
  frame.progressive = (marker & 3) == 2;
  frame.lossless = (marker & 3) == 3;
  for (size_t c = 0; c < components; ++c) {
    const size_t component = kFrameComponents + 3 * c;  // identifier, sampling factors, table
    frame.quantisationTableOf[body[component]] = body[component + 2];
  }
  return true;
}

// DQT: tables of 64 bytes (8-bit precision) or 64 words (16-bit), each after its precision and number.
bool ReadQuantisationTables(std::span<const uint8_t> body, Tables& tables) {
  size_t at = 0;
  while (at < body.size()) {
    const uint8_t precision = body[at] >> 4, number = body[at] & 15;
    const size_t size = precision == 0 ? 64 : 128;
    if (precision > 1 || number > 3 || body.size() - at - 1 < size) return false;
    tables.quantisation[number] = true;
    at += 1 + size;
  }
  return true;
}

// DHT: tables of class DC (0) or AC (1), each with its code counts by length, then its values.
bool ReadHuffmanTables(std::span<const uint8_t> body, Tables& tables) {
  size_t at = 0;
  while (at < body.size()) {
    const uint8_t tableClass = body[at] >> 4, number = body[at] & 15;
    if (tableClass > 1 || number > 3 || body.size() - at < 17) return false;
    size_t values = 0;
    for (size_t length = 1; length <= 16; ++length) values += body[at + length];
    if (values > 256 || body.size() - at - 17 < values) return false;
    (tableClass == 0 ? tables.dc : tables.ac)[number] = true;
    at += 17 + values;
  }
  return true;
}

// Motion-JPEG frames mark themselves with an APP0 segment named AVI1 and may leave out their
// Huffman tables: decoders then use the example tables of the standard, numbers 0 and 1.
bool IsMotionJpegMark(std::span<const uint8_t> body) {
  return body.size() >= 4 && std::memcmp(body.data(), "AVI1", 4) == 0;
}

// SOS: its components, each with its DC and AC table numbers, then the spectral selection
// and the successive approximation.
Status CheckScanHeader(std::span<const uint8_t> body, const Frame& frame, const Tables& tables) {
  const size_t components = body.empty() ? 0 : body[0];
  if (components == 0 || components > 4 || body.size() != 4 + 2 * components) {
    return Status::Unsupported("it is not a valid JPEG file: its scan header is damaged");
  }
  const uint8_t spectralStart = body[1 + 2 * components];
  const uint8_t approximationHigh = body[3 + 2 * components] >> 4;
  // Sequential scans code DC and AC; progressive ones DC (its refinements need no table) or AC;
  // lossless ones only differences, with the DC tables.
  const bool needsDc =
      frame.lossless || (spectralStart == 0 && !(frame.progressive && approximationHigh != 0));
  const bool needsAc = !frame.lossless && (!frame.progressive || spectralStart != 0);
  for (size_t c = 0; c < components; ++c) {
    const std::optional<uint8_t> quantisation = frame.quantisationTableOf[body[1 + 2 * c]];
    if (!quantisation) return Status::Unsupported("it is not a valid JPEG file: its scan header is damaged");
    if (!frame.lossless && (*quantisation > 3 || !tables.quantisation[*quantisation])) {
      return Status::Unsupported("it is not a valid JPEG file: its image data needs a quantisation table it does not define");
    }
    const uint8_t dc = body[2 + 2 * c] >> 4, ac = body[2 + 2 * c] & 15;
    if (!frame.arithmetic && ((needsDc && (dc > 3 || !tables.dc[dc])) || (needsAc && (ac > 3 || !tables.ac[ac])))) {
      return Status::Unsupported("it is not a valid JPEG file: its image data needs a Huffman table it does not define");
    }
  }
  return Status::Ok();
}

// Where the entropy-coded data starting at `at` ends: at the FF of the marker after it, or at the
// end of the bytes. Inside the data FF 00 stands for FF, RST0 to RST7 mark restart intervals
// and FF runs are fill.
size_t EndOfScanData(std::span<const uint8_t> bytes, size_t at) {
  for (;;) {
    const void* prefix = std::memchr(bytes.data() + at, kMarkerPrefix, bytes.size() - at);
    if (prefix == nullptr) return bytes.size();
    at = static_cast<size_t>(static_cast<const uint8_t*>(prefix) - bytes.data());
    if (at + 1 >= bytes.size()) return at;
    const uint8_t next = bytes[at + 1];
    if (next != kStuffedZero && next != kMarkerPrefix && !IsRestart(next)) return at;
    at += next == kMarkerPrefix ? 1 : 2;
  }
}

}  // namespace

Status CheckJpeg(std::span<const uint8_t> bytes) {
  if (bytes.size() < 2 || bytes[0] != kMarkerPrefix || bytes[1] != kStartOfImage) {
    return Status::Unsupported("it is not a JPEG file: it does not start with the start-of-image marker FF D8");
  }
  std::optional<Frame> frame;
  Tables tables;
  bool motionJpeg = false;
  bool scanned = false;
  // A damaged table segment is told when a scan needs the tables, so that a file cut before
  // its frame header is still refused for that.
  std::optional<Status> damagedTables;
  // What a file lacks when it ends, or its image ends, at a marker.
  const auto endedEarly = [&] {
    if (!frame) return Status::Unsupported("it is not a complete JPEG file: it ends before its frame header");
    if (!scanned) return Status::Unsupported("it is not a complete JPEG file: it ends before its image data");
    return Status::Unsupported("it is not a complete JPEG file: it ends inside its image data");
  };
  const auto damagedSegment = [&] {
    return Status::Unsupported(frame ? "it is not a valid JPEG file: a segment after its frame header is damaged"
                                     : "it is not a valid JPEG file: a segment before its frame header is damaged");
  };
  SpanReader reader(bytes);
  reader.Skip(2);
  MarkerWalker walker(reader);
  using Next = MarkerWalker<SpanReader>::Next;
  for (;;) {
    uint8_t marker = 0;
    switch (walker.ReadMarker(marker)) {
      case Next::End: return endedEarly();
      case Next::NotAMarker: return damagedSegment();
      case Next::Marker: break;
    }
    if (HasNoLength(marker)) continue;
    // What follows the end of the image (a second image, a camera's extra data) is not shown.
    if (marker == kEndOfImage) return scanned ? Status::Ok() : endedEarly();
    if (!frame && (marker == kStartOfScan || marker == kStartOfImage || marker == kStuffedZero)) {
      return Status::Unsupported("it is not a valid JPEG file: it has no frame header before its image data");
    }
    if (marker == kStartOfImage || marker == kStuffedZero) return damagedSegment();
    const std::optional<uint16_t> length = walker.SegmentLength();
    if (!length) return endedEarly();
    if (*length < 2) return frame ? damagedSegment() : endedEarly();
    if (!reader.Has(*length)) return endedEarly();
    const std::span<const uint8_t> body = bytes.subspan(reader.Position() + 2, *length - 2);
    reader.Skip(*length);
    if (IsFrameHeader(marker)) {
      frame.emplace();
      if (!ReadFrame(marker, body, *frame)) {
        return Status::Unsupported("it is not a valid JPEG file: its frame header is damaged");
      }
    } else if (marker == kQuantisationTables) {
      if (!ReadQuantisationTables(body, tables) && !damagedTables) {
        damagedTables = Status::Unsupported("it is not a valid JPEG file: a quantisation table segment is damaged");
      }
    } else if (marker == kHuffmanTables) {
      if (!ReadHuffmanTables(body, tables) && !damagedTables) {
        damagedTables = Status::Unsupported("it is not a valid JPEG file: a Huffman table segment is damaged");
      }
    } else if (marker == kApplication0) {
      motionJpeg = motionJpeg || IsMotionJpegMark(body);
    } else if (marker == kStartOfScan) {
      if (damagedTables) return *damagedTables;
      Tables available = tables;
      if (motionJpeg) available.dc[0] = available.dc[1] = available.ac[0] = available.ac[1] = true;
      if (Status scan = CheckScanHeader(body, *frame, available); !scan.ok()) return scan;
      const size_t at = reader.Position();
      const size_t dataEnd = EndOfScanData(bytes, at);
      if (dataEnd == bytes.size()) {
        // Image data up to the end of the file lacks only the end-of-image marker, which
        // players do without; a lone FF at the end is a marker cut in half.
        return dataEnd > at ? Status::Ok() : Status::Unsupported("it is not a complete JPEG file: it ends before its image data");
      }
      if (dataEnd + 1 == bytes.size()) {
        return Status::Unsupported("it is not a complete JPEG file: it ends inside its image data");
      }
      scanned = true;
      reader.Skip(dataEnd - at);
    }
  }
}

}  // namespace swf
