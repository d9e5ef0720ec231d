/*
 * Diagnostics go through one atomic hook pointer; Trace formats text only when a hook other than
 * the discarding default is set, cutting it to 511 characters, and a null hook restores the
 * default.
 */
#include "swf/core/Trace.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>

namespace swf {
namespace {

void Discard(const char*) {}

std::atomic<TraceHook> g_hook{Discard};

}  // namespace

void SetTraceHook(TraceHook hook) { g_hook = hook ? hook : Discard; }

void Trace(const char* format, ...) {
  const TraceHook hook = g_hook;
  if (hook == Discard) return;
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  hook(text);
}

}  // namespace swf
