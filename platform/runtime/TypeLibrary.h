#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/runtime/Automation.h"

namespace platform {

// A type library: the classes and dual interfaces a server offers, with each
// member's dispatch id, kind, function-table slot and parameters. A server library
// carries it as data and exports kTypeLibraryEntry to hand it out.

enum ParamFlags : unsigned { kParamIn = 1, kParamOut = 2, kParamRetval = 8 };

struct ParamDescription {
  std::string Name;
  VARTYPE Type;  // VT_VARIANT for an [out,retval] variant
  unsigned Flags;
};

enum class MemberKind : uint16_t {
  Method = DISPATCH_METHOD,
  PropertyGet = DISPATCH_PROPERTYGET,
  PropertyPut = DISPATCH_PROPERTYPUT,
};

struct MemberDescription {
  std::string Name;
  DISPID Id;
  MemberKind Kind;
  unsigned Slot;  // index in the function table, IUnknown's three and IDispatch's four first
  std::vector<ParamDescription> Params;
  std::string Help;
};

struct InterfaceDescription {
  std::string Name;
  IID Iid;
  std::string Help;
  std::vector<MemberDescription> Members;
};

struct ClassDescription {
  std::string Name;
  CLSID Clsid;
  std::string Help;
  IID DefaultInterface;
};

struct TypeLibraryDescription {
  std::string Name;
  GUID Libid;
  uint16_t Major = 1;
  uint16_t Minor = 0;
  std::string Help;
  std::vector<ClassDescription> Classes;
  std::vector<InterfaceDescription> Interfaces;
};

using GetTypeLibraryFunction = const TypeLibraryDescription* (*)();
constexpr char kTypeLibraryEntry[] = "DllGetTypeLibrary";

// Reads the type library a library file carries.
HRESULT LoadTypeLibrary(const std::string& libraryPath, TypeLibraryDescription& library);
// Reads a registered type library by its identifier and version.
HRESULT LoadRegisteredTypeLibrary(const GUID& libid, uint16_t major, uint16_t minor, TypeLibraryDescription& library);
// Registers the type library of a library file, with its interfaces.
HRESULT RegisterTypeLibrary(const std::string& libraryPath);
HRESULT UnregisterTypeLibrary(const GUID& libid, uint16_t major, uint16_t minor);

// The type information of one interface (a new reference). GetIDsOfNames ignores
// case; Invoke converts the arguments to the declared types and calls the member
// through the object's function table.
HRESULT CreateTypeInfo(const TypeLibraryDescription& library, REFIID iid, ITypeInfo** info);

}  // namespace platform
