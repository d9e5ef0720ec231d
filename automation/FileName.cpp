#include "automation/FileName.h"

#include <optional>

#include "automation/Failure.h"
#include "platform/CodePage.h"

namespace vantor {
namespace {

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

void AppendUtf8(char32_t c, std::string& out) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendUtf16(char32_t c, std::u16string& out) {
  if (c < 0x10000) {
    out += static_cast<char16_t>(c);
  } else {
    out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
  }
}

// Strict UTF-8: no overlong forms, surrogates or code points past U+10FFFF.
std::optional<std::u16string> FromUtf8(std::string_view text) {
  std::u16string out;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    const int trail = lead < 0x80 ? 0 : lead >= 0xC2 && lead < 0xE0 ? 1 : lead >= 0xE0 && lead < 0xF0 ? 2
                                      : lead >= 0xF0 && lead < 0xF5 ? 3 : -1;
    if (trail < 0 || i + trail >= text.size()) return std::nullopt;
    char32_t c = trail == 0 ? lead : lead & (0x3F >> trail);
    for (int k = 1; k <= trail; ++k) {
      const auto byte = static_cast<uint8_t>(text[i + k]);
      if ((byte & 0xC0) != 0x80) return std::nullopt;
      c = c << 6 | (byte & 0x3F);
    }
    constexpr char32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    if (c < kSmallest[trail] || c > 0x10FFFF || IsHighSurrogate(c) || IsLowSurrogate(c)) return std::nullopt;
    AppendUtf16(c, out);
    i += trail + 1;
  }
  return out;
}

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
    AppendUtf8(c, path);
  }
  return S_OK;
}

BSTR FileNameToBstr(std::string_view path) {
  const std::u16string wide = WideFromUtf8OrAnsi(path);
  return SysAllocStringLen(wide.data(), static_cast<uint32_t>(wide.size()));
}

std::u16string WideFromUtf8OrAnsi(std::string_view reason) {
  if (auto wide = FromUtf8(reason)) return *std::move(wide);
  return platform::AnsiToWide(reason);
}

}  // namespace vantor
