/*
 * Loads type library descriptions out of shared libraries through their exported entry function,
 * writes and removes their registry entries under the TypeLib and Interface keys, and builds type
 * information objects for single interfaces. TypeInfo maps member and parameter names to dispatch
 * ids and carries out late-bound calls. Invoke converts each dispatch argument to its declared
 * type and calls the member's slot in the object's function table through libffi, with the
 * instance first and a pointer for the return value last. LoadRegisteredTypeLibrary finds a
 * library through the path that RegisterTypeLibrary stores, and UnregisterTypeLibrary relies on it
 * to know which Interface keys to delete.
 */
#include "platform/TypeLibrary.h"

#include <dlfcn.h>
#include <ffi.h>

#include <atomic>
#include <cctype>
#include <memory>

#include "platform/Registry.h"

namespace platform {
namespace {

// Major 1 and minor 0 give "TypeLib\\<libid text>\\1.0"; registration and lookup both build their
// keys here, so they always agree.
std::string VersionKey(const GUID& libid, uint16_t major, uint16_t minor) {
  return "TypeLib\\" + GuidToString(libid) + "\\" + std::to_string(major) + "." + std::to_string(minor);
}

// The comparison ignores ASCII case only, and any candidate character above 0x7F makes the names
// differ. "Count" matches u"COUNT", but u"Coun" fails the final length check because it stops at i
// == 4 while the name has 5 characters.
bool SameName(const std::string& name, const char16_t* candidate) {
  size_t i = 0;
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
  // Only the 8-, 16- and 32-bit integer types are passed by value. Every other type, strings and
  // interfaces included, goes as one pointer-sized value, and this must agree case by case with
  // Argument::Address.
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

  // Returns the address of the union member that matches FfiType's choice. For pointer types,
  // value.byref aliases bstrVal, punkVal and the other pointer members, so it is copied into
  // `pointer` and libffi is given the address of that copy.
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

// The count starts at 1, so the creator holds the first reference, and Release deletes the object
// when the count reaches zero.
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
  ULONG Release() override {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }

  // names[0] is the member's name and every later name is one of its parameters, whose id is its
  // index in Params. Names {"Add", "y"} with parameters x and y give {Add's id, 1}. An unknown
  // name gets DISPID_UNKNOWN and makes the result DISP_E_UNKNOWNNAME, but every id is still filled
  // in.
  HRESULT GetIDsOfNames(char16_t** names, uint32_t count, DISPID* ids) override {
    if (!names || !ids) return E_POINTER;
    // A count of zero leaves ids untouched.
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
    if (!instance) return E_INVALIDARG;
    const MemberDescription* member = Find(id, flags);
    if (!member) return DISP_E_MEMBERNOTFOUND;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    if (!params) params = &none;
    const bool put = member->Kind == MemberKind::PropertyPut;
    // Arguments are matched by position only. The one named argument allowed is the
    // DISPID_PROPERTYPUT value of a property put.
    if (params->cNamedArgs > (put ? 1u : 0u) ||
        (params->cNamedArgs == 1 && params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT)) {
      return DISP_E_PARAMNOTFOUND;
    }

    std::vector<const ParamDescription*> inputs;
    const ParamDescription* retval = nullptr;
    for (const auto& p : member->Params) {
      if (p.Flags & kParamRetval) {
        retval = &p;
      } else {
        inputs.push_back(&p);
      }
    }
    // Each parameter not flagged as the return value needs exactly one supplied argument; none is
    // optional.
    if (params->cArgs != inputs.size()) return DISP_E_BADPARAMCOUNT;

    // The vector is sized once and never grows, so the addresses that Address hands out stay valid
    // until ffi_call.
    std::vector<Argument> arguments(inputs.size());
    std::vector<ffi_type*> types{&ffi_type_pointer};
    // The first argument of every call is the instance pointer itself.
    std::vector<void*> values{&instance};
    for (size_t i = 0; i < inputs.size(); ++i) {
      // rgvarg holds the arguments last first. With cArgs 3, input 0 is read from position 2 and
      // input 2 from position 0.
      const uint32_t position = params->cArgs - 1 - static_cast<uint32_t>(i);
      VARIANT& given = params->rgvarg[position];
      const VARTYPE type = inputs[i]->Type;
      // On a failed conversion the rgvarg position goes to argumentError, and the conversion's
      // HRESULT is returned as is. Arguments already converted are cleared by their destructors.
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
      // A VARIANT return value lets the callee fill the whole variant. Any other type gets the
      // start of the union and has vt set beforehand. For VT_BSTR, the callee writes a BSTR
      // through &out.lVal and out.vt is already VT_BSTR.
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
    // The instance's first word points at its function table, which member->Slot indexes.
    void** table = *static_cast<void***>(instance);
    ffi_arg returned = 0;
    ffi_call(&cif, FFI_FN(table[member->Slot]), &returned, values.data());
    // The returned value is cut to its low 32 bits as a signed number before being read as an
    // HRESULT.
    const auto hr = static_cast<HRESULT>(static_cast<int32_t>(returned));

    // With an EXCEPINFO, the failing code goes to scode and the description comes from the
    // thread's error object, which reading clears. The call then reports DISP_E_EXCEPTION instead
    // of the code.
    if (FAILED(hr)) {
      VariantClear(&out);
      if (!exception) return hr;
      *exception = EXCEPINFO{};
      exception->scode = hr;
      GetErrorDescription(&exception->bstrDescription);
      return DISP_E_EXCEPTION;
    }
    if (result) {
      // The caller's old result is freed, and ownership of out moves to it without a copy.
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
    // Member kinds are compared as DISPATCH_ flag bits, and the first member with the id and a
    // matching flag wins, so a get and a put that share an id are told apart by flags.
    for (const auto& m : description_.Members) {
      if (m.Id != id) continue;
      const auto kind = static_cast<uint16_t>(m.Kind);
      if ((flags & kind) || (m.Kind == MemberKind::PropertyGet && (flags & DISPATCH_METHOD))) return &m;
    }
    return nullptr;
  }

  InterfaceDescription description_;
  std::atomic<ULONG> references_{1};
};

}  // namespace

// When the entry function is missing or gives null, the call fails with TYPE_E_CANTLOADLIBRARY.
// The library is closed on every path once its handle is open.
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
  std::string path;
  // The path is the default value of the version's "0\\linux" subkey, and any failure to read it
  // is reported as TYPE_E_LIBNOTREGISTERED.
  if (FAILED(RegQueryValue(VersionKey(libid, major, minor) + "\\0\\linux", "", path))) return TYPE_E_LIBNOTREGISTERED;
  return LoadTypeLibrary(path, library);
}

// Writes the help text, the library's path and FLAGS under the version key, then each interface's
// name, libid and version. Writing stops at the first failure, and the entries written before it
// remain.
HRESULT RegisterTypeLibrary(const std::string& libraryPath) {
  TypeLibraryDescription library;
  if (HRESULT hr = LoadTypeLibrary(libraryPath, library); FAILED(hr)) return hr;
  const std::string version = VersionKey(library.Libid, library.Major, library.Minor);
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

// Interface keys are deleted only while the registered library can still be loaded. The key of the
// libid itself, not only this version's key, is deleted afterwards in every case.
HRESULT UnregisterTypeLibrary(const GUID& libid, uint16_t major, uint16_t minor) {
  TypeLibraryDescription library;
  if (SUCCEEDED(LoadRegisteredTypeLibrary(libid, major, minor, library))) {
    for (const auto& i : library.Interfaces) {
      if (HRESULT hr = RegDeleteTree("Interface\\" + GuidToString(i.Iid)); FAILED(hr)) return hr;
    }
  }
  return RegDeleteTree("TypeLib\\" + GuidToString(libid));
}

// The first interface with the iid is used. The new object holds its own copy of the description,
// and its single reference goes to the caller.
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
