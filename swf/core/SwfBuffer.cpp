#include "swf/core/SwfBuffer.h"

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

void SwfBuffer::AttachBlob(const uint8_t* data, uint32_t size) {
  blobs_.push_back(Blob{Length(), data, size});
}

uint32_t SwfBuffer::TotalLength() const {
  uint32_t total = Length();
  for (const Blob& blob : blobs_) total += blob.Size;
  return total;
}

void SwfBuffer::WriteTagHeader(int code, uint32_t length) {
  const uint32_t shifted = static_cast<uint32_t>(code) << 6;
  if (length <= 62) {
    WriteUI16(shifted | length);
  } else {
    WriteUI16(shifted | 0x3F);
    WriteUI32(length);
  }
}

void SwfBuffer::WriteTag(int code, SwfBuffer& body) {
  WriteTagHeader(code, body.TotalLength());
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
    AttachBlob(blob.Data, blob.Size);
  }
  source.blobs_.clear();
  copy(i, source.Length());
}

bool SwfBuffer::WriteToFile(std::FILE* file) {
  bool ok = true;
  auto write = [&ok, file](const uint8_t* data, size_t size) {
    if (size > 0 && std::fwrite(data, 1, size, file) != size) ok = false;
  };
  uint32_t p = 0;
  for (const Blob& blob : blobs_) {
    if (blob.Position > p) write(bytes_.data() + p, blob.Position - p);
    write(blob.Data, blob.Size);
    p = blob.Position;
  }
  blobs_.clear();
  if (Length() > p) write(bytes_.data() + p, Length() - p);
  return ok;
}

}  // namespace swf
