// Vantor's classes when memory runs out: a failed allocation anywhere in a member
// comes back as E_OUTOFMEMORY with a description, never as an exception or an abort.
// This program replaces the global allocation functions, so that every allocation
// of Vantor loaded into it can be made to fail from a chosen size up.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <new>

#include "automation/VantorInterfaces.h"
#include "platform/runtime/Bstr.h"
#include "tests/support/Creation.h"
#include "tests/support/ErrorText.h"
#include "tests/support/TempDir.h"
#include "tests/support/VantorRegistration.h"
#include "tests/support/WavFile.h"

namespace {

std::atomic<size_t> g_failFrom{SIZE_MAX};

void* Allocate(size_t size) {
  if (size >= g_failFrom) throw std::bad_alloc();
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}

// Allocations of `bytes` or more fail while it lives.
class FailAllocationsFrom {
 public:
  explicit FailAllocationsFrom(size_t bytes) { g_failFrom = bytes; }
  ~FailAllocationsFrom() { g_failFrom = SIZE_MAX; }
};

}  // namespace

void* operator new(size_t size) { return Allocate(size); }
void* operator new[](size_t size) { return Allocate(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }

using namespace swftest;
using platform::Bstr;

namespace {

::testing::Environment* const kRegistration = ::testing::AddGlobalTestEnvironment(new VantorRegistration);

class OutOfMemory : public ::testing::Test {
 protected:
  static int16_t Kind(const ComPtr<IswfObject>& object) {
    int16_t kind = -1;
    object->get_ObjectType(&kind);
    return kind;
  }

  TempDir dir_;
  ComPtr<IswfObject> object_ = Create<IswfObject>(u"Vantor.swfObject", IID_IswfObject);
};

TEST_F(OutOfMemory, ASoundThatCannotBeHeldIsRefusedAndTheObjectStaysEmpty) {
  const auto wav = WavFile().Format(2, 48000, 16).Data16(SineSweep(48000, 400000)).Bytes();
  const std::string path = dir_.File("long.wav");
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), wav.size());
  {
    FailAllocationsFrom failing(128 * 1024);  // the sound encodes to 230 KB
    EXPECT_EQ(object_->MakeSound(Bstr::FromUtf8(path)), E_OUTOFMEMORY);
  }
  EXPECT_NE(LastErrorText().find("not enough memory"), std::string::npos);
  EXPECT_EQ(Kind(object_), 0);
  EXPECT_EQ(object_->MakeSound(Bstr::FromUtf8(path)), S_OK) << LastErrorText();
  EXPECT_EQ(Kind(object_), 2100);
}

TEST_F(OutOfMemory, AnyMemberReportsIt) {
  ASSERT_EQ(object_->MakePolygon(0, 0), S_OK);
  HRESULT hr = S_OK;
  {
    FailAllocationsFrom failing(64 * 1024);
    for (int i = 0; i < 100000 && hr == S_OK; ++i) hr = object_->AddStraightLine(10, 10);
  }
  EXPECT_EQ(hr, E_OUTOFMEMORY);
  EXPECT_NE(LastErrorText().find("not enough memory"), std::string::npos);
  EXPECT_EQ(object_->AddStraightLine(10, 10), S_OK);
}

}  // namespace
