#pragma once

namespace swf {

// Diagnostic texts (depth sorting, the WAV reader) go to this hook. The default
// discards them; a debugging build may install its own.
using TraceHook = void (*)(const char* text);

void SetTraceHook(TraceHook hook);
void Trace(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace swf
