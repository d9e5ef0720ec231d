/*
 * Builds an event sound from a WAV file and writes its tags into movies. Make reads the WAV header
 * and checks the sound's frame bound and ADPCM size against DefineSound's 32-bit fields. It then
 * streams PcmSamples blocks through an AdpcmEncoder into one buffer, held by a DefineSoundTag.
 * AddToFrame defines the sound once per movie and appends a StartSound on every call.
 */
#include "swf/sound/SoundObject.h"

#include <string>

#include "swf/movie/Movie.h"
#include "swf/sound/AdpcmEncoder.h"
#include "swf/sound/PcmSamples.h"
#include "swf/sound/SoundTags.h"
#include "swf/sound/WavReader.h"

namespace swf {
namespace {

constexpr uint64_t kMaxSampleCount = UINT32_MAX;
// The 7 bytes are the id (2), the format byte (1) and the sample count (4) that come before the
// data.
constexpr uint64_t kMaxSoundData = UINT32_MAX - 7;

}  // namespace

SoundObject::SoundObject(std::unique_ptr<DefineSoundTag> tag)
    : format_(tag->Format()), adpcm_(tag->Adpcm()), soundTag_(std::move(tag)) {
  SetCharacterId(soundTag_->CharacterId());
}

SoundObject::~SoundObject() = default;

Status SoundObject::Make(std::span<const uint8_t> wavFile, std::unique_ptr<SoundObject>& sound) {
  // The source lives only through this call, which reads every sample before it returns.
  platform::MemorySource source(wavFile);
  return Make(source, sound);
}

Status SoundObject::Make(platform::ByteSource& wavFile, std::unique_ptr<SoundObject>& sound) {
  WavAudio audio;
  if (Status status = ReadWav(wavFile, audio); !status.ok()) return status;
  PcmSamples pcm(wavFile, audio);
  const bool stereo = pcm.Channels() == 2;
  // DefineSound counts sample frames in 32 bits, and its tag length, which covers
  // the id, the format byte and the count before the data, is 32 bits too.
  const uint64_t encodedSize = AdpcmEncoder::EncodedSize(pcm.MaxFrames(), stereo);
  // MaxFrames is an upper bound, so passing these checks also covers the frame count actually
  // produced.
  if (pcm.MaxFrames() > kMaxSampleCount) {
    return Status::Unsupported("the sound cannot be used: it is " + std::to_string(pcm.MaxFrames()) +
                               " sample frames long, more than the " + std::to_string(kMaxSampleCount) +
                               " a movie's sound can count");
  }
  if (encodedSize > kMaxSoundData) {
    return Status::Unsupported("the sound cannot be used: it encodes to " + std::to_string(encodedSize) +
                               " bytes, more than the " + std::to_string(kMaxSoundData) + " a movie's sound can hold");
  }

  SwfBuffer adpcm;
  adpcm.Reserve(encodedSize);
  AdpcmEncoder encoder(stereo);
  uint64_t frames = 0;
  for (;;) {
    std::span<const int16_t> block;
    if (Status status = pcm.Next(block); !status.ok()) return status;
    if (block.empty()) break;
    encoder.Encode(block, adpcm);
    frames += block.size() / pcm.Channels();
  }
  encoder.Finish(adpcm);
  // frames never exceeds MaxFrames, which was checked above, so the cast fits.
  const SoundFormat format{pcm.SoundRate(), pcm.SixteenBit(), stereo, static_cast<uint32_t>(frames)};
  sound.reset(new SoundObject(
      std::make_unique<DefineSoundTag>(format, std::make_shared<const SwfBuffer>(std::move(adpcm)))));
  return Status::Ok();
}

Status SoundObject::AddToFrame(Frame& frame, Movie& movie) {
  if (!DefinedIn(movie)) {
    // The tag made with the sound goes to the first movie; others get their own.
    if (!soundTag_) soundTag_ = std::make_unique<DefineSoundTag>(format_, adpcm_);
    frame.Append(std::make_unique<SoundStreamHeadTag>(format_));
    // Define must see the tag before it is moved into the frame; the move leaves soundTag_ empty
    // for the next movie.
    SetDefined(movie, movie.Define(*soundTag_));
    frame.Append(std::move(soundTag_));
  }
  frame.Append(std::make_unique<StartSoundTag>(static_cast<uint16_t>(CharacterIdIn(movie))));
  return Status::Ok();
}

}  // namespace swf
