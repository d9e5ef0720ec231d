#pragma once

#include <string>
#include <vector>

#include "platform/runtime/Automation.h"

namespace swftest {

// Arguments as a script passes them.
inline VARIANT Int(int32_t value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_I4;
  v.lVal = value;
  return v;
}

inline VARIANT Text(const std::string& ascii) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_BSTR;
  v.bstrVal = SysAllocString(std::u16string(ascii.begin(), ascii.end()).c_str());
  return v;
}

inline VARIANT Object(IDispatch* object) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_DISPATCH;
  v.pdispVal = object;
  object->AddRef();
  return v;
}

// Calls a member by name, as a script does: the name to a dispatch id, then Invoke
// with the arguments last first. `flags` says how: a method, a property get, or a
// property put, whose value goes named DISPID_PROPERTYPUT. The arguments stay the caller's.
inline HRESULT InvokeByName(IDispatch* object, const char16_t* name, uint16_t flags, const std::vector<VARIANT>& args,
                            VARIANT* result = nullptr) {
  char16_t* names[] = {const_cast<char16_t*>(name)};
  DISPID id = DISPID_UNKNOWN;
  if (HRESULT hr = object->GetIDsOfNames(GUID_NULL, names, 1, 0, &id); FAILED(hr)) return hr;
  std::vector<VARIANT> reversed(args.rbegin(), args.rend());
  DISPID put = DISPID_PROPERTYPUT;
  const bool named = flags == DISPATCH_PROPERTYPUT;
  DISPPARAMS params{reversed.data(), named ? &put : nullptr, static_cast<uint32_t>(reversed.size()), named ? 1u : 0u};
  EXCEPINFO exception{};
  const HRESULT hr = object->Invoke(id, GUID_NULL, 0, flags, &params, result, &exception, nullptr);
  SysFreeString(exception.bstrDescription);
  return hr;
}

// A method called by name; the arguments are cleared afterwards.
inline HRESULT CallByName(IDispatch* object, const char16_t* name, std::vector<VARIANT> args,
                          VARIANT* result = nullptr) {
  const HRESULT hr = InvokeByName(object, name, DISPATCH_METHOD, args, result);
  for (VARIANT& v : args) VariantClear(&v);
  return hr;
}

}  // namespace swftest
