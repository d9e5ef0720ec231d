/*
 * Implements the automation variant operations this runtime needs: clearing, copying and
 * converting variants that hold strings, interface pointers, small integers, reals, booleans and
 * byte vectors, plus the one-dimensional byte SAFEARRAY they may own. A variant owns what it holds
 * by value (a BSTR, a reference on an interface, an array) and owns nothing it holds by reference,
 * so VariantClear and VariantCopy free or duplicate only by-value contents. VariantChangeType
 * builds its result in a local variant and replaces the destination only once the conversion has
 * succeeded, reading numbers through helpers that accept by-value and by-reference sources alike.
 */
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "platform/runtime/Automation.h"

void VariantInit(VARIANT* variant) { std::memset(variant, 0, sizeof *variant); }

HRESULT VariantClear(VARIANT* variant) {
  if (!variant) return E_INVALIDARG;
  // By-reference variants point into storage owned elsewhere, so nothing is released for them.
  if (!(variant->vt & VT_BYREF)) {
    switch (variant->vt) {
      case VT_BSTR:
        SysFreeString(variant->bstrVal);
        break;
      case VT_UNKNOWN:
      case VT_DISPATCH:
        if (variant->punkVal) variant->punkVal->Release();
        break;
      case VT_ARRAY | VT_UI1:
        SafeArrayDestroy(variant->parray);
        break;
      default:
        break;
    }
  }
  // Zeroing leaves vt at VT_EMPTY, so a second clear does nothing harmful.
  VariantInit(variant);
  return S_OK;
}

HRESULT VariantCopy(VARIANT* destination, const VARIANT* source) {
  if (!destination || !source) return E_INVALIDARG;
  if (destination == source) return S_OK;
  // The old contents are released before the bitwise copy overwrites them; the equality check
  // above keeps a self-copy from freeing the source.
  VariantClear(destination);
  *destination = *source;
  // A reference is copied as the same pointer, sharing the referenced storage.
  if (source->vt & VT_BYREF) return S_OK;
  switch (source->vt) {
    case VT_BSTR:
      destination->bstrVal = SysAllocStringLen(source->bstrVal, SysStringLen(source->bstrVal));
      if (source->bstrVal && !destination->bstrVal) return E_OUTOFMEMORY;
      break;
    case VT_UNKNOWN:
    case VT_DISPATCH:
      if (source->punkVal) source->punkVal->AddRef();
      break;
    case VT_ARRAY | VT_UI1:
      if (source->parray) {
        const uint32_t count = source->parray->rgsabound[0].cElements;
        // Same lower bound and element count; elements are single bytes, so count is also the
        // length in bytes.
        destination->parray = SafeArrayCreateVector(VT_UI1, source->parray->rgsabound[0].lLbound, count);
        if (!destination->parray) return E_OUTOFMEMORY;
        std::memcpy(destination->parray->pvData, source->parray->pvData, count);
      }
      break;
    default:
      break;
  }
  return S_OK;
}

namespace {

// A variant by reference, for its referenced value; null when the reference is null.
const void* Referenced(const VARIANT& v) { return v.vt & VT_BYREF ? v.byref : &v.lVal; }

// An integer from a variant that holds one, by value or by reference.
bool IntegerOf(const VARIANT& v, int64_t& number) {
  const void* value = Referenced(v);
  switch (v.vt & ~VT_BYREF) {
    // Only a by-value empty reads as zero; VT_EMPTY | VT_BYREF is refused.
    case VT_EMPTY: number = 0; return v.vt == VT_EMPTY;
    case VT_I2: number = *static_cast<const int16_t*>(value); return true;
    case VT_I4: case VT_INT: number = *static_cast<const int32_t*>(value); return true;
    case VT_UI1: number = *static_cast<const uint8_t*>(value); return true;
    // VARIANT_BOOL true is -1, so true reads as -1 and false as 0.
    case VT_BOOL: number = *static_cast<const int16_t*>(value); return true;
    default: return false;
  }
}

// A floating-point number from a variant that holds one, by value or by reference.
bool RealOf(const VARIANT& v, double& number) {
  const void* value = Referenced(v);
  switch (v.vt & ~VT_BYREF) {
    case VT_R4: number = *static_cast<const float*>(value); return true;
    case VT_R8: number = *static_cast<const double*>(value); return true;
    default: return false;
  }
}

// The nearest integer, halves to the even one, as automation rounds.
HRESULT RoundReal(double real, int64_t& number) {
  // Keeps the magnitude inside int64_t so the cast cannot overflow; the negated comparison is also
  // true for NaN, which fails every comparison.
  if (!(std::fabs(real) < 9.2e18)) return DISP_E_OVERFLOW;  // NaN too
  // nearbyint uses the current rounding mode, ties to even by default: 2.5 becomes 2, 3.5 becomes
  // 4.
  number = static_cast<int64_t>(std::nearbyint(real));
  return S_OK;
}

// A number as automation shows it: integers as they are, others with up to 15
// significant digits.
std::u16string NumberText(double real) {
  char text[32];
  // %G drops trailing zeros, so 2.0 prints as "2" and 0.1 as "0.1".
  std::snprintf(text, sizeof text, "%.15G", real);
  return platform::ToUtf16(text);
}

HRESULT ParseNumber(BSTR text, int64_t& number) {
  std::string digits;
  // Only ASCII units can be digits, so any other unit is a type mismatch before strtoll runs.
  for (uint32_t i = 0; i < SysStringLen(text); ++i) {
    if (text[i] > 0x7F) return DISP_E_TYPEMISMATCH;
    digits += static_cast<char>(text[i]);
  }
  char* end = nullptr;
  errno = 0;
  const long long value = std::strtoll(digits.c_str(), &end, 10);
  // Refuses empty text and anything strtoll left unconsumed, so "12a" and "2.5" fail; leading
  // whitespace and a sign are still accepted.
  if (digits.empty() || *end != '\0') return DISP_E_TYPEMISMATCH;
  // strtoll clamps an out-of-range value and sets ERANGE, reported here as overflow.
  if (errno == ERANGE) return DISP_E_OVERFLOW;
  number = value;
  return S_OK;
}

template <typename T>
bool Fits(int64_t n) {
  // Example: Fits<uint8_t>(300) is false; Fits<int16_t>(-32768) is true.
  return n >= std::numeric_limits<T>::min() && n <= std::numeric_limits<T>::max();
}

}  // namespace

// The flags argument is not read.
HRESULT VariantChangeType(VARIANT* destination, const VARIANT* source, uint16_t, VARTYPE type) {
  if (!destination || !source) return E_INVALIDARG;
  // A variant by reference stands for the variant it refers to.
  if (source->vt == (VT_VARIANT | VT_BYREF)) {
    // Only one level of variant reference is followed; a reference to a further variant reference
    // is refused as a bad type.
    source = source->pvarVal;
    if (!source) return E_INVALIDARG;
    if (source->vt == (VT_VARIANT | VT_BYREF)) return DISP_E_BADVARTYPE;
  }
  // A by-reference source with a null pointer is refused before any dereference below.
  if ((source->vt & VT_BYREF) && !source->byref) return E_INVALIDARG;
  const VARTYPE from = source->vt;
  VARIANT result;
  VariantInit(&result);
  // result owns nothing until a branch fills it, so each early return leaves the destination as it
  // was.
  result.vt = type;

  if (type == VT_BSTR) {
    if (from == VT_BSTR || from == (VT_BSTR | VT_BYREF)) {
      const BSTR text = from == VT_BSTR ? source->bstrVal : *source->pbstrVal;
      result.bstrVal = SysAllocStringLen(text, SysStringLen(text));
    } else if (from == VT_EMPTY) {
      // An empty variant becomes an empty string, not a null BSTR.
      result.bstrVal = SysAllocString(u"");
    } else {
      int64_t number = 0;
      double real = 0;
      if (IntegerOf(*source, number)) {
        result.bstrVal = SysAllocString(platform::ToUtf16(std::to_string(number)).c_str());
      } else if (RealOf(*source, real)) {
        result.bstrVal = SysAllocString(NumberText(real).c_str());
      } else {
        return DISP_E_TYPEMISMATCH;
      }
    }
    if (!result.bstrVal) return E_OUTOFMEMORY;
  } else if (type == VT_UNKNOWN || type == VT_DISPATCH) {
    IUnknown* object = nullptr;
    switch (from) {
      case VT_UNKNOWN: case VT_DISPATCH: object = source->punkVal; break;
      case VT_UNKNOWN | VT_BYREF: case VT_DISPATCH | VT_BYREF: object = *source->ppunkVal; break;
      case VT_EMPTY: case VT_NULL: break;
      default: return DISP_E_TYPEMISMATCH;
    }
    // VT_DISPATCH needs a real IDispatch, got by QueryInterface, which also supplies the
    // reference; an empty or null source gives a null pointer.
    if (type == VT_DISPATCH && object) {
      void* dispatch = nullptr;
      if (FAILED(object->QueryInterface(IID_IDispatch, &dispatch))) return DISP_E_TYPEMISMATCH;
      result.pdispVal = static_cast<IDispatch*>(dispatch);
    } else {
      result.punkVal = object;
      if (object) object->AddRef();
    }
  } else if (type == VT_I2 || type == VT_I4 || type == VT_INT || type == VT_UI1 || type == VT_BOOL) {
    int64_t number = 0;
    double real = 0;
    if (from == VT_BSTR || from == (VT_BSTR | VT_BYREF)) {
      if (HRESULT hr = ParseNumber(from == VT_BSTR ? source->bstrVal : *source->pbstrVal, number); FAILED(hr)) {
        return hr;
      }
    } else if (RealOf(*source, real)) {
      if (type == VT_BOOL) {
        // Any nonzero real is true, even 0.4, which would round to 0.
        number = real != 0;
      } else if (HRESULT hr = RoundReal(real, number); FAILED(hr)) {
        return hr;
      }
    } else if (!IntegerOf(*source, number)) {
      return DISP_E_TYPEMISMATCH;
    }
    // The range check follows rounding: 255.4 fits VT_UI1 as 255, while 255.6 rounds to 256 and
    // overflows.
    switch (type) {
      case VT_I2: if (!Fits<int16_t>(number)) return DISP_E_OVERFLOW; result.iVal = static_cast<int16_t>(number); break;
      case VT_UI1: if (!Fits<uint8_t>(number)) return DISP_E_OVERFLOW; result.bVal = static_cast<uint8_t>(number); break;
      case VT_BOOL: result.boolVal = number ? -1 : 0; break;
      // VT_I4 and VT_INT both land here as a 32-bit lVal.
      default: if (!Fits<int32_t>(number)) return DISP_E_OVERFLOW; result.lVal = static_cast<int32_t>(number); break;
    }
  } else if (type == VT_VARIANT) {
    // The dereferenced source is copied unchanged, keeping its own type.
    return VariantCopy(destination, source);
  } else {
    return DISP_E_BADVARTYPE;
  }
  // Only now is the destination's old value released; result's ownership moves into it.
  VariantClear(destination);
  *destination = result;
  return S_OK;
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE type, int32_t lowerBound, uint32_t elements) {
  if (type != VT_UI1) return nullptr;
  auto* array = static_cast<SAFEARRAY*>(std::calloc(1, sizeof(SAFEARRAY)));
  if (!array) return nullptr;
  // A zero-length vector still gets one byte, so pvData is non-null whenever the array exists;
  // calloc zeroes the contents.
  array->pvData = std::calloc(elements ? elements : 1, 1);
  if (!array->pvData) {
    std::free(array);
    return nullptr;
  }
  array->cDims = 1;
  array->cbElements = 1;
  array->rgsabound[0].cElements = elements;
  array->rgsabound[0].lLbound = lowerBound;
  return array;
}

HRESULT SafeArrayDestroy(SAFEARRAY* array) {
  // Null is accepted as a no-op, as for a byte-array variant holding no array.
  if (!array) return S_OK;
  std::free(array->pvData);
  std::free(array);
  return S_OK;
}
