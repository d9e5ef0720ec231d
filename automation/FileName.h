#pragma once

#include <string>
#include <string_view>

#include "platform/Automation.h"

namespace vantor {

// File names go to the file system in its own encoding, UTF-8, whatever the code
// page that texts drawn in a movie are converted to. A name with no UTF-8 form (a
// lone surrogate) or with a NUL inside would name another file: it is refused with
// E_INVALIDARG and the reason.
HRESULT FileNameFromBstr(BSTR name, std::string& path);
// A path in the file system's encoding as a 16-bit string; bytes that are not UTF-8
// are read in the code page.
BSTR FileNameToBstr(std::string_view path);

// Text that may name files, such as a failure's reason: read as UTF-8 when it is
// valid UTF-8, else in the code page that other texts are in.
std::u16string WideFromUtf8OrAnsi(std::string_view text);

}  // namespace vantor
