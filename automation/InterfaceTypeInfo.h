#pragma once

#include "platform/runtime/Automation.h"

namespace vantor {

// The type information of one of the library's interfaces (a new reference),
// loaded from the registered type library on first use and kept until unload.
HRESULT GetInterfaceTypeInfo(REFIID iid, ITypeInfo** info);

}  // namespace vantor
