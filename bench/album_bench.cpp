// Builds an album-shaped movie through Vantor's classes from every JPEG in a folder
// (one frame each: the picture over the stage, a title, an arrow button) and writes
// it. Run it under /usr/bin/time -v: bench/run-album-benchmark does. Given a number
// of threads and of albums, the threads share the albums, each writing its own
// files, and the throughput is printed: bench/run-thread-benchmark compares them.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "automation/VantorInterfaces.h"
#include "platform/CodePage.h"
#include "platform/Creation.h"

namespace {

template <class T>
T* Create(const char16_t* progId, REFIID iid) {
  void* object = nullptr;
  if (FAILED(CreateByProgID(progId, iid, &object))) {
    std::fprintf(stderr, "album_bench: register Vantor first\n");
    std::exit(1);
  }
  return static_cast<T*>(object);
}

void Check(HRESULT hr, const char* what) {
  if (FAILED(hr)) {
    std::fprintf(stderr, "album_bench: %s failed: 0x%08X\n", what, static_cast<unsigned>(hr));
    std::exit(1);
  }
}

void BuildAlbum(const std::vector<std::string>& pictures, const char* arrowPath, const std::string& outputPath) {
  IswfMovie* movie = Create<IswfMovie>(u"Vantor.swfMovie", IID_IswfMovie);
  IswfObject* picture = Create<IswfObject>(u"Vantor.swfObject", IID_IswfObject);
  IswfObject* button = Create<IswfObject>(u"Vantor.swfObject", IID_IswfObject);
  IswfObject* font = Create<IswfObject>(u"Vantor.swfObject", IID_IswfObject);
  IswfObject* title = Create<IswfObject>(u"Vantor.swfObject", IID_IswfObject);
  IswfAction* action = Create<IswfAction>(u"Vantor.swfAction", IID_IswfAction);
  BSTR arrow = platform::AnsiToBstr(arrowPath);
  BSTR arial = platform::AnsiToBstr("Arial");

  Check(movie->SetSize(6000, 4000), "SetSize");
  Check(movie->SetFrameRate(1), "SetFrameRate");
  Check(movie->SetFrameBkColor(255, 255, 255), "SetFrameBkColor");
  for (size_t k = 0; k < pictures.size(); ++k) {
    BSTR path = platform::AnsiToBstr(pictures[k]);
    BSTR caption = platform::AnsiToBstr("Picture " + std::to_string(k + 1));
    BSTR hi = platform::AnsiToBstr("Hi");
    Check(picture->MakePicture(0, 0, 6000, 4000, 1024, 768, path), "MakePicture");
    Check(picture->SetDepth(1), "SetDepth");
    Check(movie->AddObject(picture), "AddObject");
    Check(font->MakeFont(arial), "MakeFont");
    Check(font->AddGlyph(arial, caption, 'H'), "AddGlyph");
    Check(title->MakeTextEx(hi, font, 40, 200, 150), "MakeTextEx");
    Check(movie->AddObject(title), "AddObject");
    Check(picture->MakePicture(5400, 3800, 5700, 3950, 20, 10, arrow), "MakePicture");
    Check(movie->AddObject(picture), "AddObject");
    Check(button->MakeButtonSimple(picture, 128, 34, 34, 0, 128, -128, 0, 0), "MakeButtonSimple");
    Check(action->MakeActionGotoFrame(static_cast<int32_t>((k + 1) % pictures.size())), "MakeActionGotoFrame");
    Check(button->QueueEvent(action, 6), "QueueEvent");
    Check(movie->AddObject(button), "AddObject");
    Check(movie->GotoFrame(static_cast<int32_t>(k + 1)), "GotoFrame");
    SysFreeString(path);
    SysFreeString(caption);
    SysFreeString(hi);
  }
  BSTR output = platform::AnsiToBstr(outputPath);
  Check(movie->WriteMovie(kWriteMovieGuard, output), "WriteMovie");
  for (IUnknown* object : std::initializer_list<IUnknown*>{movie, picture, button, font, title, action}) object->Release();
  SysFreeString(output);
  SysFreeString(arrow);
  SysFreeString(arial);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 6) {
    std::fprintf(stderr, "usage: album_bench <folder of pictures> <arrow picture> <movie> [threads albums]\n");
    return 2;
  }
  std::vector<std::string> pictures;
  for (const auto& entry : std::filesystem::directory_iterator(argv[1]))
    if (entry.path().extension() == ".jpg") pictures.push_back(entry.path().string());
  std::sort(pictures.begin(), pictures.end());

  const auto start = std::chrono::steady_clock::now();
  if (argc == 4) {
    BuildAlbum(pictures, argv[2], argv[3]);
    const auto end = std::chrono::steady_clock::now();
    std::printf("album of %zu pictures: %.0f ms\n", pictures.size(),
                std::chrono::duration<double, std::milli>(end - start).count());
    return 0;
  }
  const int threads = std::max(1, std::atoi(argv[4]));
  const int albums = std::max(1, std::atoi(argv[5]));
  std::vector<std::thread> workers;
  for (int t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      for (int a = t; a < albums; a += threads) BuildAlbum(pictures, argv[2], argv[3] + std::to_string(a));
    });
  }
  for (auto& worker : workers) worker.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("%d albums of %zu pictures on %d threads: %.2f s, %.2f albums/s\n", albums, pictures.size(), threads,
              seconds, albums / seconds);
  return 0;
}
