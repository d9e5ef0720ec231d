#include "swf/core/SwfBuffer.h"

#include <fcntl.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <memory>
#include <new>
#include <unordered_map>

namespace swf {

SwfBuffer::SwfBuffer() { bytes_.reserve(1024); }

void SwfBuffer::Clear() {
  bytes_.clear();
  blobs_.clear();
  pendingByte_ = 0;
  freeBits_ = 8;
}

void SwfBuffer::CompleteByte() {
  bytes_.push_back(pendingByte_);
  pendingByte_ = 0;
  freeBits_ = 8;
}

void SwfBuffer::WriteBits(uint32_t value, int count) {
  if (count <= 0) return;
  WriteBitRun(value & ((uint64_t{1} << count) - 1), count);
}

void SwfBuffer::WriteBitRun(uint64_t bits, int count) {
  // The pending bits and the new ones in one word, the oldest highest.
  int pending = 8 - freeBits_ + count;
  const uint64_t word = (uint64_t{pendingByte_} >> freeBits_) << count | bits;
  for (; pending >= 8; pending -= 8) bytes_.push_back(static_cast<uint8_t>(word >> (pending - 8)));
  freeBits_ = 8 - pending;
  pendingByte_ = static_cast<uint8_t>(word << freeBits_);
}

void SwfBuffer::WriteUI16(uint32_t value) {
  if (IsAligned()) {
    const uint8_t bytes[] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
    bytes_.insert(bytes_.end(), bytes, bytes + 2);
    return;
  }
  WriteUI8(value);
  WriteUI8(value >> 8);
}

void SwfBuffer::WriteUI32(uint32_t value) {
  if (IsAligned()) {
    const uint8_t bytes[] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                             static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
    bytes_.insert(bytes_.end(), bytes, bytes + 4);
    return;
  }
  WriteUI8(value);
  WriteUI8(value >> 8);
  WriteUI8(value >> 16);
  WriteUI8(value >> 24);
}

void SwfBuffer::Align() {
  if (freeBits_ != 8) CompleteByte();
}

void SwfBuffer::WriteString(std::string_view text, bool terminate) {
  WriteBytes({reinterpret_cast<const uint8_t*>(text.data()), text.size()});
  if (terminate) WriteUI8(0);
}

void SwfBuffer::WriteBytes(std::span<const uint8_t> bytes) {
  if (IsAligned()) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  } else {
    for (uint8_t byte : bytes) WriteUI8(byte);
  }
}

void SwfBuffer::AttachBlob(const uint8_t* data, uint32_t size, platform::KeptFile* kept) {
  blobs_.push_back(Blob{Length(), data, size, kept});
}

uint64_t SwfBuffer::TotalLength() const {
  uint64_t total = Length();
  for (const Blob& blob : blobs_) total += blob.Size;
  return total;
}

void SwfBuffer::WriteTagHeader(TagCode code, uint32_t length) {
  const uint32_t shifted = static_cast<uint32_t>(code) << 6;
  if (length <= 62) {
    WriteUI16(shifted | length);
  } else {
    WriteUI16(shifted | 0x3F);
    WriteUI32(length);
  }
}

void SwfBuffer::WriteTag(TagCode code, SwfBuffer& body) {
  WriteTagHeader(code, static_cast<uint32_t>(body.TotalLength()));
  Append(body);
}

void SwfBuffer::Append(SwfBuffer& source) {
  auto copy = [this, &source](uint32_t from, uint32_t to) {
    if (IsAligned()) {
      bytes_.insert(bytes_.end(), source.bytes_.begin() + from, source.bytes_.begin() + to);
    } else {
      for (uint32_t i = from; i < to; ++i) WriteUI8(source.bytes_[i]);
    }
  };
  uint32_t i = 0;
  for (const Blob& blob : source.blobs_) {
    copy(i, blob.Position);
    i = blob.Position;
    AttachBlob(blob.Data, blob.Size, blob.Kept);
  }
  source.blobs_.clear();
  copy(i, source.Length());
}

namespace {

// Writes every piece, going on after short writes.
int WriteAll(int fd, std::vector<iovec>& pieces) {
  size_t next = 0;
  while (next < pieces.size()) {
    const int count = static_cast<int>(std::min<size_t>(pieces.size() - next, IOV_MAX));
    ssize_t written = writev(fd, &pieces[next], count);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (written == 0) return EIO;
    while (next < pieces.size() && static_cast<size_t>(written) >= pieces[next].iov_len) {
      written -= static_cast<ssize_t>(pieces[next].iov_len);
      ++next;
    }
    if (written > 0) {
      pieces[next].iov_base = static_cast<uint8_t*>(pieces[next].iov_base) + written;
      pieces[next].iov_len -= static_cast<size_t>(written);
    }
  }
  return 0;
}

// Asks the kernel to start putting what was written on the disk every few megabytes,
// without waiting, so that the disk works while the rest is still being copied and the
// final sync has little left to wait for. Its own errors do not matter: the sync that
// ends the write reports any failed write-back.
class EarlyWriteBack {
 public:
  explicit EarlyWriteBack(int fd) : fd_(fd), started_(lseek(fd, 0, SEEK_CUR)) {}

  void Wrote(uint64_t size) {
    written_ += size;
    if (started_ < 0 || written_ - kicked_ < kStep) return;
    sync_file_range(fd_, started_ + static_cast<off_t>(kicked_), static_cast<off_t>(written_ - kicked_),
                    SYNC_FILE_RANGE_WRITE);
    kicked_ = written_;
  }

 private:
  static constexpr uint64_t kStep = 4 << 20;
  const int fd_;
  const off_t started_;  // negative where the file has no positions
  uint64_t written_ = 0;
  uint64_t kicked_ = 0;
};

}  // namespace

// Kept blobs below this size are read and written with the bytes around them, so
// that the small definitions and placements between pictures go out in few writes.
constexpr size_t kGatherBelow = 64 * 1024;
// Bytes read for gathering before they are written.
constexpr size_t kGatherAtMost = 1 << 20;
// Bytes of small kept files held for the whole write, so that a file embedded again
// and again (an arrow on every page) is read once.
constexpr size_t kReadOnceAtMost = 1 << 20;

int SwfBuffer::WriteToFile(int fd) {
  std::vector<iovec> pieces;
  std::vector<std::unique_ptr<uint8_t[]>> read;  // kept blobs read for the pieces
  size_t readSize = 0;
  std::unordered_map<const platform::KeptFile*, std::unique_ptr<uint8_t[]>> readOnce;
  size_t readOnceSize = 0;
  auto add = [&pieces](const uint8_t* data, size_t size) {
    if (size > 0) pieces.push_back(iovec{const_cast<uint8_t*>(data), size});
  };
  EarlyWriteBack writeBack(fd);
  auto flush = [&] {
    uint64_t size = 0;
    for (const iovec& piece : pieces) size += piece.iov_len;
    const int code = WriteAll(fd, pieces);
    if (code == 0) writeBack.Wrote(size);
    pieces.clear();
    read.clear();
    readSize = 0;
    return code;
  };
  // Reads a kept blob into the pieces; 0 or an errno.
  auto addRead = [&](const Blob& blob) {
    if (auto found = readOnce.find(blob.Kept); found != readOnce.end()) {
      add(found->second.get(), blob.Size);
      return 0;
    }
    std::unique_ptr<uint8_t[]> bytes(new (std::nothrow) uint8_t[blob.Size]);
    if (!bytes) return ENOMEM;
    if (!blob.Kept->Read(0, {bytes.get(), blob.Size}).ok()) return EIO;
    add(bytes.get(), blob.Size);
    try {
      if (blob.Size < kGatherBelow && readOnceSize + blob.Size <= kReadOnceAtMost) {
        readOnce.emplace(blob.Kept, std::move(bytes));
        readOnceSize += blob.Size;
        return 0;
      }
      read.push_back(std::move(bytes));
    } catch (const std::bad_alloc&) {
      return ENOMEM;
    }
    readSize += blob.Size;
    return 0;
  };
  int code = 0;
  uint32_t p = 0;
  for (const Blob& blob : blobs_) {
    if (code != 0) break;
    add(bytes_.data() + p, blob.Position - p);
    p = blob.Position;
    if (!blob.Kept) {
      add(blob.Data, blob.Size);
    } else if (blob.Size < kGatherBelow) {
      code = addRead(blob);
      if (code == 0 && readSize >= kGatherAtMost) code = flush();
    } else {
      code = flush();
      if (code == 0) code = blob.Kept->CopyOut(fd);
      if (code == 0) writeBack.Wrote(blob.Size);
      // A file the kernel cannot copy into gets the bytes through memory.
      if (code == EINVAL) code = addRead(blob);
    }
  }
  blobs_.clear();
  if (code != 0) return code;
  add(bytes_.data() + p, Length() - p);
  return flush();
}

}  // namespace swf
