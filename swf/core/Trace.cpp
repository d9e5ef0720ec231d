#include "swf/core/Trace.h"

#include <cstdarg>
#include <cstdio>

namespace swf {
namespace {

void Discard(const char*) {}

TraceHook g_hook = Discard;

}  // namespace

void SetTraceHook(TraceHook hook) { g_hook = hook ? hook : Discard; }

void Trace(const char* format, ...) {
  if (g_hook == Discard) return;
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  g_hook(text);
}

}  // namespace swf
