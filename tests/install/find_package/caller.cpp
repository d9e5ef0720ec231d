// Writes a movie of one red square through Vantor's classes, created by programmatic
// identifier: caller <movie.swf>.

#include <cstdio>

#include "automation/VantorInterfaces.h"
#include "platform/runtime/Bstr.h"
#include "platform/runtime/ComPtr.h"
#include "platform/runtime/Creation.h"

int main(int argc, char** argv) {
  // Exactly one argument, the output path, is required; a wrong count returns 2, which keeps it
  // apart from the 1 returned for any failure below.
  if (argc != 2) return 2;
  platform::ComPtr<IswfMovie> m;
  platform::ComPtr<IswfObject> s;
  // Both objects must be created before any member is called; failure to create either one is
  // reported as Vantor not being registered.
  if (FAILED(CreateByProgID(u"Vantor.swfMovie", IID_IswfMovie, m.Out())) ||
      FAILED(CreateByProgID(u"Vantor.swfObject", IID_IswfObject, s.Out()))) {
    std::fprintf(stderr, "caller: Vantor is not registered\n");
    return 1;
  }
  // Each step runs only while every earlier one succeeded, so hr ends up holding the first failure
  // or the final success.
  HRESULT hr = s->MakeRectangle(0, 0, 2000, 2000);
  if (SUCCEEDED(hr)) hr = s->SetSolidFill(255, 0, 0, 255);
  if (SUCCEEDED(hr)) hr = m->AddObject(s.get());
  if (SUCCEEDED(hr)) hr = m->WriteMovie(kWriteMovieGuard, platform::Bstr::FromUtf8(argv[1]));
  return SUCCEEDED(hr) ? 0 : 1;
}
