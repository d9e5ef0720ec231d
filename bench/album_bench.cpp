// Builds an album through Vantor's classes exactly as the album maker does, from
// every JPEG in a folder: per picture the picture over the stage, a 20-character
// title drawn as one glyph, and the four arrow pictures with their buttons; then
// writes it; with the arrow prefix "-", pictures only. bench/run-album-benchmark
// times it against the kernel's copy of the files.
// Given a number of threads and of albums, the threads share the albums, each
// writing its own file, and the throughput is printed: bench/run-thread-benchmark
// compares them.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "automation/VantorInterfaces.h"
#include "bench/Calls.h"
#include "platform/runtime/Bstr.h"
#include "platform/runtime/ComPtr.h"
#include "platform/system/CodePage.h"

namespace {

using platform::Bstr;
using platform::ComPtr;

using bench::Check;
using bench::Create;

// The left edge of an arrow in movie units, and the end of its picture's file name, which is
// appended to the album's arrow prefix.
struct Arrow {
  int32_t XMin;
  std::string Suffix;
};

// Pictures are the sorted JPEG paths; Width and Height are the pixel size passed with every
// picture to MakePicture.
struct Album {
  std::vector<std::string> Pictures;
  int32_t Width;
  int32_t Height;
  std::string ArrowPrefix;
};

// Builds a whole movie per call and writes it to moviePath. One picture object, one button and one
// action are remade before each AddObject, so they serve every placement. Any failing call ends
// the process through Check.
void BuildAlbum(const Album& album, const std::string& moviePath) {
  const auto n = static_cast<int32_t>(album.Pictures.size());
  const auto movie = Create<IswfMovie>(u"Vantor.swfMovie", IID_IswfMovie);
  const auto picture = Create<IswfObject>(u"Vantor.swfObject", IID_IswfObject);
  const auto button = Create<IswfObject>(u"Vantor.swfObject", IID_IswfObject);
  const auto action = Create<IswfAction>(u"Vantor.swfAction", IID_IswfAction);
  const auto font = Create<IswfObject>(u"Vantor.swfObject", IID_IswfObject);
  const Bstr arial = Bstr::FromAnsi("Arial");
  const Bstr hi = Bstr::FromAnsi("Hi");
  Check(movie->SetSize(6000, 4000), "SetSize");
  Check(movie->SetFrameBkColor(255, 255, 255), "SetFrameBkColor");
  Check(movie->SetFrameRate(1), "SetFrameRate");
  Check(action->MakeActionStop(), "MakeActionStop");
  Check(movie->AddAction(action.get()), "AddAction");
  // k counts from 1, matching the frame numbers the arrows jump to: picture k is placed, then
  // GotoFrame(k + 1) moves on to the next frame.
  for (int32_t k = 1; k <= n; ++k) {
    Check(picture->MakePicture(0, 0, 6000, 4000, album.Width, album.Height,
                               Bstr::FromAnsi(album.Pictures[k - 1])),
          "MakePicture");
    Check(picture->SetDepth(1), "SetDepth");
    Check(movie->AddObject(picture.get()), "AddObject");
    // A prefix of "-" skips the title and arrows, but the frame still advances.
    if (album.ArrowPrefix == "-") {
      Check(movie->GotoFrame(k + 1), "GotoFrame");
      continue;
    }

    char title[32];
    // Exactly 20 characters while k stays below 10000; beyond that the number widens, and snprintf
    // truncates at 31 characters.
    std::snprintf(title, sizeof title, "Holiday picture %04d", k);  // 20 characters
    Check(font->MakeFont(arial), "MakeFont");
    Check(font->AddGlyph(arial, Bstr::FromAnsi(title), 72), "AddGlyph");
    Check(picture->MakeTextEx(hi, font.get(), 40, 200, 150), "MakeTextEx");
    Check(picture->SetSolidFill(100, 255, 128, 255), "SetSolidFill");
    Check(movie->AddObject(picture.get()), "AddObject");

    // Each entry pairs an arrow with its target frame. With n = 3: frame 1 gets arrows to 2 and 3,
    // frame 3 gets arrows to 1 and 2, and frame 2 gets all four. With n = 1 there are none.
    std::vector<std::pair<Arrow, int32_t>> arrows;
    if (k != 1) {
      arrows.push_back({{5400, "0.jpg"}, 1});
      arrows.push_back({{5500, "1.jpg"}, k - 1});
    }
    if (k != n) {
      arrows.push_back({{5600, "2.jpg"}, k + 1});
      arrows.push_back({{5700, "3.jpg"}, n});
    }
    // Each arrow is placed as a picture, then again inside a button whose queued event runs a goto
    // to the target frame.
    for (const auto& [arrow, target] : arrows) {
      Check(picture->MakePicture(arrow.XMin, 3800, arrow.XMin + 100, 3900, 20, 20,
                                 Bstr::FromAnsi(album.ArrowPrefix + arrow.Suffix)),
            "MakePicture");
      Check(picture->SetDepth(1), "SetDepth");
      Check(movie->AddObject(picture.get()), "AddObject");
      Check(button->MakeButtonSimple(picture.get(), 128, 34, 34, 0, 128, -128, 0, 0), "MakeButtonSimple");
      Check(action->MakeActionGotoFrame(target), "MakeActionGotoFrame");
      Check(button->QueueEvent(action.get(), 6), "QueueEvent");
      Check(movie->AddObject(button.get()), "AddObject");
    }
    Check(movie->GotoFrame(k + 1), "GotoFrame");
  }
  Check(movie->WriteMovie(kWriteMovieGuard, Bstr::FromAnsi(moviePath)), "WriteMovie");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 6 && argc != 8) {
    std::fprintf(stderr, "usage: album_bench <folder of pictures> <width> <height> <arrow prefix> <movie>"
                         " [<threads> <albums>]\n");
    return 2;
  }
  // atoi turns a non-numeric width or height into 0.
  Album album{{}, std::atoi(argv[2]), std::atoi(argv[3]), argv[4]};
  // Only the lowercase ".jpg" extension is matched. Sorting fixes the frame order, since directory
  // order is unspecified.
  for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
    if (entry.path().extension() == ".jpg") album.Pictures.push_back(entry.path().string());
  std::sort(album.Pictures.begin(), album.Pictures.end());

  const auto start = std::chrono::steady_clock::now();
  if (argc == 6) {
    BuildAlbum(album, argv[5]);
    std::fprintf(stderr, "album of %zu pictures: %.0f ms\n", album.Pictures.size(),
                 std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    return 0;
  }
  // Zero or unparsable counts become 1.
  const int threads = std::max(1, std::atoi(argv[6]));
  const int albums = std::max(1, std::atoi(argv[7]));
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    // Every thread reads the same album and argv. Thread t builds albums t, t + threads, and so
    // on: with 3 threads and 7 albums, thread 0 builds 0, 3 and 6. Each album's path is the movie
    // path with its index appended, e.g. "out.swf" gives "out.swf3".
    workers.emplace_back([&, t] {
      for (int a = t; a < albums; a += threads) BuildAlbum(album, argv[5] + std::to_string(a));
    });
  }
  for (auto& worker : workers) worker.join();
  // The time covers starting the threads and every join, not just the building.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%d albums of %zu pictures on %d threads: %.2f s, %.2f albums/s\n", albums, album.Pictures.size(),
              threads, seconds, albums / seconds);
  return 0;
}
