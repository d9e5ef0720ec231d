#include "swf/core/SwfBuffer.h"

#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>

namespace swf {

SwfBuffer::SwfBuffer() { bytes_.reserve(1024); }

void SwfBuffer::CompleteByte() {
  bytes_.push_back(pendingByte_);
  pendingByte_ = 0;
  freeBits_ = 8;
}

void SwfBuffer::WriteBits(uint32_t value, int count) {
  if (count <= 0) return;
  if (count < 32) value &= (1u << count) - 1;
  while (count > freeBits_) {
    count -= freeBits_;
    pendingByte_ |= static_cast<uint8_t>(value >> count);
    value &= (count < 32) ? (1u << count) - 1 : ~0u;
    CompleteByte();
  }
  freeBits_ -= count;
  pendingByte_ |= static_cast<uint8_t>(value << freeBits_);
  if (freeBits_ == 0) CompleteByte();
}

void SwfBuffer::WriteUI16(uint32_t value) {
  WriteUI8(value);
  WriteUI8(value >> 8);
}

void SwfBuffer::WriteUI32(uint32_t value) {
  WriteUI8(value);
  WriteUI8(value >> 8);
  WriteUI8(value >> 16);
  WriteUI8(value >> 24);
}

void SwfBuffer::Align() {
  if (freeBits_ != 8) CompleteByte();
}

void SwfBuffer::WriteString(std::string_view text, bool terminate) {
  for (char c : text) WriteUI8(static_cast<uint8_t>(c));
  if (terminate) WriteUI8(0);
}

void SwfBuffer::AttachBlob(const uint8_t* data, uint32_t size, const StoredRange* stored) {
  blobs_.push_back(Blob{Length(), data, size, stored});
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
    AttachBlob(blob.Data, blob.Size, blob.Stored);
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

}  // namespace

int SwfBuffer::WriteToFile(int fd) {
  std::vector<iovec> pieces;
  pieces.reserve(2 * blobs_.size() + 1);
  auto add = [&pieces](const uint8_t* data, size_t size) {
    if (size > 0) pieces.push_back(iovec{const_cast<uint8_t*>(data), size});
  };
  int code = 0;
  uint32_t p = 0;
  for (const Blob& blob : blobs_) {
    add(bytes_.data() + p, blob.Position - p);
    p = blob.Position;
    if (!blob.Stored) {
      add(blob.Data, blob.Size);
    } else if (code == 0) {
      code = WriteAll(fd, pieces);
      pieces.clear();
      if (code == 0) code = StoreCopyOut(*blob.Stored, fd);
      // A file the kernel cannot copy into gets the bytes through their view.
      if (code == EINVAL) {
        code = 0;
        add(blob.Data, blob.Size);
      }
    }
  }
  blobs_.clear();
  add(bytes_.data() + p, Length() - p);
  return code ? code : WriteAll(fd, pieces);
}

}  // namespace swf
