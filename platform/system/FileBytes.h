#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace platform {

class KeptFile;

// A file's bytes: read whole into a buffer that is not cleared first, or kept where
// they are (see KeptFile) and not in memory at all. Large buffers are mapped with
// their pages made at once, which costs far less than touching fresh pages one by
// one.
class FileBytes {
 public:
  FileBytes() = default;
  explicit FileBytes(size_t size);
  explicit FileBytes(std::span<const uint8_t> bytes);
  // Bytes kept outside memory: data() is null.
  explicit FileBytes(std::shared_ptr<KeptFile> kept);

  uint8_t* data() { return data_.get(); }
  const uint8_t* data() const { return data_.get(); }
  size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  std::span<const uint8_t> Span() const { return {data_.get(), size_}; }
  // Where kept bytes are, or null for bytes in memory.
  KeptFile* Kept() const { return kept_.get(); }

 private:
  struct Release {
    size_t mappedSize = 0;  // 0 for a buffer from the heap
    void operator()(uint8_t* data) const;
  };

  std::unique_ptr<uint8_t[], Release> data_{nullptr, Release{}};
  size_t size_ = 0;
  std::shared_ptr<KeptFile> kept_;
};

}  // namespace platform
