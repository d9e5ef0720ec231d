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
  for (auto& m : members) m.Slot = slot++;
  return members;
}

// Each member's help string says in a sentence what it does.
MemberDescription Method(std::string name, DISPID id, std::vector<ParamDescription> params, std::string help) {
  return {std::move(name), id, MemberKind::Method, 0, std::move(params), std::move(help)};
}

MemberDescription Method(std::string name, DISPID id, std::string help) {
  return Method(std::move(name), id, {}, std::move(help));
}

MemberDescription Get(std::string name, DISPID id, VARTYPE type, std::string help) {
  return {std::move(name), id, MemberKind::PropertyGet, 0, {{"pVal", type, kRetval}}, std::move(help)};
}

MemberDescription Put(std::string name, DISPID id, VARTYPE type, std::string help) {
  return {std::move(name), id, MemberKind::PropertyPut, 0, {{"newVal", type, kIn}}, std::move(help)};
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
      Method("WriteMovie", 1, {{"fuse", VT_INT, kIn}, {"fname", VT_BSTR, kIn}},
             "Writes the movie to the file fname, only when fuse is the guard number (WRITE_GUARD)."),
      Method("SetSize", 2, All(VT_I4, {"cx", "cy"}), "Sets the movie's stage size to cx by cy twips."),
      Method("SetFrameRate", 3, All(VT_I4, {"framerate"}), "Sets how many frames the movie shows a second."),
      Get("filename", 5, VT_BSTR, "The name of the file MakeMovie writes in the temporary folder (test.swf); setting it changes nothing."),
      Put("filename", 5, VT_BSTR, "The name of the file MakeMovie writes in the temporary folder (test.swf); setting it changes nothing."),
      Method("AddObject", 6, All(VT_UNKNOWN, {"pUnk"}),
             "Adds the object to the current frame: its definition the first time, then a placement."),
      Method("GotoFrame", 7, All(VT_I4, {"index"}),
             "Makes the frame numbered index (from 0) the current one, where objects and actions go."),
      Method("SetFrameBkColor", 8, All(VT_UI1, {"red", "green", "blue"}),
             "Sets the background colour from the current frame on."),
      Method("RemoveObject", 9, All(VT_UNKNOWN, {"pUnk"}),
             "Removes the object's last placement from the display list in the current frame."),
      Method("AddAction", 10, All(VT_UNKNOWN, {"pUnk"}),
             "Adds the action to the current frame, run when the frame is shown."),
      Method("MakeMovie", 11,
             "Writes the movie to the temporary file in the temporary folder, for Content to read back."),
      Method("SetTempDir", 12, All(VT_BSTR, {"tempDir"}),
             "Sets the folder of the temporary file that MakeMovie writes."),
      Get("Content", 13, VT_VARIANT, "The bytes of the temporary file that MakeMovie wrote."),
      Method("DeleteTempFile", 14, "Removes the temporary file that MakeMovie wrote."),
      Method("ReadFileContent", 15, {{"fname", VT_BSTR, kIn}, {"pVal", VT_VARIANT, kRetval}},
             "The bytes of the file fname, followed by one zero byte."),
  });

  platform::InterfaceDescription object{"IswfObject", IID_IswfObject, "IswfObject Interface", {}};
  object.Members = Members({
      Get("ObjectType", 1, VT_I2,
          "The kind of object this is (0 while empty, 3310 a rectangle, 3390 a picture and so on)."),
      Put("ObjectType", 1, VT_I2,
          "The kind of object this is (0 while empty, 3310 a rectangle, 3390 a picture and so on)."),
      Method("MakeRectangle", 2, kBounds, "Makes the object a rectangle with the given corners, in twips."),
      Method("MakeCircle", 3, All(VT_I4, {"center_x", "center_y", "radius"}),
             "Makes the object a circle around (center_x, center_y) with the given radius, in twips."),
      Method("MakePolygon", 4, All(VT_I4, {"originX", "originY"}),
             "Makes the object an empty path starting at (originX, originY), for AddStraightLine and AddCurvedLine."),
      Method("MakeOval", 5, kBounds, "Makes the object an oval within the given bounds, in twips."),
      Method("SetLineWidth", 6, All(VT_I4, {"lineWidth"}), "Sets the width of the shape's outline, in twips."),
      Method("SetLineColorA", 7, kRgba, "Sets the colour of the shape's outline, with its opacity."),
      Method("SetSolidFill", 8, kRgba, "Fills the shape with one colour."),
      Method("SetLinearFill", 9, kColors,
             "Fills the shape with a linear gradient from the first colour to the second."),
      Method("SetLinearFillCenter", 10, All(VT_I4, {"centerX", "centerY"}),
             "Makes the fill a linear gradient centred at (centerX, centerY)."),
      Method("SetRadialFill", 11, kColors,
             "Fills the shape with a radial gradient from the first colour at the centre to the second."),
      Method("SetRadialFillCenter", 12, All(VT_I4, {"centerX", "centerY"}),
             "Makes the fill a radial gradient centred at (centerX, centerY)."),
      Method("Translate", 13, All(VT_I4, {"x", "y"}), "Moves the shape by (x, y) twips at its next placement."),
      Method("Rotate", 14, All(VT_I4, {"degree"}), "Turns the shape by the given degrees at its next placement."),
      Method("Scale", 15, All(VT_I4, {"scaleX", "scaleY"}),
             "Scales the shape at its next placement (16.16 fixed point: 65536 is 1.0)."),
      Method("SetNoFill", 16, "Leaves the shape unfilled."),
      Method("AddCurvedLine", 17, All(VT_I4, {"controlDX", "controlDY", "anchorDX", "anchorDY"}),
             "Adds a curve to the path, through the control point to the anchor point, both relative."),
      Method("AddStraightLine", 18, All(VT_I4, {"dx", "dy"}),
             "Adds a straight line to the path, by (dx, dy) from the pen."),
      Method("Delete", 20, "Empties the object."),
      Method("MakeEditText", 21, Join(kBounds, All(VT_BSTR, {"Text"})),
             "Makes the object an edit field with the given bounds and text."),
      Method("SetEditTextHeight", 22, All(VT_I4, {"height"}), "Sets the edit field's font height."),
      Method("SetEditTextEditable", 23, All(VT_I4, {"editable"}),
             "Sets whether the viewer may edit the field's text (non-zero: editable)."),
      Method("SetEditTextColor", 24, All(VT_UI1, {"red", "green", "blue"}),
             "Sets the colour of the edit field's text."),
      Method("MakePicture", 25, Join(Join(kBounds, All(VT_I4, {"bitmap_x", "bitmap_y"})), All(VT_BSTR, {"filename"})),
             "Makes the object the JPEG picture filename, of bitmap_x by bitmap_y pixels, stretched over the bounds."),
      Method("SetDepth", 26, All(VT_I4, {"depth"}),
             "Sets the depth the object is placed at; greater depths lie in front."),
      Method("MakeSound", 27, All(VT_BSTR, {"filename"}),
             "Makes the object a sound from the WAV file filename, started when it is added."),
      Method("MakeButton", 28, All(VT_UNKNOWN, {"p1", "p2", "p3", "p4"}),
             "Makes the object a button of four shapes: up, over, down and hit test."),
      Method("QueueEvent", 29, {{"Action", VT_UNKNOWN, kIn}, {"iEvent", VT_I4, kIn}},
             "Runs the action on the button's event iEvent (1 to 9)."),
      Method("SetBitmapFillJpeg", 30, Join(All(VT_I4, {"bitmap_x", "bitmap_y"}), All(VT_BSTR, {"filename"})),
             "Fills the shape with the JPEG picture from filename, of bitmap_x by bitmap_y pixels."),
      Method("MakeFont", 31, All(VT_BSTR, {"name"}), "Makes the object the installed font name, for texts and glyphs."),
      Method("MakeText", 32, {{"Text", VT_BSTR, kIn}, {"pUnk", VT_UNKNOWN, kIn}},
             "Makes the object a static text of Text in the font object pUnk."),
      Method("AddGlyph", 33, Join(All(VT_BSTR, {"font", "Text"}), All(VT_I4, {"unicode"})),
             "Adds to the font the glyph of the character unicode from the installed font."),
      Method("MakeButtonSimple", 34,
             Join(All(VT_UNKNOWN, {"p1"}), All(VT_I2, {"r1", "g1", "b1", "a1", "r2", "g2", "b2", "a2"})),
             "Makes the object a button of the one shape p1, tinted by the first colour offset under the pointer "
             "and by the second when pressed."),
      Method("SetLineColor", 35, kRgba, "Sets the colour of the shape's outline."),
      Method("AddGlyphEx", 36, Join(All(VT_BSTR, {"font", "Text"}), All(VT_I4, {"unicode", "advance"})),
             "Adds to the font the glyph of the character unicode with the given advance."),
      Method("MakeTextEx", 37,
             Join({{"Text", VT_BSTR, kIn}, {"pUnk", VT_UNKNOWN, kIn}}, All(VT_I4, {"x", "y", "size"})),
             "Makes the object a static text of Text in the font object pUnk at (x, y), of the given size."),
      // The two parameters of ScaleEx carry no direction.
      Method("ScaleEx", 38, {{"scaleX", VT_I4, 0}, {"scaleY", VT_I4, 0}},
             "Scales the shape at its next placement, as Scale does."),
      Method("MakeTextSimple", 39, Join(All(VT_BSTR, {"fontname", "Text"}), All(VT_I4, {"x", "y", "size"})),
             "Makes the object a static text of Text in the installed font fontname at (x, y), of the given size."),
      Method("AddNewPath", 40, All(VT_I4, {"dx", "dy"}), "Starts a new sub-path of the polygon at the point (dx, dy)."),
  });

  platform::InterfaceDescription action{"IswfAction", IID_IswfAction, "IswfAction Interface", {}};
  action.Members = Members({
      Method("MakeActionStop", 1, "Makes the action stop the movie."),
      Method("MakeActionPlay", 2, "Makes the action play the movie."),
      Method("MakeActionGotoFrame", 3, All(VT_I4, {"frame"}),
             "Makes the action go to the frame numbered frame (from 0)."),
      Method("MakeActionGotoURL", 4, All(VT_BSTR, {"url"}), "Makes the action open the address url."),
      Method("MakeActionGotoURLTarget", 5, All(VT_BSTR, {"url", "target"}),
             "Makes the action open the address url in the window or frame target."),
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
