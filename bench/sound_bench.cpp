// Makes one sound through Vantor's swfObject.MakeSound from a WAV file and reports
// the outcome. Run it under /usr/bin/time: bench/run-sound-memory does, with a WAV
// of an hour's stereo made sparse in a temporary folder.

#include <chrono>
#include <cstdio>

#include "automation/VantorInterfaces.h"
#include "platform/runtime/Bstr.h"
#include "platform/runtime/ComPtr.h"
#include "platform/runtime/Creation.h"
#include "platform/system/CodePage.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sound_bench <file.wav>\n");
    return 2;
  }
  platform::ComPtr<IswfObject> sound;
  if (FAILED(CreateByProgID(u"Vantor.swfObject", IID_IswfObject, sound.Out()))) {
    std::fprintf(stderr, "sound_bench: register Vantor first\n");
    return 1;
  }
  const platform::Bstr path = platform::Bstr::FromAnsi(argv[1]);
  const auto start = std::chrono::steady_clock::now();
  const HRESULT hr = sound->MakeSound(path);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  int16_t kind = 0;
  sound->get_ObjectType(&kind);
  std::printf("MakeSound: 0x%08X in %.1f s, object type %d\n", static_cast<unsigned>(hr), took.count(), kind);
  if (FAILED(hr)) {
    platform::Bstr description;
    GetErrorDescription(description.Out());
    std::printf("  %s\n", platform::BstrToAnsi(description).c_str());
  }
  return FAILED(hr) ? 1 : 0;
}
