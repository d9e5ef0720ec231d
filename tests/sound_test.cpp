/*
 * Checks how WAV files become ADPCM DefineSound tags. It covers parsing and resampling to the
 * movie's rates, the encoder's bit layout and fixed output, refusals with a one-line reason, and
 * files too large or changing while read. The Sounds fixture's Define makes a SoundObject from WAV
 * bytes, adds it to frame 0, writes and reads back the movie, and decodes the tag after the
 * SoundStreamHead. Other tests drive AdpcmEncoder directly, pass SoundObject::Make a ByteSource
 * that alters the file mid-read, or decode the output with ffmpeg and a test decoder to compare
 * signals.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include "platform/system/RegularFile.h"
#include "swf/core/CharacterIds.h"
#include "swf/core/SwfBuffer.h"
#include "swf/movie/Movie.h"
#include "swf/sound/AdpcmEncoder.h"
#include "swf/sound/SoundObject.h"
#include "swf/sound/WavReader.h"
#include "tests/support/AdpcmDecoder.h"
#include "tests/support/BufferBytes.h"
#include "tests/support/MovieFixture.h"
#include "tests/support/SwfReader.h"
#include "tests/support/TagNames.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavFile.h"

using namespace swf;
using swftest::WavFile;

namespace {

class Sounds : public swftest::MovieFixture {
 protected:
  // Makes the sound, adds it to frame 0 and returns the DefineSound a reader sees.
  swftest::DefineSound Define(const std::vector<uint8_t>& wav) {
    std::unique_ptr<SoundObject> sound;
    const Status status = SoundObject::Make(wav, sound);
    EXPECT_TRUE(status.ok()) << status.Message();
    // If Make fails, the failure is reported and an empty record is returned without touching the
    // movie.
    if (!sound) return {};
    EXPECT_TRUE(movie_.GetFrame(0)->AddObject(*sound).ok());
    const auto file = WriteAndRead();
    // Tag 0 is the SoundStreamHead written before the DefineSound, as
    // DefinedOnceAndStartedInEveryFrame lists.
    return swftest::DecodeDefineSound(file.tags.at(1));
  }
};

TEST_F(Sounds, MonoSixteenBitAtAMovieRate) {
  auto samples = swftest::SineSweep(22050, 1000);
  const auto s = Define(WavFile().Format(1, 22050, 16).Data16(samples).Bytes());
  EXPECT_EQ(s.format, 1);
  // 22050 Hz gives rate code 2; the resampling cases show 0, 1 and 3 for 5513, 11025 and 44100.
  EXPECT_EQ(s.rate, 2);
  EXPECT_EQ(s.size, 1);
  EXPECT_EQ(s.type, 0);
  EXPECT_EQ(s.sampleCount, 1000u);
  swftest::BitReader in(s.data);
  EXPECT_EQ(in.UB(2), 3u);  // 5-bit codes
  // The first sample is written in full, followed by a 6-bit step index, then one code for each
  // later sample.
  EXPECT_EQ(in.SB(16), samples[0]);
  in.UB(6);
  // 2 + 22 header bits and 999 codes of 5 bits.
  EXPECT_EQ(s.data.size(), (2 + 22 + 999 * 5 + 7) / 8u);
}

// Fixed bytes for short inputs. The first two samples of each channel differ by a
// step table value (16, index 8) or lie between two (18), and the codes cover
// both signs, a saturating jump and a step index that falls and rises.
TEST(Adpcm, ShortInputsGiveTheseBytes) {
  const struct {
    const char* name;
    bool stereo;
    std::vector<int16_t> samples;
    const char* hex;
  } cases[] = {
      {"mono", false, {0, 16, 40, -100, 32767, -32768, -32768, 5, 5, 6, 200, -3000, 2000}, "C0 00 08 42 FE FF FC 60 04 24 40"},
      {"stereo", true, {100, -100, 116, -118, 90, -50, -200, 3000, 32000, -32000}, "C0 19 08 FF 9C 29 17 EB FE F7 FC"},
  };
  // Finish is called after Encode, and its bytes are part of each expected string.
  for (const auto& c : cases) {
    SwfBuffer out;
    AdpcmEncoder encoder(c.stereo);
    encoder.Encode(c.samples, out);
    encoder.Finish(out);
    EXPECT_EQ(swftest::Hex(out.Bytes()), c.hex) << c.name;
  }
}

TEST_F(Sounds, StereoEightBitPacketHeaders) {
  std::vector<uint8_t> bytes(2000);
  // The bytes alternate 118 and 138 around the unsigned 8-bit centre of 128, left channel first.
  // 2000 bytes across two channels make 1000 frames.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(128 + (i % 2 ? 10 : -10));
  const auto s = Define(WavFile().Format(2, 11025, 8).Data8(bytes).Bytes());
  EXPECT_EQ(s.rate, 1);
  EXPECT_EQ(s.size, 0);
  EXPECT_EQ(s.type, 1);
  EXPECT_EQ(s.sampleCount, 1000u);
  swftest::BitReader in(s.data);
  in.UB(2);
  EXPECT_EQ(in.SB(16), -10 * 256);  // left: (118 - 128) × 256
  in.UB(6);
  // The right channel's first sample follows the left channel's index: (138 - 128) × 256.
  EXPECT_EQ(in.SB(16), 10 * 256);
}

TEST_F(Sounds, OtherRatesAreResampledToKeepPitchAndLength) {
  const struct {
    uint32_t rate;
    int swfRate;
    uint32_t expectedFrames;
  } cases[] = {{8000, 1, 11025}, {48000, 3, 44100}, {16000, 2, 22050}, {4000, 0, 5513}};
  for (const auto& c : cases) {
    // Character ids start over for each case.
    ResetCharacterIds();
    const auto s = Define(WavFile().Format(1, c.rate, 16).Data16(swftest::SineSweep(c.rate, c.rate)).Bytes());
    EXPECT_EQ(s.rate, c.swfRate) << c.rate;
    EXPECT_NEAR(s.sampleCount, c.expectedFrames, 2) << c.rate;  // one second of sound
  }
}

TEST_F(Sounds, OtherChunksAreSkippedWithTheirPadByte) {
  const auto samples = swftest::SineSweep(44100, 100);
  // The LIST chunk's 5-byte body is odd, so a pad byte follows it. The reader must skip that byte
  // to reach the format chunk, and skip the fact chunk before the data.
  const auto s = Define(WavFile()
                            .Chunk("LIST", {'I', 'N', 'F', 'O', 'x'})  // odd size, padded
                            .Format(1, 44100, 16)
                            .Chunk("fact", {1, 0, 0, 0})
                            .Data16(samples)
                            .Bytes());
  EXPECT_EQ(s.sampleCount, 100u);
  EXPECT_EQ(s.rate, 3);
}

TEST_F(Sounds, WiderSamplesAndTheExtensibleFormatAreRead) {
  std::vector<uint8_t> bytes;
  // The encoder keeps the top 16 bits, 0x1234, of each 24-bit sample and marks the sound as
  // 16-bit.
  for (int i = 0; i < 10; ++i) bytes.insert(bytes.end(), {0x00, 0x34, 0x12});  // 24-bit 0x123400
  std::vector<uint8_t> format = {0xFE, 0xFF, 1, 0, 0x44, 0xAC, 0, 0, 0, 0, 0, 0, 3, 0, 24, 0,
                                 22, 0, 24, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0x10, 0, 0x80, 0, 0, 0xAA, 0, 0x38, 0x9B, 0x71};
  // The format chunk is given as raw bytes instead of being built by WavFile.
  const auto s = Define(WavFile().Chunk("fmt ", format).Data8(bytes).Bytes());
  EXPECT_EQ(s.sampleCount, 10u);
  EXPECT_EQ(s.size, 1);
  swftest::BitReader in(s.data);
  in.UB(2);
  EXPECT_EQ(in.SB(16), 0x1234);
}

TEST_F(Sounds, FilesTheEncoderCannotTakeAreRefusedWithAReason) {
  const auto samples = swftest::SineSweep(22050, 10);
  auto truncated = WavFile().Format(1, 22050, 16).Data16(samples).Bytes();
  // Dropping the last 5 bytes leaves the data chunk shorter than its header says.
  truncated.resize(truncated.size() - 5);
  const struct {
    const char* name;
    std::vector<uint8_t> file;
    const char* reason;
  } cases[] = {
      {"not RIFF", {'J', 'U', 'N', 'K', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a RIFF"},
      {"not WAVE", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a WAVE"},
      {"empty", {}, "not a RIFF"},
      {"not PCM", WavFile().Format(1, 22050, 16, 2).Data16(samples).Bytes(), "not PCM"},
      {"data first", WavFile().Data16(samples).Format(1, 22050, 16).Bytes(), "before its format"},
      {"no data", WavFile().Format(1, 22050, 16).Bytes(), "no data chunk"},
      {"no format", WavFile().Chunk("LIST", {}).Bytes(), "no format chunk"},
      {"three channels", WavFile().Format(3, 22050, 16).Data16(samples).Bytes(), "3 channels"},
      {"12-bit samples", WavFile().Format(1, 22050, 12).Data16(samples).Bytes(), "12 bits"},
      {"zero rate", WavFile().Format(1, 0, 16).Data16(samples).Bytes(), "rate is 0 Hz"},
      {"rate too low to stretch", WavFile().Format(1, 999, 16).Data16(samples).Bytes(), "below the 1000 Hz"},
      {"rate too high to resample", WavFile().Format(1, 400000000, 16).Data16(samples).Bytes(), "resampled"},
      {"short format", WavFile().Chunk("fmt ", {1, 0, 1, 0}).Data16(samples).Bytes(), "too short"},
      {"truncated", truncated, "cut short"},
  };
  // Each refusal must name its reason in a single line and leave the output pointer null.
  for (const auto& c : cases) {
    std::unique_ptr<SoundObject> sound;
    const Status status = SoundObject::Make(c.file, sound);
    EXPECT_FALSE(status.ok()) << c.name;
    EXPECT_NE(status.Message().find(c.reason), std::string::npos) << c.name << ": " << status.Message();
    EXPECT_EQ(status.Message().find('\n'), std::string::npos) << c.name << ": a reason is one line";
    EXPECT_EQ(sound, nullptr) << c.name;
  }
}

// The RIFF size is often wrong in files written by streaming tools: the file's own
// length bounds the chunks.
TEST_F(Sounds, ARiffSizeShortOfTheDataIsIgnored) {
  const auto samples = swftest::SineSweep(22050, 300);
  // Sizes far too small and far too large are written into bytes 4 to 7, little-endian, and all
  // 300 frames must still be read.
  for (uint32_t riffSize : {0u, 4u, 40u, 0xFFFFFFFFu}) {
    auto file = WavFile().Format(1, 22050, 16).Data16(samples).Bytes();
    for (int i = 0; i < 4; ++i) file[4 + i] = static_cast<uint8_t>(riffSize >> (8 * i));
    ResetCharacterIds();
    EXPECT_EQ(Define(file).sampleCount, 300u) << riffSize;
  }
}

// A sound the format cannot hold is refused before any sample is read: the file is
// mapped, but only its header is ever written or touched.
TEST_F(Sounds, SoundsPastTheFormatsCountsAreRefused) {
  // Resampled to 5512.5 Hz, 2e9 mono frames at 2000 Hz become about 5.5 billion, past 2^32. 1e9
  // stereo frames at 1500 Hz become about 3.7 billion, within 2^32, but their two channels of
  // ADPCM pass 4 GB.
  const struct {
    const char* name;
    int channels;
    uint32_t rate;
    const char* reason;
  } cases[] = {
      {"over 2^32 frames once resampled", 1, 2000, "5512500001 sample frames long"},
      {"over 4 GB of ADPCM", 2, 1500, "encodes to 4597563174 bytes"},
  };
  constexpr uint32_t kDataBytes = 2000000000;
  for (const auto& c : cases) {
    auto header = WavFile().Format(c.channels, c.rate, 8).Bytes();
    header.insert(header.end(), {'d', 'a', 't', 'a'});
    for (int i = 0; i < 4; ++i) header.push_back(static_cast<uint8_t>(kDataBytes >> (8 * i)));
    const size_t size = header.size() + kDataBytes;
    // With MAP_NORESERVE, the 2 GB anonymous mapping needs no reserved memory, and only the header
    // bytes are copied in.
    void* mapped = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    ASSERT_NE(mapped, MAP_FAILED);
    std::copy(header.begin(), header.end(), static_cast<uint8_t*>(mapped));
    std::unique_ptr<SoundObject> sound;
    const Status status = SoundObject::Make({static_cast<const uint8_t*>(mapped), size}, sound);
    // The mapping is removed before the checks, which read only status and sound.
    munmap(mapped, size);
    EXPECT_FALSE(status.ok()) << c.name;
    EXPECT_NE(status.Message().find(c.reason), std::string::npos) << c.name << ": " << status.Message();
    EXPECT_EQ(sound, nullptr);
  }
}

// 64-bit FNV-1a, to compare long encodings with what the encoder has always written.
uint64_t Digest(const std::vector<uint8_t>& bytes) {
  uint64_t h = 1469598103934665603u;
  for (uint8_t b : bytes) h = (h ^ b) * 1099511628211u;
  return h;
}

// The sounds are converted and encoded a block at a time; the bytes are those the
// whole-sound conversion gave, across blocks, packets and the resampler's output.
TEST_F(Sounds, EncodedBytesStayAsTheyWere) {
  std::vector<int16_t> stereo;
  // The right channel is the left negated and halved, so the two channels differ.
  for (int16_t s : swftest::SineSweep(48000, 144000)) stereo.insert(stereo.end(), {s, static_cast<int16_t>(-s / 2)});
  const struct {
    const char* name;
    std::vector<uint8_t> wav;
    size_t size;
    uint64_t digest;
  } cases[] = {
      {"48 kHz stereo, resampled", WavFile().Format(2, 48000, 16).Data16(stereo).Bytes(), 165516,
       0x240e1310a41d47f7},
      {"8 kHz mono, resampled", WavFile().Format(1, 8000, 16).Data16(swftest::SineSweep(8000, 30000)).Bytes(),
       25863, 0xed2588b1b43cf715},
      {"44.1 kHz mono", WavFile().Format(1, 44100, 16).Data16(swftest::SineSweep(44100, 40000)).Bytes(), 25022,
       0x5c6905ab6dfdab57},
      {"mono16.wav", swftest::ReadFileBytes(std::string(FIXTURES_DIR) + "/wav/mono16.wav"), 43, 0xad430b82d8bdd755},
      {"stereo8-8000.wav", swftest::ReadFileBytes(std::string(FIXTURES_DIR) + "/wav/stereo8-8000.wav"), 91,
       0xeed18fbeeed95368},
  };
  // Pins the exact size and digest of each encoding, resampled or not, from both synthetic input
  // and fixture files.
  for (const auto& c : cases) {
    ResetCharacterIds();
    const auto s = Define(c.wav);
    EXPECT_EQ(s.data.size(), c.size) << c.name;
    EXPECT_EQ(Digest(s.data), c.digest) << c.name;
  }
}

// Reads a file as it is, and changes the file's size just before one of the reads.
class ChangingFile final : public platform::ByteSource {
 public:
  // change is called once, just before read number changeBeforeRead, counting from 0.
  ChangingFile(platform::RegularFile& file, int changeBeforeRead, std::function<void()> change)
      : file_(file), changeBeforeRead_(changeBeforeRead), change_(std::move(change)) {}
  uint64_t Size() const override { return file_.Size(); }
  Status Read(uint64_t offset, std::span<uint8_t> into) override {
    // With changeBeforeRead 1, the file changes just before the second read, and that read sees
    // the changed file.
    if (reads_++ == changeBeforeRead_) change_();
    return file_.Read(offset, into);
  }

 private:
  platform::RegularFile& file_;
  int changeBeforeRead_;
  std::function<void()> change_;
  int reads_ = 0;
};

// A WAV file that is cut or written to while its sound is made gives a clear
// reason, whether it changes among the chunk headers (read 1) or between two blocks
// of samples (read 5), with or without the resampler.
TEST(SoundFiles, AFileThatChangesSizeWhileItIsReadIsRefused) {
  swftest::TempDir dir;
  const std::string path = dir.File("sound.wav");
  for (uint32_t rate : {44100u, 48000u}) {
    const auto wav = WavFile().Format(1, rate, 16).Data16(swftest::SineSweep(rate, 60000)).Bytes();
    for (int changeBeforeRead : {1, 5}) {
      for (bool grows : {false, true}) {
        SCOPED_TRACE(std::to_string(rate) + " Hz, before read " + std::to_string(changeBeforeRead) +
                     (grows ? ", grows" : ", shrinks"));
        // The file is written afresh for each combination, which undoes the previous change.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), wav.size());
        std::unique_ptr<platform::RegularFile> file;
        ASSERT_TRUE(platform::RegularFile::Open(path, file).ok());
        // Growing appends 4 bytes; shrinking cuts the file to half the WAV's length.
        ChangingFile changing(*file, changeBeforeRead, [&] {
          if (grows) std::ofstream(path, std::ios::binary | std::ios::app) << "more";
          else std::filesystem::resize_file(path, wav.size() / 2);
        });
        std::unique_ptr<SoundObject> sound;
        const Status status = SoundObject::Make(changing, sound);
        EXPECT_FALSE(status.ok());
        EXPECT_NE(status.Message().find("'" + path + "': the file changed size while it was read"), std::string::npos)
            << status.Message();
        // The underlying file must record that one of its reads failed.
        EXPECT_TRUE(file->ReadFailed());
        EXPECT_EQ(sound, nullptr);
      }
    }
  }
}

// A packet's first frame takes its step index from the frame after it, which may
// come in the next block.
TEST(AdpcmEncoding, BlocksGiveTheBytesOfOneCall) {
  for (bool stereo : {false, true}) {
    const int channels = stereo ? 2 : 1;
    const auto samples = swftest::SineSweep(22050, 9000 * channels);
    // encode splits the samples at the given frame cuts and encodes each span in its own Encode
    // call. The total frame count is added as the last cut, so the final span reaches the end.
    const auto encode = [&](std::vector<size_t> cuts) {
      SwfBuffer out;
      AdpcmEncoder encoder(stereo);
      cuts.push_back(samples.size() / channels);
      size_t from = 0;
      for (size_t cut : cuts) {
        encoder.Encode(std::span(samples).subspan(from * channels, (cut - from) * channels), out);
        from = cut;
      }
      encoder.Finish(out);
      return swftest::FileBytes(out);
    };
    const auto whole = encode({});
    // Cuts at frame 1 and on either side of frames 4096 and 8192 must give the same bytes as a
    // single call.
    for (size_t cut : {1u, 4095u, 4096u, 4097u, 8193u}) EXPECT_EQ(encode({cut}), whole) << cut;
    // The two cuts at 4097 produce one Encode call with an empty span.
    EXPECT_EQ(encode({4097, 4097, 4098}), whole) << "an empty block";
  }
}

TEST_F(Sounds, DefinedOnceAndStartedInEveryFrame) {
  std::unique_ptr<SoundObject> sound;
  ASSERT_TRUE(SoundObject::Make(WavFile().Format(1, 22050, 16).Data16({1, 2, 3}).Bytes(), sound).ok());
  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(*sound).ok());
  ASSERT_TRUE(movie_.GetFrame(3)->AddObject(*sound).ok());
  const auto file = WriteAndRead();
  EXPECT_EQ(swftest::TagNames(file),
            (swftest::TagNameList{"SoundStreamHead", "DefineSound", "StartSound", "ShowFrame", "ShowFrame", "ShowFrame",
                                  "StartSound", "ShowFrame"}));
  EXPECT_EQ(swftest::Hex(file.tags[0].body), "0A 12 03 00");  // 22 kHz, 16-bit, mono; 3 samples
  EXPECT_EQ(swftest::Hex(file.tags[2].body), "01 00 10");
  // Both StartSound bodies are identical.
  EXPECT_EQ(swftest::Hex(file.tags[6].body), "01 00 10");
}

TEST_F(Sounds, EncoderKeepsTheSignalAcrossPackets) {
  for (int channels : {1, 2}) {
    auto mono = swftest::SineSweep(44100, 10000);
    std::vector<int16_t> samples;
    for (int16_t s : mono)
      for (int c = 0; c < channels; ++c) samples.push_back(c ? static_cast<int16_t>(-s / 2) : s);
    const auto s = Define(WavFile().Format(channels, 44100, 16).Data16(samples).Bytes());
    // More than 30 dB over 10000 samples requires the encoder's state to carry correctly from one
    // packet to the next.
    const auto decoded = swftest::DecodeAdpcm(s.data, channels, s.sampleCount);
    ASSERT_EQ(decoded.size(), samples.size());
    EXPECT_GT(swftest::SignalToNoise(samples, decoded), 30.0) << channels;
    // Ids start over before the stereo pass.
    ResetCharacterIds();
  }
}

// ffmpeg, an independent decoder, reads the sound out of the movie file itself.
TEST_F(Sounds, FfmpegDecodesWhatWasWritten) {
  const auto samples = swftest::SineSweep(22050, 22050);
  std::unique_ptr<SoundObject> sound;
  ASSERT_TRUE(SoundObject::Make(WavFile().Format(1, 22050, 16).Data16(samples).Bytes(), sound).ok());
  ASSERT_TRUE(movie_.GetFrame(0)->AddObject(*sound).ok());
  ASSERT_TRUE(movie_.Write(MoviePath()).ok());
  // The stream specifier 0:i:<id> selects the stream whose id is the sound's character id.
  const std::string command = "ffmpeg -loglevel error -y -i " + MoviePath() + " -map 0:i:" +
                              std::to_string(sound->CharacterId()) + " " + dir_.File("decoded.wav");
  ASSERT_EQ(std::system(command.c_str()), 0) << command;

  const auto wav = swftest::ReadFileBytes(dir_.File("decoded.wav"));
  platform::MemorySource source(wav);
  WavAudio audio;
  ASSERT_TRUE(ReadWav(source, audio).ok());
  EXPECT_EQ(audio.SampleRate, 22050u);
  ASSERT_EQ(audio.BitsPerSample, 16);
  std::vector<int16_t> decoded(audio.Frames);
  const uint8_t* data = wav.data() + audio.DataOffset;
  // Each 16-bit sample is rebuilt from its two little-endian bytes, starting at the data offset.
  for (uint32_t i = 0; i < audio.Frames; ++i) decoded[i] = static_cast<int16_t>(data[2 * i] | data[2 * i + 1] << 8);
  EXPECT_NEAR(audio.Frames, samples.size(), 1);
  // A sweep to 4 kHz at 22 kHz: well above 20 dB, and exactly what our own decoder reads.
  EXPECT_GT(swftest::SignalToNoise(samples, decoded), 25.0);
  const auto file = swftest::ReadSwf(MoviePath());
  const auto own = swftest::DecodeAdpcm(swftest::DecodeDefineSound(file.tags[1]).data, 1, audio.Frames);
  // ffmpeg's output must match the test decoder sample for sample.
  EXPECT_EQ(own, decoded);
}

}  // namespace

namespace {

// Inputs the WAV fuzzer found or started from: each must be read or refused cleanly.
TEST(SoundRegressions, KeptFuzzerInputsAreReadOrRefused) {
  int files = 0;
  // Every file in the wav fixtures directory is tried, and each must either succeed with a sound
  // or fail with none.
  for (const auto& entry : std::filesystem::directory_iterator(std::string(FIXTURES_DIR) + "/wav")) {
    const auto bytes = swftest::ReadFileBytes(entry.path().string());
    std::unique_ptr<SoundObject> sound;
    const Status status = SoundObject::Make(bytes, sound);
    EXPECT_EQ(status.ok(), sound != nullptr) << entry.path();
    ++files;
  }
  // The directory also holds the two fixtures read by EncodedBytesStayAsTheyWere.
  EXPECT_GE(files, 2);
}

}  // namespace
