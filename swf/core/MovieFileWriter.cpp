#include "swf/core/MovieFileWriter.h"

#include <algorithm>

#include "platform/ReplaceFile.h"
#include "swf/core/SwfBuffer.h"
#include "swf/movie/CharacterIds.h"

namespace swf {
namespace {

constexpr uint32_t kHeaderSize = 22;
constexpr int kEndTag = 0;

}  // namespace

void TagSequence::Append(std::unique_ptr<Tag> tag) {
  if (tag->IsShowFrame()) ++frameCount_;
  tags_.push_back(std::move(tag));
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
  buffer.Align();
  buffer.WriteUI8(0);
  buffer.WriteUI8(header.FrameRate);
  buffer.WriteUI16(header.FrameCount);
}

Status WriteMovieFile(const std::string& path, int32_t width, int32_t height, int32_t frameRate,
                      const TagSequence& tags) {
  SwfBuffer movie;
  for (uint32_t i = 0; i < kHeaderSize; ++i) movie.WriteUI8(0);
  for (const auto& tag : tags.Tags()) tag->Write(movie);
  movie.WriteTagHeader(kEndTag, 0);

  SwfBuffer header;
  WriteMovieHeader(MovieHeader{width, height, frameRate, tags.FrameCount()}, movie.TotalLength(),
                   header);
  std::copy(header.Bytes().begin(), header.Bytes().end(), movie.Bytes().begin());

  std::string error;
  const bool written = platform::ReplaceFile(path, [&movie](std::FILE* file) {
    // The movie counts as built once its file is open, whether the writes succeed or not.
    ResetCharacterIds();
    return movie.WriteToFile(file);
  }, error);
  return written ? Status::Ok() : Status::Error(error);
}

}  // namespace swf
