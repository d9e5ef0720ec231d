// Many threads building movies at once through Vantor's classes, while others make
// and release objects and another changes the registry: each file must be byte for
// byte the one a single thread writes.

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "automation/VantorInterfaces.h"
#include "platform/runtime/Bstr.h"
#include "platform/runtime/Registry.h"
#include "tests/support/Creation.h"
#include "tests/support/ErrorText.h"
#include "tests/support/FileContents.h"
#include "tests/support/LateBinding.h"
#include "tests/support/TempDir.h"
#include "tests/support/VantorRegistration.h"
#include "tests/support/WavFile.h"

using namespace swftest;
using platform::Bstr;

namespace {

// Each builder thread b also builds variant b, so this count sets both how many threads build at
// once and how many reference files are written first.
constexpr int kBuilders = 8;
// Files each builder writes in turn; results holds kBuilders * kRounds = 24 slots.
constexpr int kRounds = 3;
constexpr int kChurners = 2;
constexpr int kFrames = 3;

class Threads : public ::testing::Test {
 protected:
  void SetUp() override {
    // 2205 samples at 22050 Hz is a tenth of a second of mono 16-bit sound, which keeps every
    // movie small.
    std::vector<int16_t> samples(2205);
    // The unsigned value wraps and the cast brings it back into -10000..9999; for example i = 1
    // gives 997 - 10000 = -9003.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((i * 997) % 20000 - 10000);
    const auto wav = WavFile().Format(1, 22050, 16).Data16(samples).Bytes();
    std::ofstream(sound_, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), wav.size());
  }

  // An album-like movie: a picture, titles in two fonts, a button with an action
  // and a sound on every frame. `variant` changes the texts and the colours.
  HRESULT Build(const std::string& path, int variant) {
    // Every call makes its own objects, so concurrent builders share no object; they only read
    // sound_ and kPicture.
    auto movie = Create<IswfMovie>(u"Vantor.swfMovie", IID_IswfMovie);
    auto picture = Create<IswfObject>(u"Vantor.swfObject", IID_IswfObject);
    auto title = Create<IswfObject>(u"Vantor.swfObject", IID_IswfObject);
    auto font = Create<IswfObject>(u"Vantor.swfObject", IID_IswfObject);
    auto caption = Create<IswfObject>(u"Vantor.swfObject", IID_IswfObject);
    auto shape = Create<IswfObject>(u"Vantor.swfObject", IID_IswfObject);
    auto button = Create<IswfObject>(u"Vantor.swfObject", IID_IswfObject);
    auto sound = Create<IswfObject>(u"Vantor.swfObject", IID_IswfObject);
    auto action = Create<IswfAction>(u"Vantor.swfAction", IID_IswfAction);
    // A failed creation returns before any file is written, so the caller sees E_FAIL and no
    // output.
    if (!movie || !picture || !title || !font || !caption || !shape || !button || !sound || !action) return E_FAIL;

    HRESULT hr = movie->SetSize(6000, 4000);
    // step keeps the first failure. The call inside step( ) still runs because its argument is
    // evaluated first; only its result is dropped once hr has failed.
    auto step = [&hr](HRESULT next) {
      if (SUCCEEDED(hr)) hr = next;
    };
    step(movie->SetFrameRate(1));
    step(font->MakeFont(Bstr::FromUtf8("Courier New")));
    step(sound->MakeSound(Bstr::FromUtf8(sound_)));
    // The loop also stops early on a failure, so later frames are not built.
    for (int frame = 0; frame < kFrames && SUCCEEDED(hr); ++frame) {
      const std::string text = "Frame " + std::to_string(frame) + " of album " + std::to_string(variant);
      // The red channel is variant * 40 cut to a byte: variants 0 to 6 give 0 to 240, and variant
      // 7 gives 280, which becomes 24.
      step(movie->SetFrameBkColor(static_cast<uint8_t>(variant * 40), 255, 255));
      step(picture->MakePicture(0, 0, 6000, 4000, 32, 24, Bstr::FromUtf8(kPicture)));
      step(movie->AddObject(picture.get()));
      step(title->MakeTextSimple(Bstr::FromUtf8("Arial"), Bstr::FromUtf8(text), 200, 3000, 400 + 10 * variant));
      step(movie->AddObject(title.get()));
      step(font->AddGlyph(Bstr::FromUtf8("Courier New"), Bstr::FromUtf8(text), 'A' + frame));
      // The caption is the single letter 'A' + frame, the same code passed to AddGlyph just above;
      // frame 2 uses 'C'.
      step(caption->MakeTextEx(Bstr::FromUtf8(std::string(1, static_cast<char>('A' + frame))), font.get(), 200, 200, 300));
      step(movie->AddObject(caption.get()));
      step(shape->MakeRectangle(5400, 3600, 5900, 3900));
      // Red steps with the frame (0, 50, 100) and blue holds the variant, so each frame and album
      // has its own fill.
      step(shape->SetSolidFill(static_cast<uint8_t>(50 * frame), 0, static_cast<uint8_t>(variant), 255));
      step(button->MakeButtonSimple(shape.get(), 0, 100, 0, 0, -128, 0, 0, 0));
      // Each button jumps to the next frame and wraps around: frame 2 targets (2 + 1) % 3 = 0.
      step(action->MakeActionGotoFrame((frame + 1) % kFrames));
      step(button->QueueEvent(action.get(), 6));
      step(movie->AddObject(button.get()));
      // The sound object is added on the first frame only.
      if (frame == 0) step(movie->AddObject(sound.get()));
      step(movie->GotoFrame(frame + 1));
    }
    step(movie->WriteMovie(kWriteMovieGuard, Bstr::FromUtf8(path)));
    return hr;
  }

  // Makes, uses late bound and releases objects until `stop`, unloading unused
  // libraries between rounds.
  static void Churn(const std::atomic<bool>& stop, std::atomic<int>& failures) {
    // Runs until stop is set. A failed creation or a failed late-bound call counts one failure;
    // the loop keeps going either way.
    while (!stop) {
      auto object = Create<IDispatch>(u"Vantor.swfObject", IID_IDispatch);
      // Created through a different name than Build uses, so that lookup also runs alongside the
      // builders.
      auto action = Create<IDispatch>(u"vantor.swfaction.1", IID_IDispatch);
      if (!object || !action || FAILED(CallByName(object.get(), u"MakeRectangle", {Int(0), Int(0), Int(9), Int(9)})) ||
          FAILED(CallByName(action.get(), u"MakeActionStop", {}))) {
        ++failures;
      }
      // Asks COM to unload libraries that have no live objects, so creations in other threads can
      // meet a library being unloaded or loaded again.
      CoFreeUnusedLibraries();
    }
  }

  // Changes the registry until `stop`, so that lookups meet its reading being replaced.
  static void Rewrite(const std::atomic<bool>& stop, std::atomic<int>& failures) {
    // Each pass writes a new value, so the registry keeps changing under concurrent lookups.
    for (int n = 0; !stop; ++n) {
      if (FAILED(platform::RegSetValue("Unrelated\\Key", "", std::to_string(n)))) ++failures;
    }
    // The key is removed once stop is set; a failure here counts in the same counter as the churn
    // failures.
    if (FAILED(platform::RegDeleteTree("Unrelated"))) ++failures;
  }

  const std::string kPicture = std::string(FIXTURES_DIR) + "/quadrants.jpg";
  TempDir dir_;
  // dir_ is declared above this member, so it is built before File is called here; changing the
  // order would use an unbuilt TempDir.
  std::string sound_ = dir_.File("sound.wav");
};

TEST_F(Threads, EveryFileIsTheOneASingleThreadWrites) {
  // The expected files, one per variant, written by this thread alone.
  std::vector<std::string> expected;
  // The reference files are built before any other thread starts, so nothing running at the same
  // time can affect them.
  for (int variant = 0; variant < kBuilders; ++variant) {
    const std::string path = dir_.File("expected" + std::to_string(variant) + ".swf");
    ASSERT_EQ(Build(path, variant), S_OK) << LastErrorText();
    expected.push_back(FileContents(path));
  }

  std::atomic<bool> stop{false};
  std::atomic<int> churnFailures{0};
  std::vector<std::thread> churners;
  // std::cref and std::ref are needed because std::thread copies its arguments, and atomics cannot
  // be copied.
  for (int c = 0; c < kChurners; ++c) churners.emplace_back(Churn, std::cref(stop), std::ref(churnFailures));
  churners.emplace_back(Rewrite, std::cref(stop), std::ref(churnFailures));

  // Slots start as E_FAIL, so a slot its builder never reached counts as a failure. Builder b
  // writes only slots b * 3 to b * 3 + 2 (builder 2, round 1 is slot 7), so no two threads share a
  // slot.
  std::vector<HRESULT> results(kBuilders * kRounds, E_FAIL);
  std::vector<std::thread> builders;
  for (int b = 0; b < kBuilders; ++b) {
    // b is captured by value because the loop variable changes before the thread runs.
    builders.emplace_back([&, b] {
      for (int round = 0; round < kRounds; ++round) {
        const std::string path = dir_.File("built" + std::to_string(b) + "-" + std::to_string(round) + ".swf");
        results[b * kRounds + round] = Build(path, b);
      }
    });
  }
  // The builders are joined before stop is set, so the churn and registry load lasts through every
  // build.
  for (auto& builder : builders) builder.join();
  stop = true;
  // The churners are joined before churnFailures is read, so its value is final.
  for (auto& churner : churners) churner.join();

  EXPECT_EQ(churnFailures, 0);
  int wrong = 0;
  for (int b = 0; b < kBuilders; ++b) {
    for (int round = 0; round < kRounds; ++round) {
      EXPECT_EQ(results[b * kRounds + round], S_OK) << "builder " << b << " round " << round;
      const std::string path = dir_.File("built" + std::to_string(b) + "-" + std::to_string(round) + ".swf");
      // Compared with expected[b] because builder b always builds variant b; each mismatch adds 1
      // through the bool.
      wrong += FileContents(path) != expected[b];
    }
  }
  EXPECT_EQ(wrong, 0) << "files that differ from the single-thread ones";
}

::testing::Environment* const registration = ::testing::AddGlobalTestEnvironment(new VantorRegistration);

}  // namespace
