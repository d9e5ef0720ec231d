/*
 * Loads type library descriptions from server libraries through their exported entry point,
 * records them in the registry, and builds a TypeInfo for one interface whose Invoke matches the
 * caller's arguments to the member's parameters, converts each to its declared type and calls the
 * instance's function table through libffi, turning a failed call into exception details from the
 * thread's error description.
 */
#include "platform/runtime/TypeLibrary.h"

#include <dlfcn.h>
#include <ffi.h>

#include <atomic>
#include <cctype>
#include <cstdint>
#include <memory>

#include "platform/runtime/Registry.h"

namespace platform {
namespace {

std::string VersionKey(const GUID& libid, uint16_t major, uint16_t minor) {
  // For version 1.2 this gives TypeLib\{LIBID}\1.2, with the GUID in upper-case braced form.
  return "TypeLib\\" + GuidToString(libid) + "\\" + std::to_string(major) + "." + std::to_string(minor);
}

bool SameName(const std::string& name, const char16_t* candidate) {
  size_t i = 0;
  // Compares up to the candidate's terminator ignoring ASCII case; a non-ASCII candidate character
  // never matches and the lengths must agree, so "Add" matches u"add" but not u"adder".
  for (; candidate[i]; ++i) {
    if (i >= name.size() || candidate[i] > 0x7F ||
        std::tolower(static_cast<unsigned char>(name[i])) != std::tolower(static_cast<int>(candidate[i]))) {
      return false;
    }
  }
  return i == name.size();
}

// The libffi type an argument of this automation type is passed as.
ffi_type* FfiType(VARTYPE type) {
  // Only these integer types get a libffi type of their own; every other type is passed as a
  // pointer.
  switch (type) {
    case VT_I2:
    case VT_BOOL: return &ffi_type_sint16;
    case VT_UI1: return &ffi_type_uint8;
    case VT_I4:
    case VT_INT: return &ffi_type_sint32;
    default: return &ffi_type_pointer;
  }
}

// An argument converted to its declared type, in storage libffi can point at.
struct Argument {
  VARIANT value;
  void* pointer = nullptr;  // for pointer-typed arguments

  Argument() { VariantInit(&value); }
  ~Argument() { VariantClear(&value); }

  // Returns where libffi reads the argument from: the matching union member for the integer types,
  // else the address of `pointer`, a copy of the variant's byref member.
  void* Address(VARTYPE type) {
    switch (type) {
      case VT_I2: case VT_BOOL: return &value.iVal;
      case VT_UI1: return &value.bVal;
      case VT_I4: case VT_INT: return &value.lVal;
      default:
        pointer = value.byref;
        return &pointer;
    }
  }
};

class TypeInfo final : public ITypeInfo {
 public:
  explicit TypeInfo(InterfaceDescription description) : description_(std::move(description)) {}

  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (!object) return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_ITypeInfo) {
      *object = this;
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++references_; }
  // The count starts at 1 for the creator's reference; the Release that brings it to 0 deletes the
  // object.
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // names[0] picks the member; each later name is matched against that member's parameters and
  // gets the parameter's index among all of them, retval included, which is how Invoke reads named
  // arguments. For Add(x, y), {"add", "y"} gives {Add's id, 1}; a name not found gets
  // DISPID_UNKNOWN and makes the result DISP_E_UNKNOWNNAME, while the others are still filled.
  HRESULT GetIDsOfNames(char16_t** names, uint32_t count, DISPID* ids) override {
    if (!names || !ids) return E_POINTER;
    if (count == 0) return S_OK;
    const MemberDescription* member = nullptr;
    for (const auto& m : description_.Members) {
      if (names[0] && SameName(m.Name, names[0])) {
        member = &m;
        break;
      }
    }
    HRESULT result = S_OK;
    ids[0] = member ? member->Id : DISPID_UNKNOWN;
    if (!member) result = DISP_E_UNKNOWNNAME;
    for (uint32_t i = 1; i < count; ++i) {
      ids[i] = DISPID_UNKNOWN;
      if (member) {
        for (size_t p = 0; p < member->Params.size(); ++p)
          if (names[i] && SameName(member->Params[p].Name, names[i])) ids[i] = static_cast<DISPID>(p);
      }
      if (ids[i] == DISPID_UNKNOWN) result = DISP_E_UNKNOWNNAME;
    }
    return result;
  }

  HRESULT Invoke(void* instance, DISPID id, uint16_t flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, uint32_t* argumentError) override {
    // A failure reports only its own reason, never an earlier call's.
    SetErrorDescription(nullptr);
    if (!instance) return E_INVALIDARG;
    const MemberDescription* member = Find(id, flags);
    if (!member) return DISP_E_MEMBERNOTFOUND;
    // Without an argument list the number of arguments is unknown; a member is
    // never called on a guess.
    if (!params) {
      SetErrorDescription(u"no argument list was given");
      return E_INVALIDARG;
    }
    if ((params->cArgs > 0 && !params->rgvarg) || (params->cNamedArgs > 0 && !params->rgdispidNamedArgs) ||
        params->cNamedArgs > params->cArgs) {
      return E_INVALIDARG;
    }

    // For parameters (a, r as retval, b), inputs is {a, b} and inputOfParam is {0, SIZE_MAX, 1},
    // so a named DISPID of 2 reaches input 1 and the retval can never be named.
    std::vector<const ParamDescription*> inputs;
    std::vector<size_t> inputOfParam;  // by the parameter's index, as GetIDsOfNames numbers it
    const ParamDescription* retval = nullptr;
    for (const auto& p : member->Params) {
      inputOfParam.push_back(inputs.size());
      if (p.Flags & kParamRetval) {
        retval = &p;
        inputOfParam.back() = SIZE_MAX;
      } else {
        inputs.push_back(&p);
      }
    }
    // Every non-retval parameter must be supplied; none is optional.
    if (params->cArgs != inputs.size()) return DISP_E_BADPARAMCOUNT;

    // Where each parameter's argument is in rgvarg: the positional ones last first
    // after the named ones; a property's new value is named DISPID_PROPERTYPUT.
    std::vector<uint32_t> positions(inputs.size(), UINT32_MAX);
    const uint32_t positional = params->cArgs - params->cNamedArgs;
    // With cArgs 3 and one named argument, the two positional arguments sit at rgvarg[2] and
    // rgvarg[1], and the named one at rgvarg[0], the index n used below.
    for (uint32_t i = 0; i < positional; ++i) positions[i] = params->cArgs - 1 - i;
    for (uint32_t n = 0; n < params->cNamedArgs; ++n) {
      const DISPID named = params->rgdispidNamedArgs[n];
      size_t input = SIZE_MAX;
      if (named == DISPID_PROPERTYPUT) {
        if (member->Kind == MemberKind::PropertyPut && !inputs.empty()) input = inputs.size() - 1;
      } else if (named >= 0 && static_cast<size_t>(named) < inputOfParam.size()) {
        input = inputOfParam[static_cast<size_t>(named)];
      }
      // An unknown name, or a second argument for an input already filled, is refused; since
      // positional and named counts add up to cArgs, passing this check for every name fills every
      // position.
      if (input == SIZE_MAX || positions[input] != UINT32_MAX) {
        if (argumentError) *argumentError = n;
        return DISP_E_PARAMNOTFOUND;
      }
      positions[input] = n;
    }

    // Sized once before any address is taken, so the addresses pushed into values stay valid;
    // values begins with the instance as the first argument of the call.
    std::vector<Argument> arguments(inputs.size());
    std::vector<ffi_type*> types{&ffi_type_pointer};
    std::vector<void*> values{&instance};
    for (size_t i = 0; i < inputs.size(); ++i) {
      const uint32_t position = positions[i];
      VARIANT& given = params->rgvarg[position];
      const VARTYPE type = inputs[i]->Type;
      // The converted copy lives in the Argument and is cleared by its destructor; on failure
      // argumentError gets the rgvarg index.
      if (HRESULT hr = VariantChangeType(&arguments[i].value, &given, 0, type); FAILED(hr)) {
        if (argumentError) *argumentError = position;
        return hr;
      }
      types.push_back(FfiType(type));
      values.push_back(arguments[i].Address(type));
    }

    VARIANT out;
    VariantInit(&out);
    void* outPointer = nullptr;
    if (retval) {
      // A VARIANT retval receives the whole variant; any other type is written into the union
      // through lVal's address, and vt is set beforehand so out is read as the declared type.
      outPointer = retval->Type == VT_VARIANT ? static_cast<void*>(&out) : static_cast<void*>(&out.lVal);
      out.vt = retval->Type == VT_VARIANT ? VARTYPE{VT_EMPTY} : retval->Type;
      types.push_back(&ffi_type_pointer);
      values.push_back(&outPointer);
    }

    ffi_cif cif;
    if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, static_cast<unsigned>(types.size()), &ffi_type_sint32, types.data()) !=
        FFI_OK) {
      return E_FAIL;
    }
    // The instance's first word points at its function table; Slot picks the member's entry there.
    void** table = *static_cast<void***>(instance);
    ffi_arg returned = 0;
    ffi_call(&cif, FFI_FN(table[member->Slot]), &returned, values.data());
    const auto hr = static_cast<HRESULT>(static_cast<int32_t>(returned));

    if (FAILED(hr)) {
      VariantClear(&out);
      if (!exception) return hr;
      *exception = EXCEPINFO{};
      exception->scode = hr;
      GetErrorDescription(&exception->bstrDescription);
      return DISP_E_EXCEPTION;
    }
    if (result) {
      // The caller's previous value is cleared first, then out's contents pass to it without a
      // copy.
      VariantClear(result);
      *result = out;
    } else {
      VariantClear(&out);
    }
    return hr;
  }

 private:
  // A property get may also be called as a method, as scripts do.
  const MemberDescription* Find(DISPID id, uint16_t flags) const {
    for (const auto& m : description_.Members) {
      if (m.Id != id) continue;
      const auto kind = static_cast<uint16_t>(m.Kind);
      // flags are tested as bits against the kind's value, so one call may ask for several kinds;
      // a property get also answers DISPATCH_METHOD.
      if ((flags & kind) || (m.Kind == MemberKind::PropertyGet && (flags & DISPATCH_METHOD))) return &m;
    }
    return nullptr;
  }

  InterfaceDescription description_;
  std::atomic<ULONG> references_{1};
};

}  // namespace

HRESULT LoadTypeLibrary(const std::string& libraryPath, TypeLibraryDescription& library) {
  void* handle = dlopen(libraryPath.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return TYPE_E_CANTLOADLIBRARY;
  auto get = reinterpret_cast<GetTypeLibraryFunction>(dlsym(handle, kTypeLibraryEntry));
  HRESULT hr = TYPE_E_CANTLOADLIBRARY;
  if (get && get()) {
    library = *get();  // a copy, so the library may be unloaded
    hr = S_OK;
  }
  dlclose(handle);
  return hr;
}

HRESULT LoadRegisteredTypeLibrary(const GUID& libid, uint16_t major, uint16_t minor, TypeLibraryDescription& library) {
  // As with classes, a registration whose library is gone gives way to the next registry's.
  HRESULT hr = TYPE_E_LIBNOTREGISTERED;
  // Tries each registry file that holds a path for this version, the user's first; hr keeps the
  // last failure, or TYPE_E_LIBNOTREGISTERED when no file holds one.
  for (const auto& file : RegQueryValues(VersionKey(libid, major, minor) + "\\0\\linux", "")) {
    if (SUCCEEDED(hr = LoadTypeLibrary(file.value, library))) break;
  }
  return hr;
}

HRESULT RegisterTypeLibrary(const std::string& libraryPath) {
  TypeLibraryDescription library;
  if (HRESULT hr = LoadTypeLibrary(libraryPath, library); FAILED(hr)) return hr;
  const std::string version = VersionKey(library.Libid, library.Major, library.Minor);
  // Each value is a separate write under the registry lock; the chain stops at the first failure,
  // leaving values already written in place.
  HRESULT hr = RegSetValue(version, "", library.Help);
  if (SUCCEEDED(hr)) hr = RegSetValue(version + "\\0\\linux", "", libraryPath);
  if (SUCCEEDED(hr)) hr = RegSetValue(version + "\\FLAGS", "", "0");
  for (const auto& i : library.Interfaces) {
    const std::string key = "Interface\\" + GuidToString(i.Iid);
    if (SUCCEEDED(hr)) hr = RegSetValue(key, "", i.Name);
    if (SUCCEEDED(hr)) hr = RegSetValue(key + "\\TypeLib", "", GuidToString(library.Libid));
    if (SUCCEEDED(hr)) {
      hr = RegSetValue(key + "\\TypeLib", "Version", std::to_string(library.Major) + "." + std::to_string(library.Minor));
    }
  }
  return hr;
}

HRESULT UnregisterTypeLibrary(const GUID& libid, uint16_t major, uint16_t minor) {
  TypeLibraryDescription library;
  // Interface keys are found only through a registered library that still loads; when it cannot be
  // loaded, only the TypeLib tree is removed.
  if (SUCCEEDED(LoadRegisteredTypeLibrary(libid, major, minor, library))) {
    for (const auto& i : library.Interfaces) {
      if (HRESULT hr = RegDeleteTree("Interface\\" + GuidToString(i.Iid)); FAILED(hr)) return hr;
    }
  }
  // This removes every version under the libid, not only major.minor.
  return RegDeleteTree("TypeLib\\" + GuidToString(libid));
}

HRESULT CreateTypeInfo(const TypeLibraryDescription& library, REFIID iid, ITypeInfo** info) {
  if (!info) return E_POINTER;
  *info = nullptr;
  for (const auto& i : library.Interfaces) {
    if (i.Iid == iid) {
      *info = new TypeInfo(i);
      return S_OK;
    }
  }
  return TYPE_E_ELEMENTNOTFOUND;
}

}  // namespace platform
