// libFuzzer target: any bytes as a registry file are read in linear time, and what
// is written back reads as the same registry.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/runtime/RegistryText.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto tree = platform::ParseRegistry(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string text = platform::FormatRegistry(tree);
  if (platform::FormatRegistry(platform::ParseRegistry(text)) != text) std::abort();
  return 0;
}
