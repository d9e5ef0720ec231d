/*
 * Sends every message box through one atomically swapped hook, which by default writes the caption
 * and text to standard error.
 */
#include "platform/system/MessageBox.h"

#include <atomic>
#include <cstdio>

namespace platform {
namespace {

void WriteToStandardError(const char* text, const char* caption, MessageBoxIcon) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
}

std::atomic<MessageBoxHook> g_hook{WriteToStandardError};

}  // namespace

// A null hook puts the default back, so the call never goes through null.
void SetMessageBoxHook(MessageBoxHook hook) { g_hook = hook ? hook : WriteToStandardError; }

void ShowMessageBox(const char* text, const char* caption, MessageBoxIcon icon) { g_hook.load()(text, caption, icon); }

}  // namespace platform
