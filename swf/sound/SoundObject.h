#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/system/ByteSource.h"
#include "swf/movie/DisplayObject.h"
#include "swf/sound/SoundTags.h"

namespace swf {

// An event sound from a PCM WAV file, encoded as ADPCM when it is made. Its first
// addition to a movie writes its definition there; every addition starts it in that
// frame. Never placed.
class SoundObject : public DisplayObject {
 public:
  // Reads and encodes a WAV file a block at a time; refuses what cannot be played,
  // with the reason.
  static Status Make(platform::ByteSource& wavFile, std::unique_ptr<SoundObject>& sound);
  // The same for a WAV file's bytes in memory.
  static Status Make(std::span<const uint8_t> wavFile, std::unique_ptr<SoundObject>& sound);
  ~SoundObject() override;

  Status AddToFrame(Frame& frame, Movie& movie) override;

 private:
  explicit SoundObject(std::unique_ptr<DefineSoundTag> tag);

  SoundFormat format_;
  std::shared_ptr<const SwfBuffer> adpcm_;
  std::unique_ptr<DefineSoundTag> soundTag_;  // made with the sound, until its first definition
};

}  // namespace swf
