// The type library VANTORLib 1.0 that Vantor carries: its classes, and its interfaces
// with their members (dispatch ids, parameters and function-table slots) as
// VantorMembers.h lists them.

#include "automation/TypeLibraryData.h"

#include <cstddef>
#include <type_traits>

#include "automation/VantorInterfaces.h"
#include "automation/VantorMembers.h"

namespace vantor {
namespace {

using platform::MemberDescription;
using platform::MemberKind;

// An interface's function table holds IUnknown's three functions and IDispatch's four,
// then one per row of its member list, in the order of the rows, which declare them
// (VantorInterfaces.h). So a member's slot is its row's place plus seven. That holds
// while the interfaces add nothing to the table but their rows: no virtual destructor
// (which takes slots of its own) and no second base (which brings a second table).
constexpr unsigned kFirstMemberSlot = 7;
static_assert(!std::has_virtual_destructor_v<IswfMovie> && !std::has_virtual_destructor_v<IswfObject> &&
                  !std::has_virtual_destructor_v<IswfAction>,
              "a virtual destructor would take function-table slots before the members");
static_assert(sizeof(IswfMovie) == sizeof(void*) && sizeof(IswfObject) == sizeof(void*) &&
                  sizeof(IswfAction) == sizeof(void*),
              "an interface holds one function table and nothing else");

// The rows of each list by their function's name, numbered from 0 in list order.
#define VANTOR_ROW_NAME(Kind, Name, Id, Help, ...) VANTOR_FUNCTION(Kind, Name),
enum class IswfMovieRow : unsigned { VANTOR_IswfMovie_MEMBERS(VANTOR_ROW_NAME) };
enum class IswfObjectRow : unsigned { VANTOR_IswfObject_MEMBERS(VANTOR_ROW_NAME) };
enum class IswfActionRow : unsigned { VANTOR_IswfAction_MEMBERS(VANTOR_ROW_NAME) };

template <auto row>
constexpr unsigned kSlot = kFirstMemberSlot + static_cast<unsigned>(row);

// A parameter's row: its name, automation type and direction.
#define VANTOR_PARAMETER_ROW(Direction, Type, name) VANTOR_PARAMETER_ROW_##Direction(Type, name)
#define VANTOR_PARAMETER_ROW_In(Type, name) \
  { #name, VT_##Type, platform::kParamIn }
#define VANTOR_PARAMETER_ROW_Out(Type, name) \
  { #name, VT_##Type, platform::kParamOut | platform::kParamRetval }
#define VANTOR_PARAMETER_ROW_Bare(Type, name) \
  { #name, VT_##Type, 0 }
#define VANTOR_PARAMETER_ROW_None(Type, name)

// A member's row, with the slot of its function in its interface's table.
#define VANTOR_MEMBER_ROW(Kind, Name, Id, Help, ...)                  \
  MemberDescription{#Name,                                            \
                    Id,                                               \
                    MemberKind::Kind,                                 \
                    kSlot<Rows::VANTOR_FUNCTION(Kind, Name)>,         \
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
    using Rows = Name##Row;                                                                   \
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
