/*
 * Keeps each automation string in one malloc block: a 32-bit byte count, the characters, then a
 * terminator. Callers get a pointer to the characters, so freeing and measuring step back one
 * uint32_t to the count. ANSI conversions go through the code page functions.
 */
#include <cstdlib>
#include <cstring>

#include "platform/runtime/Automation.h"
#include "platform/system/CodePage.h"

// The length in bytes sits in the four bytes before the characters.
BSTR SysAllocStringLen(const char16_t* text, uint32_t length) {
  // Three characters take 4 + 4 × 2 = 12 bytes. Widening to size_t before adding 1 keeps the sum
  // from wrapping.
  auto* block = static_cast<uint32_t*>(std::malloc(sizeof(uint32_t) + (size_t{length} + 1) * sizeof(char16_t)));
  if (!block) return nullptr;
  block[0] = length * sizeof(char16_t);
  auto* characters = reinterpret_cast<char16_t*>(block + 1);
  // A null text gives a zero-filled string of the requested length.
  if (text) std::memcpy(characters, text, length * sizeof(char16_t));
  else std::memset(characters, 0, length * sizeof(char16_t));
  characters[length] = 0;
  return characters;
}

BSTR SysAllocString(const char16_t* text) {
  // A null text stays null rather than becoming an empty string.
  if (!text) return nullptr;
  uint32_t length = 0;
  while (text[length]) ++length;
  return SysAllocStringLen(text, length);
}

void SysFreeString(BSTR text) {
  if (text) std::free(reinterpret_cast<uint32_t*>(text) - 1);
}

// The stored byte count is halved to give characters, and null counts as length 0.
uint32_t SysStringLen(BSTR text) { return text ? reinterpret_cast<uint32_t*>(text)[-1] / sizeof(char16_t) : 0; }

namespace platform {

std::string BstrToAnsi(BSTR text) { return WideToAnsi(std::u16string_view(text ? text : u"", SysStringLen(text))); }

BSTR AnsiToBstr(std::string_view text) {
  const std::u16string wide = AnsiToWide(text);
  return SysAllocStringLen(wide.data(), static_cast<uint32_t>(wide.size()));
}

std::u16string ToUtf16(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

}  // namespace platform
