/*
 * Assembles a movie in memory, then writes it in one go. Zeroed room for the header, every tag in
 * order and the End tag go into one buffer first. Only when the buffer's total length is known is
 * the header encoded separately and copied over that room. TagSequence counts ShowFrame tags as
 * they are appended, and that count becomes the header's frame count.
 */
#include "swf/core/MovieFileWriter.h"

#include <algorithm>
#include <cstdint>

#include "platform/system/ReplaceFile.h"
#include "swf/core/SwfBuffer.h"

namespace swf {
namespace {

constexpr uint32_t kHeaderSize = 22;

}  // namespace

void TagSequence::Append(const Tag& tag) {
  if (tag.IsShowFrame()) ++frameCount_;
  tags_.push_back(&tag);
}

void WriteMovieHeader(const MovieHeader& header, uint32_t fileLength, SwfBuffer& buffer) {
  buffer.WriteUI8('F');
  buffer.WriteUI8('W');
  buffer.WriteUI8('S');
  buffer.WriteUI8(5);
  buffer.WriteUI32(fileLength);
  // The frame RECT always uses 17-bit fields, so the header is always 22 bytes.
  constexpr int kFrameBits = 17;
  buffer.WriteBits(kFrameBits, 5);
  buffer.WriteSignedBits(0, kFrameBits);
  buffer.WriteSignedBits(header.Width, kFrameBits);
  buffer.WriteSignedBits(0, kFrameBits);
  buffer.WriteSignedBits(header.Height, kFrameBits);
  // 5 + 4 × 17 = 73 bits, padded to 10 bytes; with the 8 bytes before and the 4 after, that makes
  // 22.
  buffer.Align();
  buffer.WriteUI8(0);
  buffer.WriteUI8(header.FrameRate);
  buffer.WriteUI16(header.FrameCount);
}

Status WriteMovieFile(const std::string& path, int32_t width, int32_t height, int32_t frameRate,
                      const TagSequence& tags) {
  SwfBuffer movie;
  // This placeholder is overwritten at the end, because FileLength must count every byte, attached
  // blobs included, and that total is only known once all tags are in.
  for (uint32_t i = 0; i < kHeaderSize; ++i) movie.WriteUI8(0);
  for (const Tag* tag : tags.Tags()) tag->Write(movie);
  movie.WriteTagHeader(TagCode::End, 0);

  const uint64_t fileLength = movie.TotalLength();
  if (fileLength > UINT32_MAX) {
    return Status::Unsupported("cannot write '" + path + "': the movie would be " + std::to_string(fileLength) +
                               " bytes long, more than the 4294967295 bytes a movie's length field can hold");
  }
  SwfBuffer header;
  WriteMovieHeader(MovieHeader{width, height, frameRate, tags.FrameCount()}, static_cast<uint32_t>(fileLength),
                   header);
  std::copy(header.Bytes().begin(), header.Bytes().end(), movie.Bytes().begin());

  std::string error;
  if (!platform::ReplaceFile(path, fileLength, [&movie](int fd) { return movie.WriteToFile(fd); }, error)) {
    return Status::Error(error);
  }
  return Status::Ok();
}

}  // namespace swf
