/*
 * Converts between 16-bit text and the process's ANSI code page, UTF-8 and byte file names. The
 * code page lives in one atomic, set from the environment during static initialisation and by
 * SetAnsiCodePage; each conversion reads it to pick a path: a built-in table for Windows-1252, the
 * UTF-8 codec here for 65001, and iconv for other pages, with replacements for what cannot
 * convert. The UTF-8 codec is two templates whose callback decides what a lone surrogate or bad
 * byte becomes, shared by the strict conversions and the escaping file-name forms.
 */
#include "platform/system/CodePage.h"

#include <iconv.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

constexpr unsigned kWindows1252 = 1252;

// Windows-1252's 0x80..0x9F; glibc's converter rejects some of them.
constexpr std::array<char16_t, 32> k1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

bool IconvKnows(unsigned codePage) {
  // iconv names code pages "CP" plus the number; opening and at once closing a converter only
  // tests that name.
  const std::string name = "CP" + std::to_string(codePage);
  iconv_t probe = iconv_open("UTF-16LE", name.c_str());
  if (probe == reinterpret_cast<iconv_t>(-1)) return false;
  iconv_close(probe);
  return true;
}

unsigned InitialCodePage() {
  if (const char* setting = std::getenv("VANTOR_ANSI_CODEPAGE")) {
    // Text that is no number parses as 0, which is refused; an unknown page falls back to
    // Windows-1252.
    const unsigned codePage = static_cast<unsigned>(std::strtoul(setting, nullptr, 10));
    if (codePage == kWindows1252 || codePage == kUtf8CodePage || (codePage != 0 && IconvKnows(codePage)))
      return codePage;
  }
  return kWindows1252;
}

// A setting of the process, read by every thread's conversions.
std::atomic<unsigned> g_codePage{InitialCodePage()};

// Bytes 0x80..0x9F index the table at byte - 0x80; every other byte is its own code point.
char16_t From1252(uint8_t byte) { return byte >= 0x80 && byte <= 0x9F ? k1252High[byte - 0x80] : byte; }

char To1252(char32_t c) {
  // These ranges are their own bytes; anything else is searched in the table, index i giving byte
  // 0x80 + i, and '?' when absent.
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
  for (size_t i = 0; i < k1252High.size(); ++i)
    if (k1252High[i] == c) return static_cast<char>(0x80 + i);
  return '?';
}

// Converts with iconv; where the input holds no character, writes `replacement`
// and skips `skip(input)` bytes.
template <typename Skip>
std::string Convert(const char* from, const char* to, const char* input, size_t inputSize,
                    std::string_view replacement, Skip skip) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return {};
  std::string output;
  char buffer[256];
  char* in = const_cast<char*>(input);
  size_t inLeft = inputSize;
  // Each pass converts into the 256-byte buffer and appends what was written; E2BIG only means the
  // buffer filled, so the loop goes round again.
  while (inLeft > 0) {
    char* out = buffer;
    size_t outLeft = sizeof buffer;
    const size_t result = iconv(cd, &in, &inLeft, &out, &outLeft);
    output.append(buffer, out - buffer);
    // Any other failure writes the replacement and skips the offending input; the min keeps the
    // skip within what is left, so the loop still reaches the end.
    if (result == static_cast<size_t>(-1) && errno != E2BIG) {
      output.append(replacement);
      const size_t n = std::min(inLeft, skip(in, inLeft));
      in += n;
      inLeft -= n;
      // Resets the converter's shift state after a skip.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  // The result is empty when the converter could not be opened.
  iconv_close(cd);
  return output;
}

std::string CodePageName() { return "CP" + std::to_string(g_codePage); }

}  // namespace

bool SetAnsiCodePage(unsigned codePage) {
  // Windows-1252 and UTF-8 are converted without iconv, so they are accepted even where iconv
  // lacks them.
  if (codePage != kWindows1252 && codePage != kUtf8CodePage && !IconvKnows(codePage)) return false;
  g_codePage = codePage;
  return true;
}

unsigned AnsiCodePage() { return g_codePage; }

bool IsDBCSLeadByte(uint8_t byte) {
  // Lead-byte ranges are fixed per double-byte page; every other page is treated as single-byte,
  // so no byte leads.
  switch (g_codePage) {
    case 932:
      return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    case 936:
    case 949:
    case 950:
      return byte >= 0x81 && byte <= 0xFE;
    case 1361:
      return (byte >= 0x84 && byte <= 0xD3) || (byte >= 0xD8 && byte <= 0xDE) || (byte >= 0xE0 && byte <= 0xF9);
    default:
      return false;
  }
}

std::string WideToAnsi(std::u16string_view text) {
  if (g_codePage == kWindows1252) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
      // A surrogate pair is one character Windows-1252 cannot hold, so it becomes a single '?' and
      // both units are consumed.
      const bool pair = text[i] >= 0xD800 && text[i] <= 0xDBFF && i + 1 < text.size();
      out += pair ? '?' : To1252(text[i]);
      if (pair) ++i;
    }
    return out;
  }
  if (g_codePage == kUtf8CodePage) return WideToUtf8(text);
  // The 16-bit units are handed to iconv as UTF-16LE bytes, two per unit.
  return Convert("UTF-16LE", CodePageName().c_str(), reinterpret_cast<const char*>(text.data()),
                 text.size() * 2, "?", [](const char* in, size_t left) -> size_t {
                   const auto unit = static_cast<uint16_t>(static_cast<uint8_t>(in[0]) |
                                                           static_cast<uint8_t>(in[1]) << 8);
                   // A high surrogate with its partner is skipped as one 4-byte character, so one
                   // '?' stands for it.
                   return unit >= 0xD800 && unit <= 0xDBFF && left >= 4 ? 4 : 2;
                 });
}

std::u16string AnsiToWide(std::string_view text) {
  std::u16string out;
  if (g_codePage == kWindows1252) {
    for (char c : text) out += From1252(static_cast<uint8_t>(c));
    return out;
  }
  if (g_codePage == kUtf8CodePage) return Utf8ToWide(text);
  const std::string utf16 =
      Convert(CodePageName().c_str(), "UTF-16LE", text.data(), text.size(), std::string("?\0", 2),
              [](const char* in, size_t left) -> size_t {
                // A lead byte with a trail after it is one bad character, so both bytes become one
                // '?'.
                return IsDBCSLeadByte(static_cast<uint8_t>(in[0])) && left >= 2 ? 2 : 1;
              });
  // Rejoins little-endian byte pairs into units; an odd final byte is dropped.
  for (size_t i = 0; i + 1 < utf16.size(); i += 2) {
    out += static_cast<char16_t>(static_cast<uint8_t>(utf16[i]) | static_cast<uint8_t>(utf16[i + 1]) << 8);
  }
  return out;
}

// Example: U+20AC gives E2 82 AC, from 0xE0 | 0x2, 0x80 | 0x02 and 0x80 | 0x2C.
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

namespace {

bool IsHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Encodes `text` in UTF-8; `lone(index, unit, out)` stands in for each lone surrogate
// and returns false to stop.
template <typename Lone>
bool EncodeUtf8(std::u16string_view text, std::string& out, Lone lone) {
  // One byte per unit is a lower bound, exact for ASCII.
  out.reserve(out.size() + text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    // Most names and texts are ASCII: each such character is its own byte.
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    if (IsHighSurrogate(c) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      // Example: D83D DE00 joins to 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
      if (!lone(i, static_cast<char16_t>(c), out)) return false;
      continue;
    }
    AppendUtf8(c, out);
  }
  return true;
}

// Decodes UTF-8; `bad(byte, out)` stands in for each byte that starts no well-formed
// character (overlong forms, surrogates and values past U+10FFFF included).
template <typename Bad>
std::u16string DecodeUtf8(std::string_view utf8, Bad bad) {
  std::u16string out;
  size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    // The lead's high bits give the continuation count: 0xxxxxxx none, 110xxxxx one, 1110xxxx two,
    // 11110xxx three; a continuation byte or 0xF8..0xFF gives -1.
    const int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    char32_t code = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
    // Every continuation byte must lie inside the input, so a character cut off at the end is bad.
    bool valid = extra >= 0 && i + extra < utf8.size();
    for (int k = 1; valid && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + k]);
      valid = (next & 0xC0) == 0x80;
      code = code << 6 | (next & 0x3F);
    }
    static constexpr char32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    // valid is tested first, so kLeast is never indexed with -1; kLeast refuses overlong forms: C0
    // 80 decodes to 0, below 0x80.
    if (valid && (code < kLeast[extra] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)) valid = false;
    if (!valid) {
      bad(lead, out);
      // Only the lead is consumed on failure, so the bytes after it are read again as leads of
      // their own.
      ++i;
      continue;
    }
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

// A byte of a file name that is no UTF-8 rides in UTF-16 as U+DC00 + byte.
constexpr char16_t kEscapeBase = 0xDC00;

}  // namespace

std::string WideToUtf8(std::u16string_view text) {
  std::string out;
  EncodeUtf8(text, out, [](size_t, char16_t, std::string& out) {
    AppendUtf8(0xFFFD, out);
    return true;
  });
  return out;
}

std::u16string Utf8ToWide(std::string_view utf8, bool* wellFormed) {
  if (wellFormed) *wellFormed = true;
  return DecodeUtf8(utf8, [wellFormed](unsigned char, std::u16string& out) {
    if (wellFormed) *wellFormed = false;
    out += u'\uFFFD';
  });
}

std::u16string WideFromUtf8OrAnsi(std::string_view text) {
  bool wellFormed = false;
  std::u16string wide = Utf8ToWide(text, &wellFormed);
  // The fallback rereads the whole text in the ANSI code page, not only the bad bytes.
  return wellFormed ? wide : AnsiToWide(text);
}

std::u16string FileNameToWide(std::string_view name) {
  return DecodeUtf8(name, [](unsigned char byte, std::u16string& out) {
    // Escaped bytes are always 0x80 or above, since lower bytes decode as themselves, and
    // well-formed input never decodes to a surrogate; so any lone U+DC80..U+DCFF in the result is
    // an escape, which makes the way back unambiguous.
    out += static_cast<char16_t>(kEscapeBase + byte);
  });
}

bool FileNameFromWide(std::u16string_view text, std::string& name, size_t* badUnit) {
  // On failure name holds the bytes encoded before the bad unit.
  name.clear();
  return EncodeUtf8(text, name, [badUnit](size_t index, char16_t unit, std::string& out) {
    // Only U+DC80..U+DCFF stand for bytes: any byte below 0x80 is a character itself.
    if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
      out += static_cast<char>(unit - kEscapeBase);
      return true;
    }
    if (badUnit) *badUnit = index;
    return false;
  });
}

char32_t AnsiCharToUnicode(unsigned code) {
  // In Windows-1252 only single bytes are characters.
  if (g_codePage == kWindows1252) return code <= 0xFF ? From1252(static_cast<uint8_t>(code)) : 0;
  if (g_codePage == kUtf8CodePage) return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF) ? code : 0;
  std::string bytes;
  // A two-byte code is written lead first: 0x8140 becomes bytes 81 then 40.
  if (code > 0xFF) bytes += static_cast<char>(code >> 8);
  bytes += static_cast<char>(code & 0xFF);
  // A lead byte alone is an incomplete character.
  if (code <= 0xFF && IsDBCSLeadByte(static_cast<uint8_t>(code))) return 0;
  const std::u16string wide = AnsiToWide(bytes);
  // A '?' from any input but '?' itself is the replacement, meaning no character.
  if (wide.empty() || (wide == u"?" && bytes != "?")) return 0;
  if (wide.size() == 2 && wide[0] >= 0xD800 && wide[0] <= 0xDBFF) {
    return 0x10000 + ((wide[0] - 0xD800) << 10) + (wide[1] - 0xDC00);
  }
  // Two units that are no surrogate pair mean two characters, not one.
  return wide.size() == 1 ? wide[0] : 0;
}

}  // namespace platform
