#include "swf/sound/SoundObject.h"

#include "swf/movie/Movie.h"
#include "swf/sound/AdpcmEncoder.h"
#include "swf/sound/PcmSamples.h"
#include "swf/sound/SoundTags.h"
#include "swf/sound/WavReader.h"

namespace swf {

SoundObject::SoundObject(std::unique_ptr<DefineSoundTag> tag)
    : format_(tag->Format()), adpcm_(tag->Adpcm()), soundTag_(std::move(tag)) {
  SetCharacterId(soundTag_->CharacterId());
}

SoundObject::~SoundObject() = default;

Status SoundObject::Make(std::span<const uint8_t> wavFile, std::unique_ptr<SoundObject>& sound) {
  WavAudio audio;
  if (Status status = ReadWav(wavFile, audio); !status.ok()) return status;
  PcmSamples pcm;
  if (Status status = ToPcmSamples(audio, pcm); !status.ok()) return status;

  SwfBuffer adpcm;
  AdpcmEncoder encoder(pcm.Channels == 2);
  encoder.Encode(pcm.Samples, adpcm);
  encoder.Finish(adpcm);
  const SoundFormat format{pcm.SoundRate, pcm.SixteenBit, pcm.Channels == 2, pcm.Frames};
  sound.reset(new SoundObject(
      std::make_unique<DefineSoundTag>(format, std::make_shared<const SwfBuffer>(std::move(adpcm)))));
  return Status::Ok();
}

Status SoundObject::AddToFrame(Frame& frame, Movie& movie) {
  if (!DefinedIn(movie)) {
    // The tag made with the sound goes to the first movie; others get their own.
    if (!soundTag_) soundTag_ = std::make_unique<DefineSoundTag>(format_, adpcm_);
    frame.Append(std::make_unique<SoundStreamHeadTag>(format_));
    SetDefined(movie, movie.Define(*soundTag_));
    frame.Append(std::move(soundTag_));
  }
  frame.Append(std::make_unique<StartSoundTag>(static_cast<uint16_t>(CharacterIdIn(movie))));
  return Status::Ok();
}

}  // namespace swf
