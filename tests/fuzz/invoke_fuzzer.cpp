// libFuzzer target: any sequence of late-bound calls on Vantor's objects, with any
// argument types, counts, names and null references, must fail cleanly or succeed,
// never crash. Strings come from a fixed set, so that no call writes outside the
// fuzzer's temporary folder.
#include <dlfcn.h>
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "automation/VantorInterfaces.h"
#include "platform/runtime/Creation.h"

namespace {

// Reads the input a byte at a time; zeros once it is used up.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return used_ < size_ ? data_[used_++] : 0; }
  int32_t Int() {
    uint32_t value = 0;
    // Four bytes make a big-endian value, so 01 02 03 04 gives 0x01020304, and bytes past the end
    // count as zero.
    for (int i = 0; i < 4; ++i) value = value << 8 | Byte();
    return static_cast<int32_t>(value);
  }
  bool Done() const { return used_ >= size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t used_ = 0;
};

std::string g_folder;
std::vector<std::u16string> g_strings;

// Runs once per process. The registry file and TMPDIR point into a new folder before the library
// is loaded and registered, and any failure aborts, since no later input could run without it.
void SetUpOnce() {
  char folder[] = "/tmp/invoke-fuzzer-XXXXXX";
  if (!mkdtemp(folder)) std::abort();
  g_folder = folder;
  setenv("VANTOR_REGISTRY", (g_folder + "/registry.reg").c_str(), 1);
  setenv("TMPDIR", folder, 1);
  void* library = dlopen(VANTOR_LIBRARY, RTLD_NOW);
  auto reg = library ? reinterpret_cast<HRESULT (*)()>(dlsym(library, "DllRegisterServer")) : nullptr;
  if (!reg || FAILED(reg())) std::abort();
  // Copies each byte into one char16_t, which keeps the ASCII paths used here intact.
  auto wide = [](const std::string& text) { return std::u16string(text.begin(), text.end()); };
  // Paths inside the folder, a fixture image, a missing file and number-like strings give the
  // members that take files and conversions real work.
  g_strings = {u"", u"Arial", u"Courier New", u"A title \u00e9\u4e2d", u"http://example.invalid/", u"_self",
               wide(g_folder + "/movie.swf"), wide(g_folder + "/"), wide(FIXTURES_DIR "/quadrants.jpg"),
               wide(g_folder + "/missing.wav"), wide(g_folder), u"12", u"-7", u"x"};
}

// One argument of the kind the input picks; references point into `storage`.
struct Storage {
  int32_t i4 = 0;
  int16_t i2 = 0;
  double r8 = 0;
  BSTR text = nullptr;
  VARIANT inner{};
};

void MakeArgument(Input& in, IDispatch* const* objects, size_t objectCount, VARIANT& v, Storage& s) {
  VariantInit(&v);
  // Fourteen kinds: cases 0 to 12, and the default for 13, which wraps an integer in a referenced
  // VARIANT.
  switch (in.Byte() % 14) {
    case 0: break;  // empty
    case 1: v.vt = VT_NULL; break;
    case 2: v.vt = VT_I2; v.iVal = static_cast<int16_t>(in.Int()); break;
    case 3: v.vt = VT_I4; v.lVal = in.Int(); break;
    case 4: v.vt = VT_UI1; v.bVal = in.Byte(); break;
    case 5: v.vt = VT_BOOL; v.boolVal = in.Byte() & 1 ? -1 : 0; break;
    // The divisor runs from 1 to 256, so it is never zero.
    case 6: v.vt = VT_R8; v.dblVal = static_cast<double>(in.Int()) / (1 + in.Byte()); break;
    case 7: v.vt = VT_BSTR; v.bstrVal = SysAllocString(g_strings[in.Byte() % g_strings.size()].c_str()); break;
    case 8: {
      v.vt = VT_DISPATCH;
      // objectCount is 5 but only four objects exist, so some picks pass a null dispatch pointer.
      // AddRef balances the Release that VariantClear makes.
      v.pdispVal = objects[in.Byte() % objectCount];
      if (v.pdispVal) v.pdispVal->AddRef();
      break;
    }
    // The reference is null when the next byte is even; case 10 always points at its storage.
    case 9: v.vt = VT_I4 | VT_BYREF; s.i4 = in.Int(); v.plVal = in.Byte() & 1 ? &s.i4 : nullptr; break;
    case 10: v.vt = VT_I2 | VT_BYREF; s.i2 = static_cast<int16_t>(in.Int()); v.piVal = &s.i2; break;
    case 11: v.vt = VT_R8 | VT_BYREF; s.r8 = in.Int() * 0.5; v.pdblVal = in.Byte() & 1 ? &s.r8 : nullptr; break;
    case 12: {
      // This string belongs to Storage and is freed after the call, since clearing a by-reference
      // VARIANT leaves what it points to alone.
      s.text = SysAllocString(g_strings[in.Byte() % g_strings.size()].c_str());
      v.vt = VT_BSTR | VT_BYREF;
      v.pbstrVal = in.Byte() & 1 ? &s.text : nullptr;
      break;
    }
    default: {
      VariantInit(&s.inner);
      s.inner.vt = VT_I4;
      s.inner.lVal = in.Int();
      v.vt = VT_VARIANT | VT_BYREF;
      v.pvarVal = in.Byte() & 1 ? &s.inner : nullptr;
      break;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (g_folder.empty()) SetUpOnce();
  Input in(data, size);
  const char16_t* classes[] = {u"Vantor.swfMovie", u"Vantor.swfObject", u"Vantor.swfObject", u"Vantor.swfAction"};
  IDispatch* objects[5] = {};
  for (size_t i = 0; i < 4; ++i) {
    if (FAILED(CreateByProgID(classes[i], IID_IDispatch, reinterpret_cast<void**>(&objects[i])))) std::abort();
  }
  for (int call = 0; call < 32 && !in.Done(); ++call) {
    IDispatch* target = objects[in.Byte() % 4];
    const DISPID member = in.Byte() % 48;
    // The values 1 to 7 cover every mix of the method, get and put flags.
    const uint16_t flags = static_cast<uint16_t>(1 + in.Byte() % 7);
    const uint32_t count = in.Byte() % 11;
    const uint32_t named = count ? in.Byte() % (count + 1) : 0;
    std::vector<VARIANT> args(count);
    // Sized before any argument is made, so the pointers into it stay in place through the call.
    std::vector<Storage> storage(count);
    std::vector<DISPID> names(named);
    for (uint32_t a = 0; a < count; ++a) MakeArgument(in, objects, 5, args[a], storage[a]);
    // A signed byte mod 12 gives -11 to 11, so reserved negative ids such as the property-put id
    // are reached.
    for (auto& name : names) name = static_cast<int8_t>(in.Byte()) % 12;
    const uint8_t shape = in.Byte();
    // Bits of shape null out the argument array, the names, the whole parameter block, the result
    // and the exception info, while the counts stay as they are.
    DISPPARAMS params{shape & 1 ? nullptr : args.data(), shape & 2 ? nullptr : names.data(), count, named};
    VARIANT result;
    VariantInit(&result);
    EXCEPINFO exception{};
    uint32_t argumentError = 0;
    target->Invoke(member, GUID_NULL, 0, flags, shape & 4 ? nullptr : &params, shape & 8 ? nullptr : &result,
                   shape & 16 ? nullptr : &exception, &argumentError);
    VariantClear(&result);
    SysFreeString(exception.bstrDescription);
    for (auto& v : args) VariantClear(&v);
    for (auto& s : storage) SysFreeString(s.text);
  }
  for (IDispatch* object : objects)
    if (object) object->Release();
  return 0;
}
