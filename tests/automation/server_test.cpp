/*
 * Tests the in-process server: prog ID and registry lookups, creation and the interfaces each
 * class answers, and when the library says it may unload. CanUnloadNow calls the library's own
 * DllCanUnloadNow without loading it. Further tests cover leases on pictures after
 * CoFreeUnusedLibraries, aggregation through two hand-made outer objects, the late-bound path
 * through IDispatch and the VariantChangeType rules it depends on. The last group covers URL
 * limits and registration. The global VantorRegistration environment registers the classes before
 * the tests. UnregistrationRemovesTheKeys must stay last because it unregisters; it registers
 * again before it ends.
 */
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "automation/VantorInterfaces.h"
#include "platform/runtime/Bstr.h"
#include "platform/runtime/Registry.h"
#include "platform/runtime/TypeLibrary.h"
#include "tests/support/Creation.h"
#include "tests/support/ErrorText.h"
#include "tests/support/FileContents.h"
#include "tests/support/LateBinding.h"
#include "tests/support/TempDir.h"
#include "tests/support/VantorRegistration.h"

using namespace swftest;
using platform::Bstr;

namespace {

// RTLD_NOLOAD returns a handle only if the library is already mapped, so the check never loads it.
// The dlclose drops only the reference this dlopen added.
HRESULT CanUnloadNow() {
  void* handle = dlopen(VANTOR_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
  // A library that is not loaded holds no live objects, so it counts as free to unload.
  if (!handle) return S_OK;  // not loaded at all
  auto canUnload = reinterpret_cast<HRESULT (*)()>(dlsym(handle, "DllCanUnloadNow"));
  const HRESULT hr = canUnload();
  dlclose(handle);
  return hr;
}

TEST(Server, ProgrammaticIdentifiersFindTheClassWhateverTheirCase) {
  CLSID versioned{}, independent{}, lower{};
  ASSERT_EQ(CLSIDFromProgID(u"Vantor.swfAction.1", &versioned), S_OK);
  ASSERT_EQ(CLSIDFromProgID(u"Vantor.swfAction", &independent), S_OK);
  ASSERT_EQ(CLSIDFromProgID(u"vantor.swfaction", &lower), S_OK);
  EXPECT_EQ(versioned, CLSID_swfAction);
  EXPECT_EQ(independent, CLSID_swfAction);
  EXPECT_EQ(lower, CLSID_swfAction);
  std::string current;
  // CurVer points the version-independent prog ID at the versioned one.
  ASSERT_EQ(platform::RegQueryValue("Vantor.swfMovie\\CurVer", "", current), S_OK);
  EXPECT_EQ(current, "Vantor.swfMovie.1");
  std::string model;
  ASSERT_EQ(platform::RegQueryValue("CLSID\\" + platform::GuidToString(CLSID_swfObject) + "\\InprocServer32",
                                    "ThreadingModel", model),
            S_OK);
  EXPECT_EQ(model, "Apartment");
  CLSID none{};
  // An unregistered prog ID gives CO_E_CLASSSTRING rather than a class ID.
  EXPECT_EQ(CLSIDFromProgID(u"Vantor.swfNothing", &none), CO_E_CLASSSTRING);
}

TEST(Server, EveryClassIsCreatedAndAnswersItsInterfaces) {
  const struct {
    const char16_t* progId;
    const IID& iid;
    const CLSID& clsid;
    // Whether a query for the object's own class ID succeeds; only swfMovie refuses it.
    bool answersClassQuery;
  } classes[] = {
      {u"Vantor.swfMovie", IID_IswfMovie, CLSID_swfMovie, false},
      {u"Vantor.swfObject.1", IID_IswfObject, CLSID_swfObject, true},
      {u"vantor.swfaction", IID_IswfAction, CLSID_swfAction, true},
  };
  for (const auto& c : classes) {
    HRESULT hr = E_FAIL;
    auto object = Create<IUnknown>(c.progId, IID_IUnknown, &hr);
    ASSERT_EQ(hr, S_OK);
    EXPECT_TRUE(object.As<IDispatch>(IID_IDispatch));
    EXPECT_TRUE(object.As<IUnknown>(c.iid));
    // Only the own class identifier is answered, and only by swfObject and swfAction.
    void* record = nullptr;
    EXPECT_EQ(object->QueryInterface(c.clsid, &record), c.answersClassQuery ? S_OK : E_NOINTERFACE);
    // Releases the reference if the query handed one out.
    if (record) static_cast<IUnknown*>(record)->Release();
    // A class ID the object does not have. The address comparison works because each table entry
    // refers to the global CLSID itself.
    const CLSID& other = &c.clsid == &CLSID_swfObject ? CLSID_swfAction : CLSID_swfObject;
    EXPECT_EQ(object->QueryInterface(other, &record), E_NOINTERFACE);
    // An object must never pass itself off as its class factory.
    EXPECT_EQ(object->QueryInterface(IID_IClassFactory, &record), E_NOINTERFACE);
  }
}

TEST(Server, TheLibraryMayUnloadOnlyWhenNothingIsAliveOrHeld) {
  {
    auto action = Create<IswfAction>(u"Vantor.swfAction", IID_IswfAction);
    ASSERT_TRUE(action);
    // A live object keeps the library loaded; leaving the scope releases it.
    EXPECT_EQ(CanUnloadNow(), S_FALSE);
  }
  EXPECT_EQ(CanUnloadNow(), S_OK);

  ComPtr<IClassFactory> factory;
  ASSERT_EQ(CoGetClassObject(CLSID_swfMovie, CLSCTX_INPROC_SERVER, IID_IClassFactory, factory.Out()), S_OK);
  // A held factory alone is enough to make the library refuse to unload.
  EXPECT_EQ(CanUnloadNow(), S_FALSE);
  // A held factory keeps the library loaded, so it can still make objects.
  CoFreeUnusedLibraries();
  ComPtr<IswfMovie> movie;
  ASSERT_EQ(factory->CreateInstance(nullptr, IID_IswfMovie, movie.Out()), S_OK);

  factory->LockServer(1);
  factory->LockServer(0);
  factory->LockServer(0);  // an unlock without a lock: the live movie still counts
  // A null out pointer fails with E_POINTER and leaves a reason for the caller.
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IswfMovie, nullptr), E_POINTER);
  EXPECT_EQ(LastErrorText(), "no place for the result was given");
  ComPtr<IUnknown> none;
  // On a refused interface the out pointer is left null.
  EXPECT_EQ(factory->CreateInstance(nullptr, IID_IClassFactory, none.Out()), E_NOINTERFACE);
  EXPECT_FALSE(none);
  factory = ComPtr<IClassFactory>();
  EXPECT_EQ(CanUnloadNow(), S_FALSE);
  movie = ComPtr<IswfMovie>();
  EXPECT_EQ(CanUnloadNow(), S_OK);  // the failed instance was destroyed again

  // A lock taken through one factory is still counted after that factory is released, and an
  // unlock through a second factory for the same class undoes it.
  ASSERT_EQ(CoGetClassObject(CLSID_swfMovie, CLSCTX_INPROC_SERVER, IID_IClassFactory, factory.Out()), S_OK);
  factory->LockServer(1);
  factory = ComPtr<IClassFactory>();
  EXPECT_EQ(CanUnloadNow(), S_FALSE);  // the server lock
  ASSERT_EQ(CoGetClassObject(CLSID_swfMovie, CLSCTX_INPROC_SERVER, IID_IClassFactory, factory.Out()), S_OK);
  factory->LockServer(0);
  factory = ComPtr<IClassFactory>();
  EXPECT_EQ(CanUnloadNow(), S_OK);

  // With nothing held the run time lets the library go, yet it stays in the process,
  // where it may have left process-wide state, and makes objects again.
  CoFreeUnusedLibraries();
  // The library is still mapped after CoFreeUnusedLibraries, and later creations reuse it.
  void* handle = dlopen(VANTOR_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(handle, nullptr);
  if (handle) dlclose(handle);
  EXPECT_TRUE(Create<IswfAction>(u"Vantor.swfAction", IID_IswfAction));
}

// Whether a lease is held on the file: an opener for writing that may not wait is
// then refused, and the holder is told to give the lease up.
bool Leased(const std::string& path) {
  // On Linux, opening a leased file for writing with O_NONBLOCK fails with EWOULDBLOCK, and the
  // kernel signals the lease holder. A successful open is closed at once.
  const int fd = open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0) close(fd);
  return fd < 0 && errno == EWOULDBLOCK;
}

// The lease signal's handler and the thread it wakes are the process's: freeing the
// library must neither leave them in unmapped code nor keep the next creation from
// taking leases.
TEST(Server, PicturesAreLeasedAgainAfterUnusedLibrariesAreFreed) {
  TempDir dir;
  const std::string picture = dir.File("picture.jpg");
  const std::string fixture = std::string(FIXTURES_DIR) + "/quadrants.jpg";
  std::filesystem::copy_file(fixture, picture);
  const auto makePicture = [&] {
    auto object = Create<IswfObject>(u"Vantor.swfObject", IID_IswfObject);
    EXPECT_EQ(object->MakePicture(0, 0, 100, 100, 32, 24, Bstr::FromUtf8(picture)), S_OK) << LastErrorText();
    return object;
  };
  // The returned object is dropped at once, leaving only the handler and the watcher thread
  // behind.
  makePicture();  // sets the handler and the watcher up, and lets the picture go
  CoFreeUnusedLibraries();
  struct sigaction lease {};
  // A null new action reads the installed handler for SIGRTMAX - 1 without changing it.
  ASSERT_EQ(sigaction(SIGRTMAX - 1, nullptr, &lease), 0);
  ASSERT_TRUE(lease.sa_flags & SA_SIGINFO);
  Dl_info handler{};
  // dladdr returns nonzero only if the handler's address lies inside a mapped object.
  EXPECT_NE(dladdr(reinterpret_cast<void*>(lease.sa_sigaction), &handler), 0) << "the handler's code is gone";

  auto object = makePicture();
  // The second creation must take a lease again after the library was freed.
  ASSERT_TRUE(Leased(picture));
  // Waits until the watcher has copied the picture away and given the lease up.
  std::ofstream(picture, std::ios::binary | std::ios::trunc) << "changed";
  auto movie = Create<IswfMovie>(u"Vantor.swfMovie", IID_IswfMovie);
  ASSERT_EQ(movie->AddObject(object.get()), S_OK);
  ASSERT_EQ(movie->WriteMovie(kWriteMovieGuard, Bstr::FromUtf8(dir.File("movie.swf"))), S_OK) << LastErrorText();
  // The movie must hold the fixture's original bytes, not the "changed" text written over the
  // picture.
  EXPECT_NE(swftest::FileContents(dir.File("movie.swf")).find(swftest::FileContents(fixture)), std::string::npos)
      << "the movie lacks the picture as it was made";
}

TEST(Server, UnknownClassesAreNotAvailable) {
  void* handle = dlopen(VANTOR_LIBRARY, RTLD_NOW);
  // An interface ID is passed where a class ID belongs, so no factory exists for it.
  auto get = reinterpret_cast<HRESULT (*)(REFCLSID, REFIID, void**)>(dlsym(handle, "DllGetClassObject"));
  void* object = nullptr;
  EXPECT_EQ(get(IID_IswfMovie, IID_IClassFactory, &object), CLASS_E_CLASSNOTAVAILABLE);
  // Balances the dlopen above, which loaded the library if it was not mapped already.
  dlclose(handle);
}

// An outer object that counts the references the inner one forwards to it.
class Outer final : public IUnknown {
 public:
  // Only IUnknown is answered by the outer object itself; every other query goes to the inner
  // object, or fails while none is set.
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown) {
      *object = this;
      AddRef();
      return S_OK;
    }
    return inner ? inner->QueryInterface(iid, object) : E_NOINTERFACE;
  }
  ULONG AddRef() override { return ++references; }
  // Release never deletes, since the test keeps the object on the stack; the count is only read.
  ULONG Release() override { return --references; }

  IUnknown* inner = nullptr;
  // Starts at 1 for the test's own hold.
  ULONG references = 1;
};

TEST(Server, ObjectsCanBeAggregated) {
  Outer outer;
  void* object = nullptr;
  // An aggregated object may only be asked for IUnknown at creation, so asking for IswfMovie with
  // an outer object is refused.
  EXPECT_EQ(CoCreateInstance(CLSID_swfMovie, &outer, CLSCTX_INPROC_SERVER, IID_IswfMovie, &object),
            CLASS_E_NOAGGREGATION);
  ASSERT_EQ(CoCreateInstance(CLSID_swfMovie, &outer, CLSCTX_INPROC_SERVER, IID_IUnknown, &object), S_OK);
  outer.inner = static_cast<IUnknown*>(object);

  void* movie = nullptr;
  ASSERT_EQ(outer.inner->QueryInterface(IID_IswfMovie, &movie), S_OK);
  // A query through the inner object adds its reference to the outer object, raising the count
  // from 1 to 2.
  EXPECT_EQ(outer.references, 2u);  // the interface's reference went to the outer object
  void* unknown = nullptr;
  ASSERT_EQ(static_cast<IswfMovie*>(movie)->QueryInterface(IID_IUnknown, &unknown), S_OK);
  EXPECT_EQ(unknown, &outer);  // identity is the outer object's
  static_cast<IUnknown*>(unknown)->Release();
  EXPECT_EQ(static_cast<IswfMovie*>(movie)->SetSize(100, 100), S_OK);
  static_cast<IswfMovie*>(movie)->Release();
  // Releasing the interface goes to the outer object as well, bringing the count back to 1.
  EXPECT_EQ(outer.references, 1u);
  // The inner object is still alive and still holds the library.
  EXPECT_EQ(CanUnloadNow(), S_FALSE);
  // Only this release of the inner object's own IUnknown destroys it.
  outer.inner->Release();
  EXPECT_EQ(CanUnloadNow(), S_OK);
}

// An outer object that owns its inner one, as real aggregates do: its last release
// releases the inner object and destroys itself.
class OwningOuter final : public IUnknown {
 public:
  HRESULT QueryInterface(REFIID iid, void** object) override {
    if (iid == IID_IUnknown) {
      *object = this;
      AddRef();
      return S_OK;
    }
    // inner is used without a check, so it must be set before anything other than IUnknown is
    // queried.
    return inner->QueryInterface(iid, object);
  }
  ULONG AddRef() override { return ++references; }
  // left is taken before delete this, since the members are gone afterwards.
  ULONG Release() override {
    const ULONG left = --references;
    if (left == 0) {
      inner->Release();
      delete this;
    }
    return left;
  }

  IUnknown* inner = nullptr;
  ULONG references = 1;
};

TEST(Server, AnAggregatedObjectMayGoBeforeTheMovieItWasAddedTo) {
  TempDir dir;
  auto movie = Create<IswfMovie>(u"Vantor.swfMovie", IID_IswfMovie);
  auto* outer = new OwningOuter;
  ASSERT_EQ(CoCreateInstance(CLSID_swfObject, outer, CLSCTX_INPROC_SERVER, IID_IUnknown,
                             reinterpret_cast<void**>(&outer->inner)),
            S_OK);
  {
    ComPtr<IswfObject> object;
    ASSERT_EQ(outer->QueryInterface(IID_IswfObject, object.Out()), S_OK);
    ASSERT_EQ(object->MakeRectangle(0, 0, 100, 100), S_OK);
    // The movie is given the aggregated object twice, once through its IswfObject and once through
    // the outer IUnknown.
    ASSERT_EQ(movie->AddObject(object.get()), S_OK);
    ASSERT_EQ(movie->AddObject(outer), S_OK);
  }
  outer->Release();  // the outer object and with it the inner one
  // The movie must still write after the object it was given is gone.
  EXPECT_EQ(movie->WriteMovie(kWriteMovieGuard, Bstr::FromUtf8(dir.File("movie.swf"))), S_OK);
  // The movie alone still keeps the library loaded.
  EXPECT_EQ(CanUnloadNow(), S_FALSE);  // the movie
}

// Late-bound calls.
class LateBound : public ::testing::Test {
 protected:
  // Stores the lookup's result in last_ so a test can check why a name failed; returns
  // DISPID_UNKNOWN when the lookup sets no ID.
  DISPID Id(IDispatch* object, const char16_t* name) {
    char16_t* names[] = {const_cast<char16_t*>(name)};
    DISPID id = DISPID_UNKNOWN;
    last_ = object->GetIDsOfNames(GUID_NULL, names, 1, 0, &id);
    return id;
  }

  // Takes the arguments by value, so the caller lists them in natural order while the reversed
  // copy is handed to Invoke.
  HRESULT Call(IDispatch* object, DISPID id, std::vector<VARIANT> args, VARIANT* result = nullptr,
               uint16_t flags = DISPATCH_METHOD) {
    std::reverse(args.begin(), args.end());  // the last argument first
    DISPPARAMS params{args.data(), nullptr, static_cast<uint32_t>(args.size()), 0};
    // argumentError_ receives the index of the rejected argument within the reversed array.
    return object->Invoke(id, GUID_NULL, 0, flags, &params, result, nullptr, &argumentError_);
  }

  HRESULT last_ = S_OK;
  uint32_t argumentError_ = 0;
};

TEST_F(LateBound, NamesResolveWhateverTheirCase) {
  auto movie = Create<IDispatch>(u"Vantor.swfMovie", IID_IDispatch);
  auto action = Create<IDispatch>(u"Vantor.swfAction", IID_IDispatch);
  EXPECT_EQ(Id(movie.get(), u"writemovie"), 1);
  EXPECT_EQ(Id(movie.get(), u"ReadFileContent"), 15);
  EXPECT_EQ(Id(action.get(), u"MAKEACTIONGOTOURLTARGET"), 5);
  EXPECT_EQ(Id(action.get(), u"MakeActionJump"), DISPID_UNKNOWN);
  EXPECT_EQ(last_, DISP_E_UNKNOWNNAME);
  uint32_t count = 0;
  EXPECT_EQ(movie->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  EXPECT_EQ(movie->GetTypeInfoCount(nullptr), E_POINTER);
  EXPECT_EQ(LastErrorText(), "no place for the result was given");
  // Clears the reason, so the next check cannot pass on the reason left by the earlier failure.
  SetErrorDescription(u"");
  EXPECT_EQ(movie->GetTypeInfo(0, 0, nullptr), E_POINTER);
  EXPECT_EQ(LastErrorText(), "no place for the result was given");
}

TEST_F(LateBound, UnusedDispatchIdsNameNothing) {
  auto movie = Create<IDispatch>(u"Vantor.swfMovie", IID_IDispatch);
  auto object = Create<IDispatch>(u"Vantor.swfObject", IID_IDispatch);
  // IDs 4 on the movie and 19 on the object name no member.
  EXPECT_EQ(Call(movie.get(), 4, {}), DISP_E_MEMBERNOTFOUND);
  EXPECT_EQ(Call(object.get(), 19, {}), DISP_E_MEMBERNOTFOUND);
}

TEST_F(LateBound, ArgumentsAreConvertedOrRefused) {
  auto action = Create<IDispatch>(u"Vantor.swfAction", IID_IDispatch);
  auto movie = Create<IDispatch>(u"Vantor.swfMovie", IID_IDispatch);
  EXPECT_EQ(Call(action.get(), 3, {Int(2)}), S_OK);

  VARIANT text;
  VariantInit(&text);
  text.vt = VT_BSTR;
  text.bstrVal = SysAllocString(u"two");
  // A string that is not a number cannot convert; its index is 0 because it is the only argument.
  EXPECT_EQ(Call(action.get(), 3, {text}), DISP_E_TYPEMISMATCH);
  EXPECT_EQ(argumentError_, 0u);
  SysFreeString(text.bstrVal);
  text.bstrVal = SysAllocString(u"12");
  EXPECT_EQ(Call(action.get(), 3, {text}), S_OK);  // numbers in strings convert
  VariantClear(&text);

  EXPECT_EQ(Call(action.get(), 3, {}), DISP_E_BADPARAMCOUNT);
  EXPECT_EQ(Call(action.get(), 3, {Int(1), Int(2)}), DISP_E_BADPARAMCOUNT);
  // After the reversal the array is [0, 300, 255]; 300 does not fit its parameter, so
  // argumentError_ becomes 1.
  EXPECT_EQ(Call(movie.get(), 8, {Int(255), Int(300), Int(0)}), DISP_E_OVERFLOW);
  EXPECT_EQ(argumentError_, 1u);  // the second argument, counted from the last
}

TEST_F(LateBound, PropertiesAndResults) {
  auto movie = Create<IDispatch>(u"Vantor.swfMovie", IID_IDispatch);
  VARIANT result;
  VariantInit(&result);
  // Property 5 of a new movie reads back as the text test.swf.
  ASSERT_EQ(Call(movie.get(), 5, {}, &result, DISPATCH_PROPERTYGET), S_OK);
  ASSERT_EQ(result.vt, VT_BSTR);
  EXPECT_EQ(std::u16string(result.bstrVal), u"test.swf");
  VariantClear(&result);

  auto object = Create<IDispatch>(u"Vantor.swfObject", IID_IDispatch);
  ASSERT_EQ(Call(object.get(), 2, {Int(0), Int(0), Int(10), Int(10)}), S_OK);
  ASSERT_EQ(Call(object.get(), 1, {}, &result, DISPATCH_PROPERTYGET), S_OK);
  EXPECT_EQ(result.vt, VT_I2);
  EXPECT_EQ(result.iVal, 3310);
}

VARIANT Real(double value, VARTYPE type = VT_R8) {
  VARIANT v;
  VariantInit(&v);
  v.vt = type;
  // VT_R4 stores the value as a float; every other type is given the double.
  if (type == VT_R4) {
    v.fltVal = static_cast<float>(value);
  } else {
    v.dblVal = value;
  }
  return v;
}

// Points at the caller's VARIANT without owning it, so that VARIANT must outlive the call; null is
// allowed so that refusal can be tested.
VARIANT Reference(VARIANT* variant) {
  VARIANT v;
  VariantInit(&v);
  v.vt = VT_VARIANT | VT_BYREF;
  v.pvarVal = variant;
  return v;
}

TEST(Conversions, NumbersAndReferencesConvertAsScriptsExpect) {
  VARIANT seven = Int(7);
  const struct {
    VARIANT from;
    VARTYPE to;
    HRESULT expected;
    int32_t value;
  } cases[] = {
      {Real(2.5), VT_I4, S_OK, 2},  // halves round to the even integer
      {Real(3.5), VT_I4, S_OK, 4},
      {Real(-2.5), VT_I4, S_OK, -2},
      {Real(2.51), VT_I4, S_OK, 3},
      {Real(1.5, VT_R4), VT_I2, S_OK, 2},
      {Real(255.4), VT_UI1, S_OK, 255},
      {Real(255.5), VT_UI1, DISP_E_OVERFLOW, 0},
      {Real(3e9), VT_I4, DISP_E_OVERFLOW, 0},
      {Real(std::nan("")), VT_I4, DISP_E_OVERFLOW, 0},
      {Real(1e300), VT_I4, DISP_E_OVERFLOW, 0},
      {Reference(&seven), VT_I4, S_OK, 7},
      {Reference(nullptr), VT_I4, E_INVALIDARG, 0},
  };
  for (const auto& c : cases) {
    VARIANT out;
    VariantInit(&out);
    EXPECT_EQ(VariantChangeType(&out, &c.from, 0, c.to), c.expected) << c.from.vt << " " << c.from.dblVal;
    if (c.expected == S_OK) {
      // Picks the union member that matches the target type of the case.
      EXPECT_EQ(c.to == VT_I4 ? out.lVal : c.to == VT_I2 ? out.iVal : out.bVal, c.value);
    }
  }

  const struct {
    VARIANT from;
    std::u16string text;
  } texts[] = {{VARIANT{}, u""}, {Real(2.5), u"2.5"}, {Reference(&seven), u"7"}};
  for (const auto& t : texts) {
    VARIANT out;
    VariantInit(&out);
    ASSERT_EQ(VariantChangeType(&out, &t.from, 0, VT_BSTR), S_OK);
    EXPECT_EQ(std::u16string(out.bstrVal), t.text);
    VariantClear(&out);
  }

  VARIANT nullText;
  VariantInit(&nullText);
  nullText.vt = VT_BSTR | VT_BYREF;
  VARIANT out;
  VariantInit(&out);
  // A by-reference string whose reference is null is refused instead of being read.
  EXPECT_EQ(VariantChangeType(&out, &nullText, 0, VT_BSTR), E_INVALIDARG);
}

TEST_F(LateBound, ScriptVariablesByReferenceAndDoublesAreTaken) {
  auto action = Create<IDispatch>(u"Vantor.swfAction", IID_IDispatch);
  auto object = Create<IDispatch>(u"Vantor.swfObject", IID_IDispatch);
  VARIANT frame = Real(2.0);
  // A script variable passed by reference is followed to the double it holds, and 2.0 converts.
  EXPECT_EQ(Call(action.get(), 3, {Reference(&frame)}), S_OK);
  // 1e12 does not fit a 32-bit integer.
  EXPECT_EQ(Call(action.get(), 3, {Real(1e12)}), DISP_E_OVERFLOW);
  VARIANT empty;
  VariantInit(&empty);
  EXPECT_EQ(Call(object.get(), 21, {Real(0), Real(0), Real(100.5), Real(20), empty}), S_OK);
}

TEST_F(LateBound, NamedArgumentsGoToTheirParameters) {
  auto movie = Create<IDispatch>(u"Vantor.swfMovie", IID_IDispatch);
  char16_t* names[] = {const_cast<char16_t*>(u"SetFrameBkColor"), const_cast<char16_t*>(u"BLUE"),
                       const_cast<char16_t*>(u"green")};
  DISPID ids[3] = {};
  // Names after the first are looked up as parameter names of the first, in any case.
  ASSERT_EQ(movie->GetIDsOfNames(GUID_NULL, names, 3, 0, ids), S_OK);
  EXPECT_EQ(ids[1], 2);
  EXPECT_EQ(ids[2], 1);

  // red positional, then blue and green by name: only green is out of range.
  auto call = [&](std::vector<DISPID> named, std::vector<VARIANT> args) {
    // These arguments are not reversed. Named arguments come first in rgvarg, in the order of the
    // named IDs, and the positional ones follow, last first. So {0, 300, 0} puts blue = 0, green =
    // 300 and red = 0.
    DISPPARAMS params{args.data(), named.data(), static_cast<uint32_t>(args.size()),
                      static_cast<uint32_t>(named.size())};
    // Set to an impossible value so the checks show that Invoke wrote it.
    argumentError_ = 99;
    return movie->Invoke(ids[0], GUID_NULL, 0, DISPATCH_METHOD, &params, nullptr, nullptr, &argumentError_);
  };
  EXPECT_EQ(call({ids[1], ids[2]}, {Int(0), Int(300), Int(0)}), DISP_E_OVERFLOW);
  // Green sits at index 1 of rgvarg.
  EXPECT_EQ(argumentError_, 1u);
  EXPECT_EQ(call({ids[1], ids[2]}, {Int(0), Int(0), Int(0)}), S_OK);
  EXPECT_EQ(call({ids[1], ids[1]}, {Int(0), Int(0), Int(0)}), DISP_E_PARAMNOTFOUND);  // named twice
  EXPECT_EQ(argumentError_, 1u);
  // The method has no parameter with ID 7.
  EXPECT_EQ(call({7}, {Int(0), Int(0), Int(0)}), DISP_E_PARAMNOTFOUND);
  EXPECT_EQ(call({0}, {Int(0), Int(0), Int(0)}), DISP_E_PARAMNOTFOUND);  // red is given by position too
  // DISPID_PROPERTYPUT names a value only for property puts, not for a method call.
  EXPECT_EQ(call({DISPID_PROPERTYPUT}, {Int(0), Int(0), Int(0)}), DISP_E_PARAMNOTFOUND);

  auto object = Create<IDispatch>(u"Vantor.swfObject", IID_IDispatch);
  VARIANT kind = Int(3310);
  DISPID put = DISPID_PROPERTYPUT;
  DISPPARAMS params{&kind, &put, 1, 1};
  // A property put passes its value under DISPID_PROPERTYPUT; a null argument-error pointer is
  // accepted.
  EXPECT_EQ(object->Invoke(1, GUID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr), S_OK);
}

TEST_F(LateBound, AFailureNeverReportsAnEarlierCallsReason) {
  auto action = Create<IDispatch>(u"Vantor.swfAction", IID_IDispatch);
  VARIANT url = Text(std::string(300, 'a'));
  ASSERT_EQ(Call(action.get(), 4, {url}), E_INVALIDARG);  // its reason is left unread
  VariantClear(&url);
  // This failure happens before the member runs and must not leave the previous reason readable.
  EXPECT_EQ(Call(action.get(), 3, {}), DISP_E_BADPARAMCOUNT);
  Bstr description;
  // The test expects S_FALSE here, showing that the earlier reason was dropped rather than kept.
  EXPECT_EQ(GetErrorDescription(description.Out()), S_FALSE);
}

// Every member of every class, called with more arguments than it takes, answers
// so instead of ignoring the rest.
TEST_F(LateBound, ExtraArgumentsAreRefusedByEveryMember) {
  void* library = dlopen(VANTOR_LIBRARY, RTLD_NOW);
  ASSERT_NE(library, nullptr);
  // Reads the type library description through the entry the library exports, so every member it
  // declares is covered.
  auto typeLibrary = reinterpret_cast<const platform::TypeLibraryDescription* (*)()>(
      dlsym(library, platform::kTypeLibraryEntry));
  ASSERT_NE(typeLibrary, nullptr);
  const std::pair<const IID&, const char16_t*> classes[] = {
      {IID_IswfMovie, u"Vantor.swfMovie"}, {IID_IswfObject, u"Vantor.swfObject"}, {IID_IswfAction, u"Vantor.swfAction"}};
  size_t checked = 0;
  for (const auto& [iid, progId] : classes) {
    auto object = Create<IDispatch>(progId, IID_IDispatch);
    for (const auto& i : typeLibrary()->Interfaces) {
      if (i.Iid != iid) continue;
      for (const auto& member : i.Members) {
        // A retval parameter is the result, not an argument, so it is left out of the count.
        const size_t inputs = std::count_if(member.Params.begin(), member.Params.end(),
                                            [](const auto& p) { return !(p.Flags & platform::kParamRetval); });
        for (size_t extra : {1, 2}) {
          VARIANT result;
          VariantInit(&result);
          // Each member's own kind is used as the dispatch flags, so property gets and puts are
          // covered as well as methods.
          EXPECT_EQ(Call(object.get(), member.Id, std::vector<VARIANT>(inputs + extra, Int(0)), &result,
                         static_cast<uint16_t>(member.Kind)),
                    DISP_E_BADPARAMCOUNT)
              << i.Name << "::" << member.Name << " with " << inputs + extra << " arguments";
          VariantClear(&result);
        }
        ++checked;
      }
    }
  }
  // Makes sure the loops really matched interfaces rather than passing on an empty set.
  EXPECT_GT(checked, 50u);
  dlclose(library);
}

TEST_F(LateBound, NullArraysAndReferencesAreRefused) {
  auto movie = Create<IDispatch>(u"Vantor.swfMovie", IID_IDispatch);
  auto action = Create<IDispatch>(u"Vantor.swfAction", IID_IDispatch);
  // No argument list at all, even for a member that takes no argument.
  EXPECT_EQ(action->Invoke(1, GUID_NULL, 0, DISPATCH_METHOD, nullptr, nullptr, nullptr, nullptr), E_INVALIDARG);
  EXPECT_EQ(LastErrorText(), "no argument list was given");
  // The count says three arguments, but no array is given.
  DISPPARAMS noArguments{nullptr, nullptr, 3, 0};
  EXPECT_EQ(movie->Invoke(8, GUID_NULL, 0, DISPATCH_METHOD, &noArguments, nullptr, nullptr, nullptr), E_INVALIDARG);
  VARIANT args[3] = {Int(0), Int(0), Int(0)};
  // One named argument is claimed, but no name array is given.
  DISPPARAMS noNames{args, nullptr, 3, 1};
  EXPECT_EQ(movie->Invoke(8, GUID_NULL, 0, DISPATCH_METHOD, &noNames, nullptr, nullptr, nullptr), E_INVALIDARG);
  DISPID named[2] = {0, 1};
  // More names than arguments.
  DISPPARAMS tooManyNames{args, named, 1, 2};
  EXPECT_EQ(movie->Invoke(8, GUID_NULL, 0, DISPATCH_METHOD, &tooManyNames, nullptr, nullptr, nullptr),
            E_INVALIDARG);

  VARIANT nullNumber;
  VariantInit(&nullNumber);
  nullNumber.vt = VT_I4 | VT_BYREF;
  // A null by-reference number; after the reversal it sits at index 1.
  EXPECT_EQ(Call(movie.get(), 8, {Int(0), nullNumber, Int(0)}), E_INVALIDARG);
  EXPECT_EQ(argumentError_, 1u);
  VARIANT nullText;
  VariantInit(&nullText);
  nullText.vt = VT_BSTR | VT_BYREF;
  // ID 1 is WriteMovie, as NamesResolveWhateverTheirCase shows; here its name argument is a null
  // reference.
  EXPECT_EQ(Call(movie.get(), 1, {Int(kWriteMovieGuard), nullText}), E_INVALIDARG);
  VARIANT nullObject;
  VariantInit(&nullObject);
  nullObject.vt = VT_UNKNOWN | VT_BYREF;
  // ID 6 is given a null by-reference object.
  EXPECT_EQ(Call(movie.get(), 6, {nullObject}), E_INVALIDARG);
}

TEST(Members, AFailureNeverReportsAnEarlierCallsReason) {
  auto action = Create<IswfAction>(u"Vantor.swfAction", IID_IswfAction);
  auto movie = Create<IswfMovie>(u"Vantor.swfMovie", IID_IswfMovie);
  ASSERT_EQ(action->MakeActionGotoURL(Bstr::FromUtf8(std::string(256, 'a'))), E_INVALIDARG);  // its reason is left unread
  EXPECT_EQ(action->MakeActionStop(), S_OK);
  // A call that succeeds clears the earlier reason.
  EXPECT_EQ(LastErrorText(), "");
  ASSERT_EQ(action->MakeActionGotoURL(Bstr::FromUtf8(std::string(256, 'a'))), E_INVALIDARG);
  EXPECT_EQ(movie->get_filename(nullptr), E_POINTER);
  // The E_POINTER failure must carry its own reason, not the earlier URL's.
  EXPECT_EQ(LastErrorText().find("255 bytes"), std::string::npos);
}

TEST(Actions, UrlsLongerThanTheirBufferAreRefused) {
  auto action = Create<IswfAction>(u"Vantor.swfAction", IID_IswfAction);
  // 255 bytes are accepted and 256 are refused, so the limit is 255 bytes.
  EXPECT_EQ(action->MakeActionGotoURL(Bstr::FromUtf8(std::string(255, 'a'))), S_OK);
  EXPECT_EQ(action->MakeActionGotoURL(Bstr::FromUtf8(std::string(256, 'a'))), E_INVALIDARG);
  EXPECT_NE(LastErrorText().find("255 bytes"), std::string::npos);
  // The target is held to a limit too: 300 bytes are refused.
  EXPECT_EQ(action->MakeActionGotoURLTarget(Bstr::FromUtf8("a"), Bstr::FromUtf8(std::string(300, 't'))), E_INVALIDARG);
  EXPECT_EQ(action->MakeActionGotoURLTarget(nullptr, nullptr), S_OK);  // null strings are empty
  EXPECT_EQ(action->MakeActionStop(), S_OK);
  EXPECT_EQ(action->MakeActionPlay(), S_OK);
  EXPECT_EQ(action->MakeActionGotoFrame(-5), S_OK);
}

TEST(Registration, FailuresGiveTheirCause) {
  // Saved so the registry path can be restored at the end.
  const std::string registry = std::getenv("VANTOR_REGISTRY");
  TempDir dir;
  { std::ofstream(dir.File("file")) << "not a folder"; }
  // The parent of this path is a regular file, so the registry file cannot be written there.
  setenv("VANTOR_REGISTRY", dir.File("file/registry.reg").c_str(), 1);
  void* handle = dlopen(VANTOR_LIBRARY, RTLD_NOW);
  for (const char* entry : {"DllRegisterServer", "DllUnregisterServer"}) {
    auto call = reinterpret_cast<HRESULT (*)()>(dlsym(handle, entry));
    EXPECT_EQ(call(), E_ACCESSDENIED) << entry;
  }
  dlclose(handle);
  setenv("VANTOR_REGISTRY", registry.c_str(), 1);
}

// Last: unregistration removes what registration wrote, but the CLSID key stays.
TEST(Registration, UnregistrationRemovesTheKeys) {
  // -u unregisters.
  ASSERT_EQ(VantorRegistration::Run("-u"), 0);
  EXPECT_FALSE(platform::RegKeyExists("Vantor.swfMovie"));
  EXPECT_FALSE(platform::RegKeyExists("Vantor.swfObject.1"));
  EXPECT_FALSE(platform::RegKeyExists("CLSID\\" + platform::GuidToString(CLSID_swfAction)));
  EXPECT_FALSE(platform::RegKeyExists("TypeLib\\" + platform::GuidToString(LIBID_VANTORLib)));
  EXPECT_FALSE(platform::RegKeyExists("Interface\\" + platform::GuidToString(IID_IswfMovie)));
  // The shared CLSID key stays; only this server's subkeys are gone.
  EXPECT_TRUE(platform::RegKeyExists("CLSID"));
  HRESULT hr = S_OK;
  Create<IUnknown>(u"Vantor.swfMovie", IID_IUnknown, &hr);
  EXPECT_EQ(hr, CO_E_CLASSSTRING);
  // Registers again, so the classes are available after this test.
  ASSERT_EQ(VantorRegistration::Run(""), 0);
}

::testing::Environment* const registration = ::testing::AddGlobalTestEnvironment(new VantorRegistration);

}  // namespace
