#pragma once

#include "platform/runtime/TypeLibrary.h"

namespace vantor {

// The type library VANTORLib 1.0.
const platform::TypeLibraryDescription& TypeLibrary();

}  // namespace vantor
