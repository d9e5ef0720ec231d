// The type library VANTORLib 1.0 that Vantor carries: its classes, and its interfaces
// with their members (dispatch ids, parameters and function-table slots) as
// VantorMembers.h lists them.

#include "automation/TypeLibraryData.h"

#include <cstdint>
#include <cstring>

#include "automation/VantorInterfaces.h"
#include "automation/VantorMembers.h"

namespace vantor {
namespace {

using platform::MemberDescription;
using platform::MemberKind;

// The function-table slot a virtual member is called through, read from its member
// pointer as the Itanium C++ ABI lays one out: the slot's byte offset, plus one to
// mark it virtual, or on ARM and others the offset alone with the mark in the
// adjustment instead. A late-bound call thereby reaches the member's own function,
// wherever its row stands.
template <class Interface, class Function>
unsigned SlotOf(Function Interface::*member) {
  struct {
    uintptr_t pointer;
    ptrdiff_t adjustment;
  } parts;
  static_assert(sizeof member == sizeof parts);
  std::memcpy(&parts, &member, sizeof parts);
  const uintptr_t offset = (parts.adjustment & 1) ? parts.pointer : parts.pointer - 1;
  return static_cast<unsigned>(offset / sizeof(void*));
}

// A parameter's row: its name, automation type and direction.
#define VANTOR_PARAMETER_ROW(Direction, Type, name) VANTOR_PARAMETER_ROW_##Direction(Type, name)
#define VANTOR_PARAMETER_ROW_In(Type, name) \
  { #name, VT_##Type, platform::kParamIn }
#define VANTOR_PARAMETER_ROW_Out(Type, name) \
  { #name, VT_##Type, platform::kParamOut | platform::kParamRetval }
#define VANTOR_PARAMETER_ROW_Bare(Type, name) \
  { #name, VT_##Type, 0 }
#define VANTOR_PARAMETER_ROW_None(Type, name)

// A member's row, with the slot of its function in Interface's table.
#define VANTOR_MEMBER_ROW(Kind, Name, Id, Help, ...)                  \
  MemberDescription{#Name,                                            \
                    Id,                                               \
                    MemberKind::Kind,                                 \
                    SlotOf(&Interface::VANTOR_FUNCTION(Kind, Name)),  \
                    {VANTOR_EACH(VANTOR_PARAMETER_ROW, __VA_ARGS__)}, \
                    Help},

#define VANTOR_DISPATCH_ID(Kind, Name, Id, Help, ...) Id,

// The dispatch ids of a list's rows, which must not fall from one row to the next.
template <size_t n>
constexpr bool InDispatchIdOrder(const DISPID (&ids)[n]) {
  for (size_t i = 1; i < n; ++i)
    if (ids[i] < ids[i - 1]) return false;
  return true;
}

constexpr DISPID kMovieIds[] = {VANTOR_IswfMovie_MEMBERS(VANTOR_DISPATCH_ID)};
constexpr DISPID kObjectIds[] = {VANTOR_IswfObject_MEMBERS(VANTOR_DISPATCH_ID)};
constexpr DISPID kActionIds[] = {VANTOR_IswfAction_MEMBERS(VANTOR_DISPATCH_ID)};
static_assert(InDispatchIdOrder(kMovieIds) && InDispatchIdOrder(kObjectIds) && InDispatchIdOrder(kActionIds),
              "a member's row moved: the rows of VantorMembers.h lay out the function tables callers use");

#define VANTOR_INTERFACE(Name)                                                                \
  [] {                                                                                        \
    using Interface = Name;                                                                   \
    return platform::InterfaceDescription{                                                    \
        #Name, IID_##Name, #Name " Interface", {VANTOR_##Name##_MEMBERS(VANTOR_MEMBER_ROW)}}; \
  }()

platform::TypeLibraryDescription Build() {
  platform::TypeLibraryDescription library;
  library.Name = "VANTORLib";
  library.Libid = LIBID_VANTORLib;
  library.Major = 1;
  library.Minor = 0;
  library.Help = "vantor 1.0 Type Library";
  library.Classes = {
      {"swfMovie", CLSID_swfMovie, "swfMovie Class", IID_IswfMovie},
      {"swfObject", CLSID_swfObject, "swfObject Class", IID_IswfObject},
      {"swfAction", CLSID_swfAction, "swfAction Class", IID_IswfAction},
  };

  library.Interfaces = {VANTOR_INTERFACE(IswfMovie), VANTOR_INTERFACE(IswfObject), VANTOR_INTERFACE(IswfAction)};
  return library;
}

}  // namespace

const platform::TypeLibraryDescription& TypeLibrary() {
  static const platform::TypeLibraryDescription library = Build();
  return library;
}

}  // namespace vantor

extern "C" __attribute__((visibility("default"))) const platform::TypeLibraryDescription* DllGetTypeLibrary() {
  return &vantor::TypeLibrary();
}
