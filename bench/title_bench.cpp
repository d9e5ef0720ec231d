// What a title of the album maker costs through Vantor's classes: a font, the whole
// title drawn as one glyph, a text of it placed on a frame. Prints fontconfig's own
// initialisation, then the first title of the process, then the mean of the titles
// after it, each title a different text, in wall and CPU time; with "--chinese" the
// titles are Chinese (the face's substitutes draw them). Given a movie's path after the
// number of titles, writes the titles' movie there, to compare builds byte for byte.
// Register Vantor first.

#include <fontconfig/fontconfig.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "automation/VantorInterfaces.h"
#include "bench/Calls.h"
#include "platform/runtime/Bstr.h"
#include "platform/runtime/ComPtr.h"
#include "platform/system/CodePage.h"

namespace {

using platform::Bstr;
using platform::ComPtr;

struct Clock {
  double wall;
  double cpu;
  static Clock Now() {
    timespec w{}, c{};
    clock_gettime(CLOCK_MONOTONIC, &w);
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &c);
    return {w.tv_sec * 1e3 + w.tv_nsec / 1e6, c.tv_sec * 1e3 + c.tv_nsec / 1e6};
  }
  Clock operator-(const Clock& o) const { return {wall - o.wall, cpu - o.cpu}; }
};

using bench::Check;
using bench::Create;

// The k-th title: 20 characters, or 10 Chinese ones, each title a text of its own.
std::string Title(int k, bool chinese) {
  char text[64];
  if (!chinese) {
    std::snprintf(text, sizeof text, "Holiday picture %04d", k);
    return text;
  }
  static const char* const kDigits[] = {"零", "一", "二", "三", "四", "五", "六", "七", "八", "九"};
  std::string title = "假日照片第";
  for (int place = 1000; place > 0; place /= 10) title += kDigits[k / place % 10];
  return title + "张";
}

}  // namespace

int main(int argc, char** argv) {
  const bool chinese = argc > 1 && std::strcmp(argv[1], "--chinese") == 0;
  const int titles = argc > 2 ? std::atoi(argv[2]) : 1000;
  platform::SetAnsiCodePage(platform::kUtf8CodePage);

  const Clock start = Clock::Now();
  FcInit();
  const Clock fontconfig = Clock::Now() - start;

  const auto movie = Create<IswfMovie>(u"Vantor.swfMovie", IID_IswfMovie);
  const auto font = Create<IswfObject>(u"Vantor.swfObject", IID_IswfObject);
  const auto text = Create<IswfObject>(u"Vantor.swfObject", IID_IswfObject);
  const Bstr arial = Bstr::FromUtf8("Arial");
  const Bstr hi = Bstr::FromUtf8("Hi");
  const auto title = [&](int k) {
    Check(font->MakeFont(arial), "MakeFont");
    Check(font->AddGlyph(arial, Bstr::FromUtf8(Title(k, chinese)), 72), "AddGlyph");
    Check(text->MakeTextEx(hi, font.get(), 40, 200, 150), "MakeTextEx");
    Check(text->SetSolidFill(100, 255, 128, 255), "SetSolidFill");
    Check(movie->AddObject(text.get()), "AddObject");
    Check(movie->GotoFrame(k + 1), "GotoFrame");
  };

  const Clock firstStart = Clock::Now();
  title(0);
  const Clock first = Clock::Now() - firstStart;
  const Clock restStart = Clock::Now();
  for (int k = 1; k <= titles; ++k) title(k);
  const Clock rest = Clock::Now() - restStart;

  if (argc > 3) Check(movie->WriteMovie(kWriteMovieGuard, Bstr::FromUtf8(argv[3])), "WriteMovie");

  std::printf("fontconfig's initialisation: %.2f ms wall, %.2f ms CPU\n", fontconfig.wall, fontconfig.cpu);
  std::printf("first title: %.2f ms wall, %.2f ms CPU\n", first.wall, first.cpu);
  std::printf("next %d titles (%s): %.4f ms wall, %.4f ms CPU each\n", titles, chinese ? "Chinese" : "Latin",
              rest.wall / titles, rest.cpu / titles);
  return 0;
}
