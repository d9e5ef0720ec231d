/*
 * Message boxes go through a replaceable hook; by default, and whenever a null hook is set, the
 * text goes to standard error as "caption: text".
 */
#include "platform/MessageBox.h"

#include <cstdio>

namespace platform {
namespace {

void WriteToStandardError(const char* text, const char* caption, MessageBoxIcon) {
  std::fprintf(stderr, "%s: %s\n", caption, text);
}

MessageBoxHook g_hook = WriteToStandardError;

}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) { g_hook = hook ? hook : WriteToStandardError; }

void ShowMessageBox(const char* text, const char* caption, MessageBoxIcon icon) { g_hook(text, caption, icon); }

}  // namespace platform
