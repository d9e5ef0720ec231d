#include "swf/sound/SoundObject.h"

#include "swf/movie/Movie.h"
#include "swf/sound/AdpcmEncoder.h"
#include "swf/sound/PcmSamples.h"
#include "swf/sound/SoundTags.h"
#include "swf/sound/WavReader.h"

namespace swf {

SoundObject::SoundObject(std::unique_ptr<DefineSoundTag> tag) : soundTag_(std::move(tag)) {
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
  sound.reset(new SoundObject(std::make_unique<DefineSoundTag>(format, std::move(adpcm))));
  return Status::Ok();
}

Status SoundObject::AddToFrame(Frame& frame, Movie&) {
  if (!Defined()) {
    frame.Append(std::make_unique<SoundStreamHeadTag>(soundTag_->Format()));
    const int32_t id = soundTag_->CharacterId();
    frame.Append(std::move(soundTag_));
    SetDefined(id);
  }
  frame.Append(std::make_unique<StartSoundTag>(static_cast<uint16_t>(CharacterId())));
  return Status::Ok();
}

}  // namespace swf
