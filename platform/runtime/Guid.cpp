/*
 * Compares GUIDs field by field and converts them to and from the braced text form; GuidFromString
 * accepts what GuidToString writes, in either letter case, so the two round-trip.
 */
#include "platform/runtime/Guid.h"

#include <cstdio>
#include <cstring>

bool GUID::operator==(const GUID& other) const {
  return Data1 == other.Data1 && Data2 == other.Data2 && Data3 == other.Data3 &&
         std::memcmp(Data4, other.Data4, sizeof Data4) == 0;
}

namespace platform {

std::string GuidToString(const GUID& g) {
  char text[40];
  // Data4's first two bytes form the fourth group and its other six the fifth, as in the text
  // form; 38 characters plus the terminator fit in 40.
  std::snprintf(text, sizeof text, "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", g.Data1, g.Data2, g.Data3,
                g.Data4[0], g.Data4[1], g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
  return text;
}

std::optional<GUID> GuidFromString(std::string_view text) {
  // {8-4-4-4-12}
  if (text.size() != 38 || text.front() != '{' || text.back() != '}') return std::nullopt;
  // In the 38-character form {8-4-4-4-12} the groups start at 1, 10, 15, 20 and 25, so the dashes
  // fall at 9, 14, 19 and 24.
  const int dashes[] = {9, 14, 19, 24};
  for (int d : dashes)
    if (text[d] != '-') return std::nullopt;
  auto hex = [&text](size_t from, size_t count, uint64_t& out) {
    out = 0;
    for (size_t i = from; i < from + count; ++i) {
      const char c = text[i];
      int v;
      if (c >= '0' && c <= '9') v = c - '0';
      else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
      else return false;
      out = out << 4 | static_cast<uint64_t>(v);
    }
    return true;
  };
  GUID g{};
  uint64_t v = 0;
  if (!hex(1, 8, v)) return std::nullopt;
  g.Data1 = static_cast<uint32_t>(v);
  if (!hex(10, 4, v)) return std::nullopt;
  g.Data2 = static_cast<uint16_t>(v);
  if (!hex(15, 4, v)) return std::nullopt;
  g.Data3 = static_cast<uint16_t>(v);
  // Start of each byte's two digits: 20 and 22 in the fourth group, then 25 to 35 in steps of two
  // in the fifth.
  const size_t bytes[] = {20, 22, 25, 27, 29, 31, 33, 35};
  for (int i = 0; i < 8; ++i) {
    if (!hex(bytes[i], 2, v)) return std::nullopt;
    g.Data4[i] = static_cast<uint8_t>(v);
  }
  return g;
}

}  // namespace platform
