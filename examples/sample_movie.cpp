// Writes a sample movie of everything Vantor draws and prints its path. It builds
// the movie the way any caller does: Vantor's classes are created by programmatic
// identifier through the run time (Vantor must be registered) and called through
// their interfaces; this program never links Vantor.
//
// Frame 0 shows every kind of shape and fill, a picture, a title and an edit field;
// frame 1 is a second page. Each frame stops, and a button on each jumps to the other.

#include <cstdio>
#include <cstdlib>
#include <string>

#include "automation/VantorInterfaces.h"
#include "platform/runtime/Bstr.h"
#include "platform/runtime/ComPtr.h"
#include "platform/runtime/Creation.h"
#include "platform/system/CodePage.h"

namespace {

using platform::Bstr;
using platform::ComPtr;

template <class T>
ComPtr<T> Create(const char16_t* progId, REFIID iid) {
  ComPtr<T> object;
  if (const HRESULT hr = CreateByProgID(progId, iid, object.Out()); FAILED(hr)) {
    std::fprintf(stderr, "sample_movie: cannot create %s (0x%08X); register Vantor with regsvr first\n",
                 platform::WideToAnsi(progId).c_str(), static_cast<unsigned>(hr));
    std::exit(1);
  }
  return object;
}

void Check(HRESULT hr) {
  if (SUCCEEDED(hr)) return;
  Bstr description;
  GetErrorDescription(description.Out());
  std::fprintf(stderr, "sample_movie: 0x%08X %s\n", static_cast<unsigned>(hr), platform::BstrToAnsi(description).c_str());
  std::exit(1);
}

// A tinted button in the lower right that jumps to `target`.
void AddJumpButton(IswfMovie* movie, IswfAction* action, int32_t target, uint8_t red, uint8_t green, uint8_t blue) {
  const auto face = Create<IswfObject>(u"Vantor.swfObject", IID_IswfObject);
  const auto button = Create<IswfObject>(u"Vantor.swfObject", IID_IswfObject);
  Check(face->MakeRectangle(9400, 6600, 10600, 7600));
  Check(face->SetSolidFill(red, green, blue, 255));
  Check(button->MakeButtonSimple(face.get(), 60, 60, 60, 0, -60, -60, -60, 0));
  Check(action->MakeActionGotoFrame(target));
  Check(button->QueueEvent(action, 6));
  Check(movie->AddObject(button.get()));
}

void WriteSample(const std::string& path, const std::string& picture) {
  const auto movie = Create<IswfMovie>(u"Vantor.swfMovie", IID_IswfMovie);
  const auto shape = Create<IswfObject>(u"Vantor.swfObject", IID_IswfObject);
  const auto action = Create<IswfAction>(u"Vantor.swfAction", IID_IswfAction);

  Check(movie->SetFrameRate(12));
  Check(movie->SetFrameBkColor(255, 255, 255));
  Check(action->MakeActionStop());
  Check(movie->AddAction(action.get()));

  Check(shape->MakeRectangle(400, 400, 2400, 1600));
  Check(shape->SetSolidFill(220, 40, 40, 255));
  Check(movie->AddObject(shape.get()));

  Check(shape->MakeOval(2800, 400, 5200, 1600));
  Check(shape->SetLinearFill(255, 200, 0, 255, 0, 120, 255, 255));
  Check(movie->AddObject(shape.get()));

  Check(shape->MakeCircle(6400, 1000, 600));
  Check(shape->SetRadialFill(255, 255, 255, 255, 0, 150, 0, 255));
  Check(movie->AddObject(shape.get()));

  Check(shape->MakePolygon(8400, 400));
  Check(shape->AddStraightLine(400, 1000));
  Check(shape->AddCurvedLine(600, 0, 400, 200));
  Check(shape->AddStraightLine(-1400, 0));
  Check(shape->AddNewPath(8000, 1400));
  Check(shape->AddStraightLine(800, 0));
  Check(shape->SetNoFill());
  Check(shape->SetLineWidth(60));
  Check(shape->SetLineColor(0, 0, 160, 255));
  Check(movie->AddObject(shape.get()));

  Check(shape->MakePicture(400, 2200, 3600, 4600, 32, 24, Bstr::FromAnsi(picture)));
  Check(movie->AddObject(shape.get()));

  Check(shape->MakeCircle(5400, 3400, 1200));
  Check(shape->SetBitmapFillJpeg(32, 24, Bstr::FromAnsi(picture)));
  Check(shape->Rotate(30 * 65536));
  Check(movie->AddObject(shape.get()));

  // Drawn as one glyph, so any text the installed font covers shows.
  Check(shape->MakeTextSimple(Bstr::FromAnsi("Arial"), Bstr::FromAnsi("What Vantor can draw"), 400, 5200, 600));
  Check(shape->SetSolidFill(20, 40, 120, 255));
  Check(movie->AddObject(shape.get()));

  Check(shape->MakeEditText(7000, 2400, 10600, 3000, Bstr::FromAnsi("Type here")));
  Check(movie->AddObject(shape.get()));

  AddJumpButton(movie.get(), action.get(), 1, 40, 160, 40);

  Check(movie->GotoFrame(1));
  Check(movie->SetFrameBkColor(224, 224, 224));
  Check(action->MakeActionStop());
  Check(movie->AddAction(action.get()));
  Check(shape->MakeRectangle(400, 400, 10600, 6000));
  Check(shape->SetSolidFill(255, 240, 200, 255));
  Check(movie->AddObject(shape.get()));
  AddJumpButton(movie.get(), action.get(), 0, 160, 40, 160);

  Check(movie->WriteMovie(kWriteMovieGuard, Bstr::FromAnsi(path)));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string path = argc > 1 ? argv[1] : "sample.swf";
  WriteSample(path, argc > 2 ? argv[2] : SAMPLE_PICTURE);
  std::printf("%s\n", path.c_str());
  CoFreeUnusedLibraries();
  return 0;
}
