#pragma once

namespace platform {

// The icon of a message box.
enum class MessageBoxIcon { None = 0, Error = 0x10, Information = 0x40 };

// Message boxes of the libraries go through this hook. The default writes one line
// to standard error; a program with a window installs one that shows a dialog.
using MessageBoxHook = void (*)(const char* text, const char* caption, MessageBoxIcon icon);

void SetMessageBoxHook(MessageBoxHook hook);
void ShowMessageBox(const char* text, const char* caption, MessageBoxIcon icon);

}  // namespace platform
