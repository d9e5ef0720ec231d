#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The system's 8-bit ("ANSI") code page, a setting of the run time: Windows-1252
// unless VANTOR_ANSI_CODEPAGE names another at start-up or SetAnsiCodePage changes
// it. Double-byte code pages (932, 936, 949, 950, 1361) and other single-byte ones are
// converted through iconv. Code page 65001 is UTF-8: in it the 8-bit text holds every
// character, and a character's code is its Unicode code point.
constexpr unsigned kUtf8CodePage = 65001;

// Returns false, and keeps the current one, for a code page iconv does not know.
bool SetAnsiCodePage(unsigned codePage);
unsigned AnsiCodePage();

// Whether the byte starts a two-byte character in the ANSI code page.
bool IsDBCSLeadByte(uint8_t byte);

// Characters the code page cannot hold become '?'.
std::string WideToAnsi(std::u16string_view text);
// Bytes that are no character become '?'.
std::u16string AnsiToWide(std::string_view text);

// UTF-8, as the system's libraries take names; a lone surrogate becomes U+FFFD.
std::string WideToUtf8(std::u16string_view text);
// Each byte that starts no well-formed UTF-8 character (overlong forms, surrogates
// and values past U+10FFFF included) becomes U+FFFD; `wellFormed`, if given, tells
// whether there was none.
std::u16string Utf8ToWide(std::string_view utf8, bool* wellFormed = nullptr);
// Text that may name files, such as a failure's reason: read as UTF-8 when it is
// valid UTF-8, else in the ANSI code page that other texts are in.
std::u16string WideFromUtf8OrAnsi(std::string_view text);
// Appends one code point in UTF-8.
void AppendUtf8(char32_t c, std::string& out);

// File names are bytes, mostly but not always UTF-8 (a name copied from another
// system may be in Latin-1). In 16-bit text each byte that starts no well-formed
// UTF-8 character is the lone surrogate U+DC00 + byte, so that any name read from the
// file system and given back names the same file.
std::u16string FileNameToWide(std::string_view name);
// Back to bytes: U+DC80..U+DCFF alone become their bytes. Other lone surrogates have
// no byte form: returns false and tells the first one's index in `badUnit`, if given.
bool FileNameFromWide(std::u16string_view text, std::string& name, size_t* badUnit = nullptr);

// The Unicode code point of one ANSI character: a byte, or lead × 256 + trail (in
// UTF-8, the code point itself). Returns 0 where the code page assigns no character.
char32_t AnsiCharToUnicode(unsigned code);

}  // namespace platform
