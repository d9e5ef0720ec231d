#pragma once

#include <string>
#include <vector>

#include "platform/runtime/RegistryText.h"

namespace platform {

// Removes from `tree` what registering the server library at `libraryPath` wrote:
// each class whose InprocServer32 names that path, the programmatic identifiers whose
// CLSID names such a class, each type library version registered from that path, and
// once no version of a type library is left, the type library and the interfaces that
// name it. A library that is gone cannot unregister itself, so this is how its entries
// go. Returns the removed keys as written (the top one of each removed tree).
std::vector<std::string> RemoveRegistrationsOf(RegistryTree& tree, const std::string& libraryPath);

}  // namespace platform
