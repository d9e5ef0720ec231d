/*
 * Defines, as X-macro lists, every member of the three automation interfaces. It also defines the
 * helper macros that turn a row into a function name, a C++ parameter list, an argument list, or
 * an abstract or overriding declaration. A consumer passes its own X macro to a list, and each row
 * becomes one expansion of it. VANTOR_EACH expands a row's parameter tuples by counting them, up
 * to nine, and peeling one tuple per level. A property takes two rows with one dispatch id: a get
 * with an Out parameter and a put with an In one.
 */
#pragma once

// The members of Vantor's three interfaces, each written once, in function-table
// order. The interfaces (VantorInterfaces.h), the classes' declarations, the guarded
// classes and the type library (and from it the Python module) are all expanded from
// these lists, so that a member's name, dispatch id, parameters and function cannot
// disagree from one place to the next.
//
// A row is X(Kind, Name, DispatchId, Help, Parameter...):
// - Kind is Method, PropertyGet or PropertyPut; a property's functions are
//   get_Name and put_Name, a method's is Name.
// - Help says in a sentence what the member does.
// - A parameter is (Direction, Type, name): Direction In, Out (the [out, retval]
//   result) or Bare (marked neither way, as ScaleEx's two are); Type is the
//   automation type I2, I4, INT, UI1, BSTR, UNKNOWN or VARIANT. A member without
//   parameters has the one row VANTOR_NO_PARAMETERS.
//
// Rows stand in dispatch-id order, as the function tables always have: a row moved
// would move the slots that every early-bound caller was compiled against.

#define VANTOR_NO_PARAMETERS (None, I4, none)

// The movie list has fifteen rows, so its functions take slots 7 to 21. Dispatch ids run from 1 to
// 15 without 4, and filename's get and put rows share 5, which the check for ids that never fall
// allows. For example, with VANTOR_OVERRIDING_MEMBER the SetSize row becomes HRESULT
// SetSize(int32_t cx, int32_t cy) override;. Its fuse parameter is INT, which is plain int, the
// same type as kWriteMovieGuard.
#define VANTOR_IswfMovie_MEMBERS(X)                                                                                    \
  X(Method, WriteMovie, 1, "Writes the movie to the file fname, only when fuse is the guard number (WRITE_GUARD).",    \
    (In, INT, fuse), (In, BSTR, fname))                                                                                \
  X(Method, SetSize, 2, "Sets the movie's stage size to cx by cy twips.", (In, I4, cx), (In, I4, cy))                  \
  X(Method, SetFrameRate, 3, "Sets how many frames the movie shows a second.", (In, I4, framerate))                    \
  X(PropertyGet, filename, 5,                                                                                          \
    "The name of the file MakeMovie writes in the temporary folder (test.swf); setting it changes nothing.",           \
    (Out, BSTR, pVal))                                                                                                 \
  X(PropertyPut, filename, 5,                                                                                          \
    "The name of the file MakeMovie writes in the temporary folder (test.swf); setting it changes nothing.",           \
    (In, BSTR, newVal))                                                                                                \
  X(Method, AddObject, 6, "Adds the object to the current frame: its definition the first time, then a placement.",    \
    (In, UNKNOWN, pUnk))                                                                                               \
  X(Method, GotoFrame, 7, "Makes the frame numbered index (from 0) the current one, where objects and actions go.",    \
    (In, I4, index))                                                                                                   \
  X(Method, SetFrameBkColor, 8, "Sets the background colour from the current frame on.", (In, UI1, red),               \
    (In, UI1, green), (In, UI1, blue))                                                                                 \
  X(Method, RemoveObject, 9, "Removes the object's last placement from the display list in the current frame.",        \
    (In, UNKNOWN, pUnk))                                                                                               \
  X(Method, AddAction, 10, "Adds the action to the current frame, run when the frame is shown.", (In, UNKNOWN, pUnk))  \
  X(Method, MakeMovie, 11,                                                                                             \
    "Writes the movie to the temporary file in the temporary folder, for Content to read back.", VANTOR_NO_PARAMETERS) \
  X(Method, SetTempDir, 12, "Sets the folder of the temporary file that MakeMovie writes.", (In, BSTR, tempDir))       \
  X(PropertyGet, Content, 13, "The bytes of the temporary file that MakeMovie wrote.", (Out, VARIANT, pVal))           \
  X(Method, DeleteTempFile, 14, "Removes the temporary file that MakeMovie wrote.", VANTOR_NO_PARAMETERS)              \
  X(Method, ReadFileContent, 15, "The bytes of the file fname, followed by one zero byte.", (In, BSTR, fname),         \
    (Out, VARIANT, pVal))

// The object list has forty rows, so its functions take slots 7 to 46: AddNewPath, the last row,
// sits at slot 46. Ids 1 to 40 are used without 19, and ObjectType's two rows share 1. Inserting a
// row anywhere shifts every later slot by one. MakeButtonSimple has nine parameters, the most
// VANTOR_COUNT can count. SetLinearFill and SetRadialFill come next with eight each.
#define VANTOR_IswfObject_MEMBERS(X)                                                                                  \
  X(PropertyGet, ObjectType, 1,                                                                                       \
    "The kind of object this is (0 while empty, 3310 a rectangle, 3390 a picture and so on).", (Out, I2, pVal))       \
  X(PropertyPut, ObjectType, 1,                                                                                       \
    "The kind of object this is (0 while empty, 3310 a rectangle, 3390 a picture and so on).", (In, I2, newVal))      \
  X(Method, MakeRectangle, 2, "Makes the object a rectangle with the given corners, in twips.", (In, I4, xmin),       \
    (In, I4, ymin), (In, I4, xmax), (In, I4, ymax))                                                                   \
  X(Method, MakeCircle, 3, "Makes the object a circle around (center_x, center_y) with the given radius, in twips.",  \
    (In, I4, center_x), (In, I4, center_y), (In, I4, radius))                                                         \
  X(Method, MakePolygon, 4,                                                                                           \
    "Makes the object an empty path starting at (originX, originY), for AddStraightLine and AddCurvedLine.",          \
    (In, I4, originX), (In, I4, originY))                                                                             \
  X(Method, MakeOval, 5, "Makes the object an oval within the given bounds, in twips.", (In, I4, xmin),               \
    (In, I4, ymin), (In, I4, xmax), (In, I4, ymax))                                                                   \
  X(Method, SetLineWidth, 6, "Sets the width of the shape's outline, in twips.", (In, I4, lineWidth))                 \
  X(Method, SetLineColorA, 7, "Sets the colour of the shape's outline, with its opacity.", (In, UI1, red),            \
    (In, UI1, green), (In, UI1, blue), (In, UI1, alpha))                                                              \
  X(Method, SetSolidFill, 8, "Fills the shape with one colour.", (In, UI1, red), (In, UI1, green), (In, UI1, blue),   \
    (In, UI1, alpha))                                                                                                 \
  X(Method, SetLinearFill, 9, "Fills the shape with a linear gradient from the first colour to the second.",          \
    (In, UI1, red1), (In, UI1, green1), (In, UI1, blue1), (In, UI1, alpha1), (In, UI1, red2), (In, UI1, green2),      \
    (In, UI1, blue2), (In, UI1, alpha2))                                                                              \
  X(Method, SetLinearFillCenter, 10, "Makes the fill a linear gradient centred at (centerX, centerY).",               \
    (In, I4, centerX), (In, I4, centerY))                                                                             \
  X(Method, SetRadialFill, 11,                                                                                        \
    "Fills the shape with a radial gradient from the first colour at the centre to the second.", (In, UI1, red1),     \
    (In, UI1, green1), (In, UI1, blue1), (In, UI1, alpha1), (In, UI1, red2), (In, UI1, green2), (In, UI1, blue2),     \
    (In, UI1, alpha2))                                                                                                \
  X(Method, SetRadialFillCenter, 12, "Makes the fill a radial gradient centred at (centerX, centerY).",               \
    (In, I4, centerX), (In, I4, centerY))                                                                             \
  X(Method, Translate, 13, "Moves the shape by (x, y) twips at its next placement.", (In, I4, x), (In, I4, y))        \
  X(Method, Rotate, 14, "Turns the shape by the given degrees at its next placement.", (In, I4, degree))              \
  X(Method, Scale, 15, "Scales the shape at its next placement (16.16 fixed point: 65536 is 1.0).", (In, I4, scaleX), \
    (In, I4, scaleY))                                                                                                 \
  X(Method, SetNoFill, 16, "Leaves the shape unfilled.", VANTOR_NO_PARAMETERS)                                        \
  X(Method, AddCurvedLine, 17,                                                                                        \
    "Adds a curve to the path, through the control point to the anchor point, both relative.", (In, I4, controlDX),   \
    (In, I4, controlDY), (In, I4, anchorDX), (In, I4, anchorDY))                                                      \
  X(Method, AddStraightLine, 18, "Adds a straight line to the path, by (dx, dy) from the pen.", (In, I4, dx),         \
    (In, I4, dy))                                                                                                     \
  X(Method, Delete, 20, "Empties the object.", VANTOR_NO_PARAMETERS)                                                  \
  X(Method, MakeEditText, 21, "Makes the object an edit field with the given bounds and text.", (In, I4, xmin),       \
    (In, I4, ymin), (In, I4, xmax), (In, I4, ymax), (In, BSTR, Text))                                                 \
  X(Method, SetEditTextHeight, 22, "Sets the edit field's font height.", (In, I4, height))                            \
  X(Method, SetEditTextEditable, 23, "Sets whether the viewer may edit the field's text (non-zero: editable).",       \
    (In, I4, editable))                                                                                               \
  X(Method, SetEditTextColor, 24, "Sets the colour of the edit field's text.", (In, UI1, red), (In, UI1, green),      \
    (In, UI1, blue))                                                                                                  \
  X(Method, MakePicture, 25,                                                                                          \
    "Makes the object the JPEG picture filename, of bitmap_x by bitmap_y pixels, stretched over the bounds.",         \
    (In, I4, xmin), (In, I4, ymin), (In, I4, xmax), (In, I4, ymax), (In, I4, bitmap_x), (In, I4, bitmap_y),           \
    (In, BSTR, filename))                                                                                             \
  X(Method, SetDepth, 26, "Sets the depth the object is placed at; greater depths lie in front.", (In, I4, depth))    \
  X(Method, MakeSound, 27, "Makes the object a sound from the WAV file filename, started when it is added.",          \
    (In, BSTR, filename))                                                                                             \
  X(Method, MakeButton, 28, "Makes the object a button of four shapes: up, over, down and hit test.",                 \
    (In, UNKNOWN, p1), (In, UNKNOWN, p2), (In, UNKNOWN, p3), (In, UNKNOWN, p4))                                       \
  X(Method, QueueEvent, 29, "Runs the action on the button's event iEvent (1 to 9).", (In, UNKNOWN, Action),          \
    (In, I4, iEvent))                                                                                                 \
  X(Method, SetBitmapFillJpeg, 30,                                                                                    \
    "Fills the shape with the JPEG picture from filename, of bitmap_x by bitmap_y pixels.", (In, I4, bitmap_x),       \
    (In, I4, bitmap_y), (In, BSTR, filename))                                                                         \
  X(Method, MakeFont, 31, "Makes the object the installed font name, for texts and glyphs.", (In, BSTR, name))        \
  X(Method, MakeText, 32, "Makes the object a static text of Text in the font object pUnk.", (In, BSTR, Text),        \
    (In, UNKNOWN, pUnk))                                                                                              \
  X(Method, AddGlyph, 33, "Adds to the font the glyph of the character unicode from the installed font.",             \
    (In, BSTR, font), (In, BSTR, Text), (In, I4, unicode))                                                            \
  X(Method, MakeButtonSimple, 34,                                                                                     \
    "Makes the object a button of the one shape p1, tinted by the first colour offset under the pointer "             \
    "and by the second when pressed.",                                                                                \
    (In, UNKNOWN, p1), (In, I2, r1), (In, I2, g1), (In, I2, b1), (In, I2, a1), (In, I2, r2), (In, I2, g2),            \
    (In, I2, b2), (In, I2, a2))                                                                                       \
  X(Method, SetLineColor, 35, "Sets the colour of the shape's outline.", (In, UI1, red), (In, UI1, green),            \
    (In, UI1, blue), (In, UI1, alpha))                                                                                \
  X(Method, AddGlyphEx, 36, "Adds to the font the glyph of the character unicode with the given advance.",            \
    (In, BSTR, font), (In, BSTR, Text), (In, I4, unicode), (In, I4, advance))                                         \
  X(Method, MakeTextEx, 37,                                                                                           \
    "Makes the object a static text of Text in the font object pUnk at (x, y), of the given size.", (In, BSTR, Text), \
    (In, UNKNOWN, pUnk), (In, I4, x), (In, I4, y), (In, I4, size))                                                    \
  X(Method, ScaleEx, 38, "Scales the shape at its next placement, as Scale does.", (Bare, I4, scaleX),                \
    (Bare, I4, scaleY))                                                                                               \
  X(Method, MakeTextSimple, 39,                                                                                       \
    "Makes the object a static text of Text in the installed font fontname at (x, y), of the given size.",            \
    (In, BSTR, fontname), (In, BSTR, Text), (In, I4, x), (In, I4, y), (In, I4, size))                                 \
  X(Method, AddNewPath, 40, "Starts a new sub-path of the polygon at the point (dx, dy).", (In, I4, dx), (In, I4, dy))

// The action list has five rows with ids 1 to 5 in slots 7 to 11. The ids are also the kind
// numbers SwfAction stores for each action.
#define VANTOR_IswfAction_MEMBERS(X)                                                                              \
  X(Method, MakeActionStop, 1, "Makes the action stop the movie.", VANTOR_NO_PARAMETERS)                          \
  X(Method, MakeActionPlay, 2, "Makes the action play the movie.", VANTOR_NO_PARAMETERS)                          \
  X(Method, MakeActionGotoFrame, 3, "Makes the action go to the frame numbered frame (from 0).", (In, I4, frame)) \
  X(Method, MakeActionGotoURL, 4, "Makes the action open the address url.", (In, BSTR, url))                      \
  X(Method, MakeActionGotoURLTarget, 5, "Makes the action open the address url in the window or frame target.",   \
    (In, BSTR, url), (In, BSTR, target))

// What the rows expand to. VANTOR_EACH(F, parameters...) applies F to each parameter
// row's three parts, separated by commas; a row of None expands to nothing.
#define VANTOR_EACH(F, ...) VANTOR_CAT(VANTOR_EACH_, VANTOR_COUNT(__VA_ARGS__))(F, __VA_ARGS__)
// The count works by shifting a falling list of numbers. With three arguments, a1 to a3 take them
// and n lands on 3. VANTOR_NO_PARAMETERS is one tuple and counts 1.
#define VANTOR_COUNT(...) VANTOR_COUNT_(__VA_ARGS__, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0)
// Only the tenth slot is kept. Ten or more arguments would put an argument itself there instead of
// a count.
#define VANTOR_COUNT_(a1, a2, a3, a4, a5, a6, a7, a8, a9, n, ...) n
// Pasting through a second macro expands the count first, so the result is VANTOR_EACH_3 rather
// than a paste of the unexpanded VANTOR_COUNT call.
#define VANTOR_CAT(a, b) VANTOR_CAT_(a, b)
#define VANTOR_CAT_(a, b) a##b
// "F a" places F before a parenthesised tuple, so (In, I4, x) becomes F(In, I4, x).
#define VANTOR_EACH_1(F, a) F a
// Each level peels one tuple and adds a comma before the rest. Since the None tuple is always
// alone, VANTOR_NO_PARAMETERS expands to nothing and leaves no stray comma.
#define VANTOR_EACH_2(F, a, ...) F a, VANTOR_EACH_1(F, __VA_ARGS__)
#define VANTOR_EACH_3(F, a, ...) F a, VANTOR_EACH_2(F, __VA_ARGS__)
#define VANTOR_EACH_4(F, a, ...) F a, VANTOR_EACH_3(F, __VA_ARGS__)
#define VANTOR_EACH_5(F, a, ...) F a, VANTOR_EACH_4(F, __VA_ARGS__)
#define VANTOR_EACH_6(F, a, ...) F a, VANTOR_EACH_5(F, __VA_ARGS__)
#define VANTOR_EACH_7(F, a, ...) F a, VANTOR_EACH_6(F, __VA_ARGS__)
#define VANTOR_EACH_8(F, a, ...) F a, VANTOR_EACH_7(F, __VA_ARGS__)
// Nine is the deepest level; a tenth tuple would need a VANTOR_EACH_10 that does not exist here.
#define VANTOR_EACH_9(F, a, ...) F a, VANTOR_EACH_8(F, __VA_ARGS__)

// A member's function: Name, get_Name or put_Name.
#define VANTOR_FUNCTION(Kind, Name) VANTOR_FUNCTION_##Kind(Name)
// A method's function keeps the row's name as it is.
#define VANTOR_FUNCTION_Method(Name) Name
// The get and put rows of a property share a Name, and these prefixes keep their functions apart,
// e.g. get_filename and put_filename.
#define VANTOR_FUNCTION_PropertyGet(Name) get_##Name
#define VANTOR_FUNCTION_PropertyPut(Name) put_##Name

// A parameter's C++ type; an Out parameter is a pointer to its type.
#define VANTOR_TYPE_I2 int16_t
// I4 is a fixed 32-bit integer, while INT (used only by WriteMovie's fuse) is the platform's int.
#define VANTOR_TYPE_I4 int32_t
#define VANTOR_TYPE_INT int
// UI1 colour channels arrive as uint8_t, so each channel is limited to 0 to 255. The I2 offsets of
// MakeButtonSimple can be negative.
#define VANTOR_TYPE_UI1 uint8_t
#define VANTOR_TYPE_BSTR BSTR
// UNKNOWN parameters are plain interface pointers, which the classes check against their own class
// ids.
#define VANTOR_TYPE_UNKNOWN IUnknown*
// VARIANT appears only as an Out parameter (Content and ReadFileContent), so it is always declared
// as VARIANT*.
#define VANTOR_TYPE_VARIANT VARIANT

// The function's parameter list, as declared.
#define VANTOR_PARAMETERS(...) VANTOR_EACH(VANTOR_PARAMETER, __VA_ARGS__)
// The direction picks how the parameter is declared; the type and name are passed through
// unchanged.
#define VANTOR_PARAMETER(Direction, Type, name) VANTOR_PARAMETER_##Direction(Type, name)
// An In parameter is declared by value with its C++ type, e.g. (In, BSTR, fname) gives BSTR fname.
#define VANTOR_PARAMETER_In(Type, name) VANTOR_TYPE_##Type name
// Bare is declared exactly like In. It differs only in the type library, where its flags are 0
// instead of in.
#define VANTOR_PARAMETER_Bare(Type, name) VANTOR_TYPE_##Type name
// An Out parameter becomes a pointer the callee writes through, e.g. (Out, BSTR, pVal) gives BSTR*
// pVal and (Out, I2, pVal) gives int16_t* pVal.
#define VANTOR_PARAMETER_Out(Type, name) VANTOR_TYPE_##Type* name
// None produces no declaration, which is what lets VANTOR_NO_PARAMETERS give an empty parameter
// list.
#define VANTOR_PARAMETER_None(Type, name)

// The function's arguments, passed on by name.
#define VANTOR_ARGUMENTS(...) VANTOR_EACH(VANTOR_ARGUMENT, __VA_ARGS__)
// The argument list mirrors the parameter list, giving just the names, comma-separated, in row
// order.
#define VANTOR_ARGUMENT(Direction, Type, name) VANTOR_ARGUMENT_##Direction(name)
// Each direction passes the name as it is, so an Out parameter is forwarded as the pointer itself,
// not dereferenced.
#define VANTOR_ARGUMENT_In(name) name
#define VANTOR_ARGUMENT_Bare(name) name
#define VANTOR_ARGUMENT_Out(name) name
// None again yields nothing, so a member without parameters is called with an empty argument list.
#define VANTOR_ARGUMENT_None(name)

// A declaration of the member's function: abstract in an interface, overriding in a class.
#define VANTOR_ABSTRACT_MEMBER(Kind, Name, Id, Help, ...) \
  virtual HRESULT VANTOR_FUNCTION(Kind, Name)(VANTOR_PARAMETERS(__VA_ARGS__)) = 0;
// VANTOR_ABSTRACT_MEMBER makes each row a pure virtual HRESULT function in the interface, in row
// order, which is what fixes the slots. This one redeclares the same signature with override in a
// class body. The definitions in the .cpp files must match it exactly, e.g. HRESULT
// SwfMovie::SetSize(int32_t cx, int32_t cy).
#define VANTOR_OVERRIDING_MEMBER(Kind, Name, Id, Help, ...) \
  HRESULT VANTOR_FUNCTION(Kind, Name)(VANTOR_PARAMETERS(__VA_ARGS__)) override;
