#pragma once

#include <string>
#include <string_view>

#include "platform/runtime/Automation.h"

namespace vantor {

// File names go to the file system in its own encoding, UTF-8, whatever the code
// page that texts drawn in a movie are converted to; U+DC80..U+DCFF alone stand for
// the bytes 0x80..0xFF that are no UTF-8 (platform::FileNameFromWide). A name with
// another lone surrogate or with a NUL inside would name another file: it is refused
// with E_INVALIDARG and the reason.
HRESULT FileNameFromBstr(BSTR name, std::string& path);
// A path from the file system as a 16-bit string that names the same file when it is
// given back: bytes that are no UTF-8 become U+DC80..U+DCFF.
BSTR FileNameToBstr(std::string_view path);

}  // namespace vantor
