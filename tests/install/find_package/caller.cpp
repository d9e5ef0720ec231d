// Writes a movie of one red square through Vantor's classes, created by programmatic
// identifier: caller <movie.swf>.

#include <cstdio>

#include "automation/VantorInterfaces.h"
#include "platform/Creation.h"

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  void* movie = nullptr;
  void* square = nullptr;
  if (FAILED(CreateByProgID(u"Vantor.swfMovie", IID_IswfMovie, &movie)) ||
      FAILED(CreateByProgID(u"Vantor.swfObject", IID_IswfObject, &square))) {
    std::fprintf(stderr, "caller: Vantor is not registered\n");
    return 1;
  }
  auto* m = static_cast<IswfMovie*>(movie);
  auto* s = static_cast<IswfObject*>(square);
  std::u16string path;
  for (const char* c = argv[1]; *c; ++c) path += static_cast<char16_t>(static_cast<unsigned char>(*c));
  BSTR name = SysAllocString(path.c_str());
  HRESULT hr = s->MakeRectangle(0, 0, 2000, 2000);
  if (SUCCEEDED(hr)) hr = s->SetSolidFill(255, 0, 0, 255);
  if (SUCCEEDED(hr)) hr = m->AddObject(s);
  if (SUCCEEDED(hr)) hr = m->WriteMovie(kWriteMovieGuard, name);
  SysFreeString(name);
  s->Release();
  m->Release();
  return SUCCEEDED(hr) ? 0 : 1;
}
