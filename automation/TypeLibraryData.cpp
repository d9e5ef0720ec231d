// The type library VANTORLib 1.0 that Vantor carries: its classes, interfaces and
// members with dispatch ids, parameters and function-table slots.

#include "automation/TypeLibraryData.h"

#include "automation/VantorInterfaces.h"

namespace vantor {
namespace {

using platform::MemberDescription;
using platform::MemberKind;
using platform::ParamDescription;

constexpr unsigned kIn = platform::kParamIn;
constexpr unsigned kRetval = platform::kParamOut | platform::kParamRetval;

// Members in function-table order: the slots follow IUnknown's three and IDispatch's four.
std::vector<MemberDescription> Members(std::vector<MemberDescription> members) {
  unsigned slot = 7;
  for (auto& m : members) {
    m.Slot = slot++;
    m.Help = (m.Kind == MemberKind::Method ? "method " : "property ") + m.Name;
  }
  return members;
}

MemberDescription Method(std::string name, DISPID id, std::vector<ParamDescription> params = {}) {
  return {std::move(name), id, MemberKind::Method, 0, std::move(params), {}};
}

MemberDescription Get(std::string name, DISPID id, VARTYPE type) {
  return {std::move(name), id, MemberKind::PropertyGet, 0, {{"pVal", type, kRetval}}, {}};
}

MemberDescription Put(std::string name, DISPID id, VARTYPE type) {
  return {std::move(name), id, MemberKind::PropertyPut, 0, {{"newVal", type, kIn}}, {}};
}

std::vector<ParamDescription> All(VARTYPE type, std::initializer_list<const char*> names) {
  std::vector<ParamDescription> params;
  for (const char* name : names) params.push_back({name, type, kIn});
  return params;
}

std::vector<ParamDescription> Join(std::vector<ParamDescription> a, const std::vector<ParamDescription>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const auto kColors = All(VT_UI1, {"red1", "green1", "blue1", "alpha1", "red2", "green2", "blue2", "alpha2"});
const auto kRgba = All(VT_UI1, {"red", "green", "blue", "alpha"});
const auto kBounds = All(VT_I4, {"xmin", "ymin", "xmax", "ymax"});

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

  platform::InterfaceDescription movie{"IswfMovie", IID_IswfMovie, "IswfMovie Interface", {}};
  movie.Members = Members({
      Method("WriteMovie", 1, {{"fuse", VT_INT, kIn}, {"fname", VT_BSTR, kIn}}),
      Method("SetSize", 2, All(VT_I4, {"cx", "cy"})),
      Method("SetFrameRate", 3, All(VT_I4, {"framerate"})),
      Get("filename", 5, VT_BSTR),
      Put("filename", 5, VT_BSTR),
      Method("AddObject", 6, All(VT_UNKNOWN, {"pUnk"})),
      Method("GotoFrame", 7, All(VT_I4, {"index"})),
      Method("SetFrameBkColor", 8, All(VT_UI1, {"red", "green", "blue"})),
      Method("RemoveObject", 9, All(VT_UNKNOWN, {"pUnk"})),
      Method("AddAction", 10, All(VT_UNKNOWN, {"pUnk"})),
      Method("MakeMovie", 11),
      Method("SetTempDir", 12, All(VT_BSTR, {"tempDir"})),
      Get("Content", 13, VT_VARIANT),
      Method("DeleteTempFile", 14),
      Method("ReadFileContent", 15, {{"fname", VT_BSTR, kIn}, {"pVal", VT_VARIANT, kRetval}}),
  });

  platform::InterfaceDescription object{"IswfObject", IID_IswfObject, "IswfObject Interface", {}};
  object.Members = Members({
      Get("ObjectType", 1, VT_I2),
      Put("ObjectType", 1, VT_I2),
      Method("MakeRectangle", 2, kBounds),
      Method("MakeCircle", 3, All(VT_I4, {"center_x", "center_y", "radius"})),
      Method("MakePolygon", 4, All(VT_I4, {"originX", "originY"})),
      Method("MakeOval", 5, kBounds),
      Method("SetLineWidth", 6, All(VT_I4, {"lineWidth"})),
      Method("SetLineColorA", 7, kRgba),
      Method("SetSolidFill", 8, kRgba),
      Method("SetLinearFill", 9, kColors),
      Method("SetLinearFillCenter", 10, All(VT_I4, {"centerX", "centerY"})),
      Method("SetRadialFill", 11, kColors),
      Method("SetRadialFillCenter", 12, All(VT_I4, {"centerX", "centerY"})),
      Method("Translate", 13, All(VT_I4, {"x", "y"})),
      Method("Rotate", 14, All(VT_I4, {"degree"})),
      Method("Scale", 15, All(VT_I4, {"scaleX", "scaleY"})),
      Method("SetNoFill", 16),
      Method("AddCurvedLine", 17, All(VT_I4, {"controlDX", "controlDY", "anchorDX", "anchorDY"})),
      Method("AddStraightLine", 18, All(VT_I4, {"dx", "dy"})),
      Method("Delete", 20),
      Method("MakeEditText", 21, Join(kBounds, All(VT_BSTR, {"Text"}))),
      Method("SetEditTextHeight", 22, All(VT_I4, {"height"})),
      Method("SetEditTextEditable", 23, All(VT_I4, {"editable"})),
      Method("SetEditTextColor", 24, All(VT_UI1, {"red", "green", "blue"})),
      Method("MakePicture", 25, Join(Join(kBounds, All(VT_I4, {"bitmap_x", "bitmap_y"})), All(VT_BSTR, {"filename"}))),
      Method("SetDepth", 26, All(VT_I4, {"depth"})),
      Method("MakeSound", 27, All(VT_BSTR, {"filename"})),
      Method("MakeButton", 28, All(VT_UNKNOWN, {"p1", "p2", "p3", "p4"})),
      Method("QueueEvent", 29, {{"Action", VT_UNKNOWN, kIn}, {"iEvent", VT_I4, kIn}}),
      Method("SetBitmapFillJpeg", 30, Join(All(VT_I4, {"bitmap_x", "bitmap_y"}), All(VT_BSTR, {"filename"}))),
      Method("MakeFont", 31, All(VT_BSTR, {"name"})),
      Method("MakeText", 32, {{"Text", VT_BSTR, kIn}, {"pUnk", VT_UNKNOWN, kIn}}),
      Method("AddGlyph", 33, Join(All(VT_BSTR, {"font", "Text"}), All(VT_I4, {"unicode"}))),
      Method("MakeButtonSimple", 34,
             Join(All(VT_UNKNOWN, {"p1"}), All(VT_I2, {"r1", "g1", "b1", "a1", "r2", "g2", "b2", "a2"}))),
      Method("SetLineColor", 35, kRgba),
      Method("AddGlyphEx", 36, Join(All(VT_BSTR, {"font", "Text"}), All(VT_I4, {"unicode", "advance"}))),
      Method("MakeTextEx", 37,
             Join({{"Text", VT_BSTR, kIn}, {"pUnk", VT_UNKNOWN, kIn}}, All(VT_I4, {"x", "y", "size"}))),
      // The two parameters of ScaleEx carry no direction.
      Method("ScaleEx", 38, {{"scaleX", VT_I4, 0}, {"scaleY", VT_I4, 0}}),
      Method("MakeTextSimple", 39, Join(All(VT_BSTR, {"fontname", "Text"}), All(VT_I4, {"x", "y", "size"}))),
      Method("AddNewPath", 40, All(VT_I4, {"dx", "dy"})),
  });

  platform::InterfaceDescription action{"IswfAction", IID_IswfAction, "IswfAction Interface", {}};
  action.Members = Members({
      Method("MakeActionStop", 1),
      Method("MakeActionPlay", 2),
      Method("MakeActionGotoFrame", 3, All(VT_I4, {"frame"})),
      Method("MakeActionGotoURL", 4, All(VT_BSTR, {"url"})),
      Method("MakeActionGotoURLTarget", 5, All(VT_BSTR, {"url", "target"})),
  });

  library.Interfaces = {movie, object, action};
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
