/*
 * Keeps one pending error description per thread: SetErrorDescription stores it (null clears it),
 * and GetErrorDescription hands it out once as a BSTR, then forgets it, returning S_FALSE when
 * none is pending.
 */
#include "platform/runtime/Automation.h"

#include <string>

namespace {

thread_local std::u16string g_errorDescription;
thread_local bool g_hasError = false;

}  // namespace

HRESULT SetErrorDescription(const char16_t* description) {
  g_errorDescription = description ? description : u"";
  g_hasError = description != nullptr;
  return S_OK;
}

HRESULT GetErrorDescription(BSTR* description) {
  if (!description) return E_POINTER;
  if (!g_hasError) {
    *description = nullptr;
    return S_FALSE;
  }
  *description = SysAllocStringLen(g_errorDescription.data(), static_cast<uint32_t>(g_errorDescription.size()));
  g_hasError = false;
  g_errorDescription.clear();
  return S_OK;
}
