#pragma once

// The binary interface of the automation run time: interfaces laid out as function
// tables (no virtual destructors, so every slot is a member), automation strings,
// variants, byte safe arrays and dispatch parameters. Objects of one library are
// used by programs that never link it, through these layouts alone.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/runtime/Guid.h"
#include "platform/runtime/Hresult.h"

using ULONG = uint32_t;
using DISPID = int32_t;
using LCID = uint32_t;
using VARTYPE = uint16_t;
using BSTR = char16_t*;

constexpr DISPID DISPID_UNKNOWN = -1;
constexpr DISPID DISPID_PROPERTYPUT = -3;

constexpr uint16_t DISPATCH_METHOD = 1;
constexpr uint16_t DISPATCH_PROPERTYGET = 2;
constexpr uint16_t DISPATCH_PROPERTYPUT = 4;

enum : VARTYPE {
  VT_EMPTY = 0,
  VT_NULL = 1,
  VT_I2 = 2,
  VT_I4 = 3,
  VT_R4 = 4,
  VT_R8 = 5,
  VT_BSTR = 8,
  VT_DISPATCH = 9,
  VT_ERROR = 10,
  VT_BOOL = 11,
  VT_VARIANT = 12,
  VT_UNKNOWN = 13,
  VT_UI1 = 17,
  VT_INT = 22,
  VT_HRESULT = 25,
  VT_ARRAY = 0x2000,
  VT_BYREF = 0x4000,
};

extern const IID IID_IUnknown;
extern const IID IID_IDispatch;
extern const IID IID_IClassFactory;
extern const IID IID_ITypeInfo;

class IUnknown {
 public:
  virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
  virtual ULONG AddRef() = 0;
  virtual ULONG Release() = 0;

 protected:
  ~IUnknown() = default;
};

// A one-dimensional array of bytes.
struct SAFEARRAY {
  uint16_t cDims;
  uint16_t fFeatures;
  uint32_t cbElements;
  uint32_t cLocks;
  void* pvData;
  struct {
    uint32_t cElements;
    int32_t lLbound;
  } rgsabound[1];
};

class IDispatch;

struct VARIANT {
  VARTYPE vt;
  uint16_t wReserved1, wReserved2, wReserved3;
  union {
    int32_t lVal;
    int16_t iVal;
    uint8_t bVal;
    int32_t intVal;
    int16_t boolVal;
    float fltVal;
    double dblVal;
    HRESULT scode;
    BSTR bstrVal;
    IUnknown* punkVal;
    IDispatch* pdispVal;
    SAFEARRAY* parray;
    int32_t* plVal;
    int16_t* piVal;
    uint8_t* pbVal;
    float* pfltVal;
    double* pdblVal;
    BSTR* pbstrVal;
    IUnknown** ppunkVal;
    VARIANT* pvarVal;
    void* byref;
  };
};

struct DISPPARAMS {
  VARIANT* rgvarg;             // the arguments, last first
  DISPID* rgdispidNamedArgs;
  uint32_t cArgs;
  uint32_t cNamedArgs;
};

struct EXCEPINFO {
  uint16_t wCode;
  uint16_t wReserved;
  BSTR bstrSource;
  BSTR bstrDescription;
  BSTR bstrHelpFile;
  uint32_t dwHelpContext;
  void* pvReserved;
  void* pfnDeferredFillIn;
  HRESULT scode;
};

class ITypeInfo;

class IDispatch : public IUnknown {
 public:
  virtual HRESULT GetTypeInfoCount(uint32_t* count) = 0;
  virtual HRESULT GetTypeInfo(uint32_t index, LCID locale, ITypeInfo** info) = 0;
  virtual HRESULT GetIDsOfNames(REFIID iid, char16_t** names, uint32_t count, LCID locale, DISPID* ids) = 0;
  virtual HRESULT Invoke(DISPID member, REFIID iid, LCID locale, uint16_t flags, DISPPARAMS* params,
                         VARIANT* result, EXCEPINFO* exception, uint32_t* argumentError) = 0;

 protected:
  ~IDispatch() = default;
};

class IClassFactory : public IUnknown {
 public:
  virtual HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) = 0;
  virtual HRESULT LockServer(int lock) = 0;

 protected:
  ~IClassFactory() = default;
};

// The type information of one dual interface: names to dispatch ids, and late-bound
// calls through an object's function table.
class ITypeInfo : public IUnknown {
 public:
  virtual HRESULT GetIDsOfNames(char16_t** names, uint32_t count, DISPID* ids) = 0;
  virtual HRESULT Invoke(void* instance, DISPID member, uint16_t flags, DISPPARAMS* params, VARIANT* result,
                         EXCEPINFO* exception, uint32_t* argumentError) = 0;

 protected:
  ~ITypeInfo() = default;
};

// The run time's functions have C linkage, so that any language's foreign-function
// interface can call them by name.
extern "C" {

// Automation strings: counted 16-bit characters with a terminator.
BSTR SysAllocString(const char16_t* text);
BSTR SysAllocStringLen(const char16_t* text, uint32_t length);
void SysFreeString(BSTR text);
uint32_t SysStringLen(BSTR text);

void VariantInit(VARIANT* variant);
HRESULT VariantClear(VARIANT* variant);
HRESULT VariantCopy(VARIANT* destination, const VARIANT* source);
// Converts I2, I4, INT, UI1, BOOL, R4, R8, BSTR, UNKNOWN and DISPATCH (by value or
// by reference, or in a variant by reference) to I2, I4, INT, UI1, BOOL, BSTR,
// UNKNOWN or DISPATCH. Floating-point numbers round to the nearest integer, halves
// to the even one. DISP_E_OVERFLOW when a number does not fit, DISP_E_TYPEMISMATCH
// when there is no conversion, E_INVALIDARG for a null reference; an empty variant
// is 0 or the empty string.
HRESULT VariantChangeType(VARIANT* destination, const VARIANT* source, uint16_t flags, VARTYPE type);

// Arrays of unsigned bytes only (VT_UI1), one dimension, zeroed.
SAFEARRAY* SafeArrayCreateVector(VARTYPE type, int32_t lowerBound, uint32_t elements);
HRESULT SafeArrayDestroy(SAFEARRAY* array);

// The error object of the calling thread: a failing member sets a description,
// its caller reads it once (GetErrorDescription clears it).
HRESULT SetErrorDescription(const char16_t* description);
HRESULT GetErrorDescription(BSTR* description);

}  // extern "C"

namespace platform {

// Null strings count as empty; conversions go through the ANSI code page.
std::string BstrToAnsi(BSTR text);
BSTR AnsiToBstr(std::string_view text);
std::u16string ToUtf16(std::string_view ascii);

}  // namespace platform
