#include "swf/shapes/JpegValidation.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/system/ByteSource.h"
#include "platform/system/JpegMarkers.h"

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

// Reads a source front to back through a window of memory that every check on the
// thread uses again: fresh pages for each picture cost far more than reading the bytes,
// so a picture of any size passes through the same few pages. A read that fails ends
// the bytes, and the check then gives the read's reason.
class SourceReader {
 public:
  static constexpr size_t kWindow = 128 * 1024;  // holds any segment whole

  explicit SourceReader(platform::ByteSource& source) : source_(source), size_(source.Size()), window_(Window()) {}

  bool Has(size_t count) { return size_ - at_ >= count && (at_ + count <= windowEnd_ || Load(count)); }
  // The byte `ahead` places on; 0 past the end.
  uint8_t Peek(size_t ahead) { return Has(ahead + 1) ? window_[at_ + ahead - windowStart_] : 0; }
  void Skip(uint64_t count) { at_ += std::min<uint64_t>(count, size_ - at_); }
  uint64_t Position() const { return at_; }
  uint64_t Size() const { return size_; }
  // The next `count` bytes, valid until the window is filled again; Has(count) first.
  std::span<const uint8_t> Next(size_t count) const { return {window_ + (at_ - windowStart_), count}; }

  // The bytes in the window from the current one on; Has(1) first.
  std::span<const uint8_t> Buffered() const { return {window_ + (at_ - windowStart_), windowEnd_ - at_}; }

  const std::optional<Status>& Failure() const { return failure_; }

 private:
  static uint8_t* Window() {
    thread_local const std::unique_ptr<uint8_t[]> window(new uint8_t[kWindow]);
    return window.get();
  }

  // Fills the window from the current byte on; false when fewer than `count` bytes came.
  bool Load(size_t count) {
    if (failure_) return false;
    const size_t size = static_cast<size_t>(std::min<uint64_t>(kWindow, size_ - at_));
    windowStart_ = windowEnd_ = at_;
    if (Status status = source_.Read(at_, {window_, size}); !status.ok()) {
      failure_ = std::move(status);
      return false;
    }
    windowEnd_ = at_ + size;
    return size >= count;
  }

  platform::ByteSource& source_;
  const uint64_t size_;
  uint8_t* const window_;
  uint64_t at_ = 0;
  uint64_t windowStart_ = 0;  // the source's offsets of the window's bytes
  uint64_t windowEnd_ = 0;
  std::optional<Status> failure_;
};

// Whether FF and then `code` end entropy-coded data, which FF 00 (a data byte FF), RST0
// to RST7 (restart intervals) and FF runs (fill) do not.
constexpr bool EndsScanData(uint8_t code) {
  return code != kStuffedZero && code != kMarkerPrefix && !IsRestart(code);
}

// The index of the first FF in `bytes` whose next byte ends entropy-coded data; else
// that of the last byte, which is told apart only with the byte after it.
size_t FindDataEnd(std::span<const uint8_t> bytes) {
  // Noisy pictures have an FF every few hundred bytes, nearly always FF 00. A block in
  // which no FF comes before another byte is passed over by a loop without branches
  // that the compiler makes into vector compares; only a block with one is looked at
  // byte by byte.
  constexpr size_t kBlock = 128;
  const size_t last = bytes.size() - 1;
  for (size_t at = 0;; at += kBlock) {
    const size_t end = std::min(at + kBlock, last);
    if (end - at == kBlock) {
      const uint8_t* block = bytes.data() + at;
      uint8_t afterFf = 0;  // the bytes after FF, ored
      for (size_t i = 0; i < kBlock; ++i) {
        afterFf |= block[i + 1] & static_cast<uint8_t>(-(block[i] == kMarkerPrefix));
      }
      if (afterFf == 0) continue;
    }
    for (size_t i = at; i < end; ++i) {
      if (bytes[i] == kMarkerPrefix && EndsScanData(bytes[i + 1])) return i;
    }
    if (end == last) return last;
  }
}

// Moves from the start of entropy-coded data to where it ends: to the FF of the marker
// after it (the last FF of a run), or to the end of the bytes, less a last byte FF,
// half a marker.
void SkipScanData(SourceReader& bytes) {
  while (bytes.Has(2)) {
    const std::span<const uint8_t> window = bytes.Buffered();
    const size_t end = FindDataEnd(window);
    bytes.Skip(end);
    if (end + 1 < window.size()) return;
  }
  if (bytes.Peek(0) != kMarkerPrefix) bytes.Skip(1);
}

Status CheckMarkers(SourceReader& reader) {
  if (!reader.Has(2) || reader.Peek(0) != kMarkerPrefix || reader.Peek(1) != kStartOfImage) {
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
  reader.Skip(2);
  MarkerWalker walker(reader);
  using Next = MarkerWalker<SourceReader>::Next;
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
    // Moving on leaves the window as it is, so the body stays readable.
    const std::span<const uint8_t> body = reader.Next(*length).subspan(2);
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
      const uint64_t at = reader.Position();
      SkipScanData(reader);
      const uint64_t dataEnd = reader.Position();
      if (dataEnd == reader.Size()) {
        // Image data up to the end of the file lacks only the end-of-image marker, which
        // players do without; a lone FF at the end is a marker cut in half.
        return dataEnd > at ? Status::Ok() : Status::Unsupported("it is not a complete JPEG file: it ends before its image data");
      }
      if (dataEnd + 1 == reader.Size()) {
        return Status::Unsupported("it is not a complete JPEG file: it ends inside its image data");
      }
      scanned = true;
    }
  }
}

}  // namespace

Status CheckJpeg(platform::ByteSource& bytes) {
  SourceReader reader(bytes);
  Status status = CheckMarkers(reader);
  return reader.Failure() ? *reader.Failure() : status;
}

Status CheckJpeg(std::span<const uint8_t> bytes) {
  platform::MemorySource source(bytes);
  return CheckJpeg(source);
}

}  // namespace swf
