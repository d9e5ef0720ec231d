#pragma once

// What the benchmarks share: creating Vantor's objects and checking their calls. A
// benchmark cannot go on past a failure, so each ends the run, naming the program.

#include <errno.h>

#include <cstdio>
#include <cstdlib>

#include "platform/runtime/Automation.h"
#include "platform/runtime/ComPtr.h"
#include "platform/runtime/Creation.h"

namespace bench {

template <class T>
platform::ComPtr<T> Create(const char16_t* progId, REFIID iid) {
  platform::ComPtr<T> object;
  if (FAILED(CreateByProgID(progId, iid, object.Out()))) {
    std::fprintf(stderr, "%s: register Vantor first\n", program_invocation_short_name);
    std::exit(1);
  }
  return object;
}

inline void Check(HRESULT hr, const char* what) {
  if (FAILED(hr)) {
    std::fprintf(stderr, "%s: %s failed: 0x%08X\n", program_invocation_short_name, what, static_cast<unsigned>(hr));
    std::exit(1);
  }
}

}  // namespace bench
