#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A 128-bit globally unique identifier, in the layout and text form of the
// automation run time: {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];

  bool operator==(const GUID& other) const;
};

using IID = GUID;
using CLSID = GUID;
using REFIID = const GUID&;
using REFCLSID = const GUID&;

constexpr GUID GUID_NULL = {0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}};

namespace platform {

// Upper-case hexadecimal with braces.
std::string GuidToString(const GUID& guid);
// Accepts the braced form in either case.
std::optional<GUID> GuidFromString(std::string_view text);

}  // namespace platform
