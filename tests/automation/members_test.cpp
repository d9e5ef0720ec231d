#include <gtest/gtest.h>

#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "automation/VantorInterfaces.h"
#include "automation/VantorMembers.h"
#include "platform/runtime/Bstr.h"
#include "tests/support/Creation.h"
#include "tests/support/ErrorText.h"
#include "tests/support/FileContents.h"
#include "tests/support/FolderEntries.h"
#include "tests/support/LateBinding.h"
#include "tests/support/TempDir.h"
#include "tests/support/VantorRegistration.h"

// Every member of the three interfaces, called by name as a script calls it on one
// object and through the function table on another, with the same arguments: both
// must answer alike and leave the same object (or write the same movie) behind. The
// members are those the lists of VantorMembers.h hold, so a member added there is
// called here too.

using namespace swftest;
using platform::Bstr;

namespace {

const std::string kPicture = std::string(FIXTURES_DIR) + "/quadrants.jpg";
const std::string kSound = std::string(FIXTURES_DIR) + "/wav/mono16.wav";
constexpr char kFont[] = "Arial";

struct Parameter {
  std::string name;
  VARTYPE type;
  bool out;
};

// A member's arguments by parameter name, and the place of its result.
class Arguments {
 public:
  Arguments() { VariantInit(&result_); }
  ~Arguments() {
    for (auto& [name, value] : values_) VariantClear(&value);
    VariantClear(&result_);
  }
  Arguments(const Arguments&) = delete;
  Arguments& operator=(const Arguments&) = delete;

  void Set(const std::string& name, VARIANT value) { values_[name] = value; }
  const VARIANT& Get(const std::string& name) const { return values_.at(name); }
  VARIANT& Result() { return result_; }

  template <class T>
  T In(const std::string& name) const {
    const VARIANT& v = Get(name);
    if constexpr (std::is_same_v<T, int32_t>) {
      return v.vt == VT_INT ? v.intVal : v.lVal;
    } else if constexpr (std::is_same_v<T, int16_t>) {
      return v.iVal;
    } else if constexpr (std::is_same_v<T, uint8_t>) {
      return v.bVal;
    } else if constexpr (std::is_same_v<T, BSTR>) {
      return v.bstrVal;
    } else {
      static_assert(std::is_same_v<T, IUnknown*>);
      return v.punkVal;
    }
  }

  // Where the function puts its result, typed as the late-bound call would type it.
  template <class T>
  T* Out() {
    if constexpr (std::is_same_v<T, VARIANT>) {
      return &result_;
    } else if constexpr (std::is_same_v<T, BSTR>) {
      result_.vt = VT_BSTR;
      return &result_.bstrVal;
    } else {
      static_assert(std::is_same_v<T, int16_t>);
      result_.vt = VT_I2;
      return &result_.iVal;
    }
  }

 private:
  std::map<std::string, VARIANT> values_;
  VARIANT result_;
};

template <class Interface>
struct Member {
  std::string name;
  uint16_t flags;
  std::vector<Parameter> parameters;
  HRESULT (*early)(Interface& object, Arguments& arguments);
};

#define FLAGS_Method DISPATCH_METHOD
#define FLAGS_PropertyGet DISPATCH_PROPERTYGET
#define FLAGS_PropertyPut DISPATCH_PROPERTYPUT

#define TEST_PARAMETER(Direction, Type, name) TEST_PARAMETER_##Direction(Type, name)
#define TEST_PARAMETER_In(Type, name) \
  Parameter { #name, VT_##Type, false }
#define TEST_PARAMETER_Bare(Type, name) \
  Parameter { #name, VT_##Type, false }
#define TEST_PARAMETER_Out(Type, name) \
  Parameter { #name, VT_##Type, true }
#define TEST_PARAMETER_None(Type, name)

#define EARLY_ARGUMENT(Direction, Type, name) EARLY_ARGUMENT_##Direction(Type, name)
#define EARLY_ARGUMENT_In(Type, name) arguments.In<VANTOR_TYPE_##Type>(#name)
#define EARLY_ARGUMENT_Bare(Type, name) arguments.In<VANTOR_TYPE_##Type>(#name)
#define EARLY_ARGUMENT_Out(Type, name) arguments.Out<VANTOR_TYPE_##Type>()
#define EARLY_ARGUMENT_None(Type, name)

#define TEST_MEMBER(Kind, Name, Id, Help, ...)                                                             \
  Member<Interface>{#Name,                                                                                 \
                    FLAGS_##Kind,                                                                          \
                    {VANTOR_EACH(TEST_PARAMETER, __VA_ARGS__)},                                            \
                    [](Interface& object, [[maybe_unused]] Arguments& arguments) {                         \
                      return object.VANTOR_FUNCTION(Kind, Name)(VANTOR_EACH(EARLY_ARGUMENT, __VA_ARGS__)); \
                    }},

#define TEST_MEMBERS(Name)                                                       \
  [] {                                                                           \
    using Interface = Name;                                                      \
    return std::vector<Member<Interface>>{VANTOR_##Name##_MEMBERS(TEST_MEMBER)}; \
  }()

std::u16string Wide(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// A result as text: its type and its value, a byte array byte by byte.
std::string Describe(const VARIANT& v) {
  std::string text = std::to_string(v.vt) + ":";
  switch (v.vt) {
    case VT_EMPTY: break;
    case VT_I2: text += std::to_string(v.iVal); break;
    case VT_BSTR:
      for (char16_t c : std::u16string_view(v.bstrVal ? v.bstrVal : u"", SysStringLen(v.bstrVal)))
        text += static_cast<char>(c);
      break;
    case VT_ARRAY | VT_UI1:
      if (!v.parray) break;
      text += std::string(static_cast<const char*>(v.parray->pvData), v.parray->rgsabound[0].cElements);
      break;
    default: text += "?"; break;
  }
  return text;
}

// What one of the two calls works on: its folder and the objects its arguments name,
// made alike on both sides.
class Side {
 public:
  const TempDir& Dir() const { return dir_; }

  // Four shapes told apart by their fill, for the states of a button.
  IswfObject* Shape(size_t i) {
    if (!shapes_[i]) {
      shapes_[i] = Create<IswfObject>(u"Vantor.swfObject", IID_IswfObject);
      shapes_[i]->MakeRectangle(0, 0, 1000 + 100 * static_cast<int32_t>(i), 800);
      shapes_[i]->SetSolidFill(static_cast<uint8_t>(60 * i), 100, 200, 255);
    }
    return shapes_[i].get();
  }
  IswfObject* Font() {
    if (!font_) {
      font_ = Create<IswfObject>(u"Vantor.swfObject", IID_IswfObject);
      font_->MakeFont(Bstr::FromUtf8(kFont));
      font_->AddGlyph(Bstr::FromUtf8(kFont), Bstr::FromUtf8("A"), 'A');
    }
    return font_.get();
  }
  IswfAction* Action() {
    if (!action_) {
      action_ = Create<IswfAction>(u"Vantor.swfAction", IID_IswfAction);
      action_->MakeActionStop();
    }
    return action_.get();
  }
  // The movie the object under test is put into, to be written and compared.
  IswfMovie* Movie() {
    if (!movie_) movie_ = Create<IswfMovie>(u"Vantor.swfMovie", IID_IswfMovie);
    return movie_.get();
  }

  // Every file of the folder, by name.
  std::string Files() const {
    std::string all;
    for (const std::string& name : FolderEntries(dir_.Path())) {
      const std::string bytes = FileContents(dir_.File(name));
      all += name + "=" + std::to_string(bytes.size()) + ":" + bytes + "\n";
    }
    return all;
  }

 private:
  TempDir dir_;
  ComPtr<IswfObject> shapes_[4];
  ComPtr<IswfObject> font_;
  ComPtr<IswfAction> action_;
  ComPtr<IswfMovie> movie_;
};

VARIANT Unknown(IUnknown* object) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_UNKNOWN;
  v.punkVal = object;
  object->AddRef();
  return v;
}

VARIANT Small(VARTYPE type, int32_t value) {
  VARIANT v;
  VariantInit(&v);
  v.vt = type;
  if (type == VT_UI1) v.bVal = static_cast<uint8_t>(value);
  if (type == VT_I2) v.iVal = static_cast<int16_t>(value);
  if (type == VT_INT) v.intVal = value;
  return v;
}

// An argument that the member accepts, told apart from its neighbours so that a
// swap of two shows: numbers grow with the parameter's position.
VARIANT Sample(const std::string& member, const Parameter& p, int32_t position, Side& side) {
  const std::string& name = p.name;
  switch (p.type) {
    case VT_INT: return Small(VT_INT, name == "fuse" ? kWriteMovieGuard : 300 + 170 * position);
    case VT_UI1: return Small(VT_UI1, 10 + 30 * position);
    case VT_I2: return Small(VT_I2, -100 + 25 * position);
    case VT_I4: {
      const std::map<std::string, int32_t> chosen = {{"framerate", 12}, {"index", 1}, {"frame", 2},    {"iEvent", 3},
                                                     {"unicode", 'A'},  {"depth", 7}, {"editable", 1}, {"size", 400}};
      const auto found = chosen.find(name);
      return Int(found != chosen.end() ? found->second : 300 + 170 * position);
    }
    case VT_BSTR: {
      if (name == "fname") return Text(member == "WriteMovie" ? side.Dir().File("written.swf") : kPicture);
      if (name == "filename") return Text(member == "MakeSound" ? kSound : kPicture);
      if (name == "tempDir") return Text(side.Dir().Path() + "/");
      if (name == "font" || name == "fontname" || name == "name") return Text(kFont);
      if (name == "url") return Text("https://example.org/page");
      if (name == "target") return Text("_blank");
      if (name == "newVal") return Text("other.swf");
      return Text("A");
    }
    case VT_UNKNOWN: {
      if (name == "Action" || member == "AddAction") return Unknown(side.Action());
      if (name == "pUnk" && member.find("Text") != std::string::npos) return Unknown(side.Font());
      const size_t state = name.size() == 2 && name[0] == 'p' ? static_cast<size_t>(name[1] - '1') : 0;
      return Unknown(side.Shape(state));
    }
    default: ADD_FAILURE() << member << "." << name << " has a type without a sample"; return VARIANT{};
  }
}

// Calls every member early bound on one object and by name on another, each made
// ready by `prepare`, and compares their answers and what `observe` reads of each.
// Each side runs whole before the other, from a fresh sequence of character ids,
// so that the two movies number their definitions alike.
template <class Interface>
void CompareEveryMember(const std::vector<Member<Interface>>& members, const char16_t* progId, REFIID iid,
                        void (*prepare)(Interface&, const std::string& member, Side&),
                        std::string (*observe)(Interface&, Side&)) {
  for (const auto& member : members) {
    SCOPED_TRACE(member.name);
    std::string seen[2];
    for (const bool late : {false, true}) {
      Side side;
      // Writing a movie starts the thread's character ids again.
      side.Movie()->WriteMovie(kWriteMovieGuard, Bstr::FromUtf8(side.Dir().File("fresh.swf")));
      auto object = Create<Interface>(progId, iid);
      ASSERT_TRUE(object);
      prepare(*object.get(), member.name, side);

      Arguments arguments;
      std::vector<VARIANT> samples;
      int32_t position = 0;
      for (const auto& p : member.parameters) {
        if (p.out) continue;
        VARIANT sample = Sample(member.name, p, position++, side);
        if (late) {
          samples.push_back(sample);
        } else {
          arguments.Set(p.name, sample);
        }
      }
      HRESULT hr;
      if (late) {
        hr = InvokeByName(object.get(), Wide(member.name).c_str(), member.flags, samples, &arguments.Result());
        for (VARIANT& v : samples) VariantClear(&v);
      } else {
        hr = member.early(*object.get(), arguments);
        EXPECT_EQ(hr, S_OK) << "the sample arguments should be accepted: " << LastErrorText();
      }
      seen[late] =
          "answer " + std::to_string(hr) + " " + Describe(arguments.Result()) + "\n" + observe(*object.get(), side);
    }
    EXPECT_EQ(seen[true], seen[false]);
  }
}

// The movie with the object in it, and the object's kind.
std::string ObserveObject(IswfObject& object, Side& side) {
  int16_t kind = -1;
  object.get_ObjectType(&kind);
  side.Movie()->AddObject(&object);
  side.Movie()->WriteMovie(kWriteMovieGuard, Bstr::FromUtf8(side.Dir().File("observed.swf")));
  return "kind " + std::to_string(kind) + "\n" + side.Files();
}

// The object is made the kind of thing the member works on.
void PrepareObject(IswfObject& object, const std::string& member, Side& side) {
  if (member == "AddStraightLine" || member == "AddCurvedLine" || member == "AddNewPath") {
    object.MakePolygon(100, 200);
  } else if (member.rfind("SetEditText", 0) == 0) {
    object.MakeEditText(0, 0, 3000, 600, Bstr::FromUtf8("text"));
  } else if (member.rfind("AddGlyph", 0) == 0) {
    object.MakeFont(Bstr::FromUtf8(kFont));
  } else if (member == "QueueEvent") {
    object.MakeButtonSimple(side.Shape(0), 0, 100, 0, 0, -128, 0, 0, 0);
  } else {
    object.MakeRectangle(0, 0, 2000, 1000);
  }
}

TEST(EveryMember, OfSwfObjectCalledByNameDoesWhatItsFunctionDoes) {
  CompareEveryMember(TEST_MEMBERS(IswfObject), u"Vantor.swfObject", IID_IswfObject, &PrepareObject, &ObserveObject);
}

// The movie holds a shape to remove, and its temporary file is there to be read back.
void PrepareMovie(IswfMovie& movie, const std::string&, Side& side) {
  movie.SetTempDir(Bstr::FromUtf8(side.Dir().Path() + "/"));
  movie.AddObject(side.Shape(0));
  movie.WriteMovie(kWriteMovieGuard, Bstr::FromUtf8(side.Dir().File("test.swf")));
}

std::string ObserveMovie(IswfMovie& movie, Side& side) {
  movie.WriteMovie(kWriteMovieGuard, Bstr::FromUtf8(side.Dir().File("observed.swf")));
  return side.Files();
}

TEST(EveryMember, OfSwfMovieCalledByNameDoesWhatItsFunctionDoes) {
  CompareEveryMember(TEST_MEMBERS(IswfMovie), u"Vantor.swfMovie", IID_IswfMovie, &PrepareMovie, &ObserveMovie);
}

void PrepareAction(IswfAction&, const std::string&, Side&) {}

std::string ObserveAction(IswfAction& action, Side& side) {
  side.Movie()->AddAction(&action);
  side.Movie()->WriteMovie(kWriteMovieGuard, Bstr::FromUtf8(side.Dir().File("observed.swf")));
  return side.Files();
}

TEST(EveryMember, OfSwfActionCalledByNameDoesWhatItsFunctionDoes) {
  CompareEveryMember(TEST_MEMBERS(IswfAction), u"Vantor.swfAction", IID_IswfAction, &PrepareAction, &ObserveAction);
}

}  // namespace
