#pragma once

#include <cstdint>
#include <memory>

#include "swf/core/SwfBuffer.h"
#include "swf/core/Tag.h"

namespace swf {

// The format of a sound: SoundFormat 1 (ADPCM), the rate index, the sample size of
// the source, and mono or stereo.
struct SoundFormat {
  int SoundRate = 0;  // 0: 5.5 kHz, 1: 11 kHz, 2: 22 kHz, 3: 44 kHz
  bool SoundSize = false;  // 16-bit source
  bool SoundType = false;  // stereo
  uint32_t SampleCount = 0;
};

// DefineSound (code 14): an event sound. The ADPCM data travels as a blob; it is
// shared with the sound, which may define itself again in another movie.
class DefineSoundTag : public CharacterTag {
 public:
  DefineSoundTag(const SoundFormat& format, std::shared_ptr<const SwfBuffer> adpcm)
      : format_(format), adpcm_(std::move(adpcm)) {}
  void Write(SwfBuffer& buffer) const override;

  const SoundFormat& Format() const { return format_; }
  const std::shared_ptr<const SwfBuffer>& Adpcm() const { return adpcm_; }

 private:
  SoundFormat format_;
  std::shared_ptr<const SwfBuffer> adpcm_;
};

// SoundStreamHead (code 18), written before the sound's definition.
class SoundStreamHeadTag : public Tag {
 public:
  explicit SoundStreamHeadTag(const SoundFormat& format) : format_(format) {}
  void Write(SwfBuffer& buffer) const override;

 private:
  SoundFormat format_;
};

// StartSound (code 15) with the SOUNDINFO byte 0x10: SyncNoMultiple, so a sound
// still playing is not started again; no envelope, loops or in and out points.
class StartSoundTag : public Tag {
 public:
  explicit StartSoundTag(uint16_t soundId) : soundId_(soundId) {}
  void Write(SwfBuffer& buffer) const override;

 private:
  uint16_t soundId_;
};

}  // namespace swf
