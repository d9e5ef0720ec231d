#include "automation/FileName.h"

#include "automation/Failure.h"
#include "platform/CodePage.h"

namespace vantor {
namespace {

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

}  // namespace

HRESULT FileNameFromBstr(BSTR name, std::string& path) {
  const std::u16string_view text(name ? name : u"", SysStringLen(name));
  path.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c == 0) return Fail(E_INVALIDARG, "a file name cannot hold a NUL character");
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      return Fail(E_INVALIDARG, "the file name holds a lone surrogate (character " + std::to_string(i + 1) +
                                    "), which no file name on this system can hold");
    }
    platform::AppendUtf8(c, path);
  }
  return S_OK;
}

BSTR FileNameToBstr(std::string_view path) {
  const std::u16string wide = WideFromUtf8OrAnsi(path);
  return SysAllocStringLen(wide.data(), static_cast<uint32_t>(wide.size()));
}

std::u16string WideFromUtf8OrAnsi(std::string_view reason) {
  bool wellFormed = false;
  std::u16string wide = platform::Utf8ToWide(reason, &wellFormed);
  return wellFormed ? wide : platform::AnsiToWide(reason);
}

}  // namespace vantor
