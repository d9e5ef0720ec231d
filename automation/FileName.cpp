/*
 * Converts file names between 16-bit strings and the file system's bytes, refusing names that
 * would name a different file.
 */
#include "automation/FileName.h"

#include "automation/Failure.h"
#include "platform/system/CodePage.h"

namespace vantor {

HRESULT FileNameFromBstr(BSTR name, std::string& path) {
  // A null BSTR reads as empty. The length comes from SysStringLen, so a NUL inside the string is
  // still seen.
  const std::u16string_view text(name ? name : u"", SysStringLen(name));
  if (text.find(u'\0') != std::u16string_view::npos)
    return Fail(E_INVALIDARG, "a file name cannot hold a NUL character");
  if (size_t bad = 0; !platform::FileNameFromWide(text, path, &bad)) {
    // bad is a zero-based index, so a surrogate at index 4 is reported as character 5.
    return Fail(E_INVALIDARG, "the file name holds a lone surrogate (character " + std::to_string(bad + 1) +
                                  "), which no file name on this system can hold");
  }
  return S_OK;
}

BSTR FileNameToBstr(std::string_view path) {
  const std::u16string wide = platform::FileNameToWide(path);
  return SysAllocStringLen(wide.data(), static_cast<uint32_t>(wide.size()));
}

}  // namespace vantor
