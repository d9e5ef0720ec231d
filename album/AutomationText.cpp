/*
 * Converts text between UTF-8 and UTF-16 by hand and wraps the result in an automation string
 * freed with its owner. Utf8ToUtf16 turns each bad byte into U+FFFD and resumes at the next byte,
 * and Utf16ToUtf8 joins surrogate pairs and replaces lone surrogates.
 */
#include "album/AutomationText.h"

AutomationText::AutomationText(std::string_view utf8) {
  const std::u16string wide = Utf8ToUtf16(utf8);
  // The explicit length keeps any zero characters inside the text.
  text_ = SysAllocStringLen(wide.data(), static_cast<uint32_t>(wide.size()));
}

AutomationText::~AutomationText() { SysFreeString(text_); }

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the count of continuation bytes: 110xxxxx gives 1, 1110xxxx gives 2,
    // 11110xxx gives 3; a stray continuation byte or 0xF8 and above give -1.
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    char32_t code = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
    // A sequence cut off by the end of the input is invalid.
    bool valid = extra >= 0 && i + extra < utf8.size();
    for (int k = 1; valid && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      valid = (next & 0xC0) == 0x80;
      // "é", C3 A9: (0x03 << 6) | 0x29 = 0xE9.
      code = code << 6 | (next & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode are no characters.
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    // Tested only while valid, so `extra` is 0..3 here; C0 80 decodes to 0, below 0x80, and is
    // overlong.
    if (valid && (code < kLeast[extra] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)) valid = false;
    // Only the lead byte is skipped, so E2 28 gives U+FFFD then '('.
    if (!valid) {
      out += u'\uFFFD';
      ++i;
      continue;
    }
    // U+1F600 less 0x10000 is 0xF600, giving D83D then DE00.
    if (code >= 0x10000) {
      code -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (code >> 10));
      out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
    } else {
      out += static_cast<char16_t>(code);
    }
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF)
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    else if (code >= 0xD800 && code <= 0xDFFF)
      code = 0xFFFD;
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      // 0xE9 gives C3 A9.
      out += static_cast<char>(0xC0 | code >> 6);
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | code >> 12);
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | code >> 18);
      out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}
