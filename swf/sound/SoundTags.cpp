/*
 * Serialises the three sound tags, each into its own body buffer, which WriteTag then wraps with
 * the tag code.
 */
#include "swf/sound/SoundTags.h"

namespace swf {
namespace {

constexpr int kAdpcm = 1;

}  // namespace

void DefineSoundTag::Write(SwfBuffer& buffer) const {
  SwfBuffer body;
  body.WriteUI16(CharacterId());
  // Format 4 bits, rate 2, size 1 and type 1 make one byte, so the count and the data start on a
  // byte.
  body.WriteBits(kAdpcm, 4);
  body.WriteBits(format_.SoundRate, 2);
  body.WriteBits(format_.SoundSize, 1);
  body.WriteBits(format_.SoundType, 1);
  body.WriteUI32(format_.SampleCount);
  body.AttachBlob(adpcm_->Bytes().data(), adpcm_->Length());
  buffer.WriteTag(TagCode::DefineSound, body);
}

void SoundStreamHeadTag::Write(SwfBuffer& buffer) const {
  SwfBuffer body;
  body.WriteBits(0, 4);  // reserved
  body.WriteBits(format_.SoundRate, 2);
  body.WriteBits(format_.SoundSize, 1);
  body.WriteBits(format_.SoundType, 1);
  // The second half repeats the layout for the stream: ADPCM, rate index 0 and 16-bit samples.
  body.WriteBits(kAdpcm, 4);  // StreamSoundCompression
  body.WriteBits(0, 2);       // StreamSoundRate
  body.WriteBits(1, 1);       // StreamSoundSize
  body.WriteBits(format_.SoundType, 1);
  body.WriteUI16(format_.SampleCount);
  buffer.WriteTag(TagCode::SoundStreamHead, body);
}

void StartSoundTag::Write(SwfBuffer& buffer) const {
  SwfBuffer body;
  body.WriteUI16(soundId_);
  body.WriteBits(1, 4);  // SyncStop 0, SyncNoMultiple 1
  body.WriteBits(0, 4);  // HasEnvelope, HasLoops, HasOutPoint, HasInPoint
  buffer.WriteTag(TagCode::StartSound, body);
}

}  // namespace swf
