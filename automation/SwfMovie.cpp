/*
 * Implements the movie automation object. It wraps one swf::Movie and a current-frame index that
 * GotoFrame stores without checking. Members that work on a frame (AddObject, RemoveObject,
 * AddAction, SetFrameBkColor) resolve that index through CurrentFrame only when they run, and they
 * fail at that point for an index outside the movie. Objects and actions arrive as IUnknown and
 * are accepted only when they are this library's own swfObject or swfAction; empty ones succeed
 * without touching the frame. Content and DeleteTempFile work on the temporary folder joined with
 * the fixed file name, and they refuse that path past 255 bytes.
 */
#include "automation/SwfMovie.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "automation/Failure.h"
#include "automation/FileName.h"
#include "automation/SwfAction.h"
#include "automation/SwfObject.h"
#include "platform/runtime/Bstr.h"
#include "platform/system/ReadWholeFile.h"

namespace vantor {
namespace {

// The folder and the joined temporary path each fit 255 bytes and a terminator.
constexpr size_t kMaxPathBytes = 255;

// The system's temporary folder with its trailing separator.
std::string SystemTempDir() {
  // An unset or empty TMPDIR falls back to /tmp. A folder that is over 255 bytes once its
  // separator is added is replaced by /tmp/, not refused.
  const char* tmp = std::getenv("TMPDIR");
  std::string dir = tmp && *tmp ? tmp : "/tmp";
  if (dir.back() != '/') dir += '/';
  return dir.size() <= kMaxPathBytes ? dir : "/tmp/";
}

}  // namespace

SwfMovie::SwfMovie() : tempDir_(SystemTempDir()) {}

void* SwfMovie::FindInterface(REFIID iid) {
  if (iid == IID_IswfMovie || iid == IID_IDispatch || iid == IID_IUnknown) return static_cast<IswfMovie*>(this);
  return nullptr;
}

HRESULT SwfMovie::CurrentFrame(swf::Frame*& frame) {
  // A null frame becomes E_INVALIDARG. The message names the current index and the range from 0 to
  // kMaxFrames - 1.
  frame = movie_.GetFrame(current_);
  if (frame) return S_OK;
  return Fail(E_INVALIDARG, "frame " + std::to_string(current_) + " is not one of the frames 0 to " +
                                std::to_string(swf::Movie::kMaxFrames - 1) + " a movie can hold");
}

HRESULT SwfMovie::WriteMovie(int fuse, BSTR fname) {
  // Any other fuse value returns success without converting fname or writing anything.
  if (fuse != kWriteMovieGuard) return S_OK;
  std::string path;
  if (HRESULT hr = FileNameFromBstr(fname, path); FAILED(hr)) return hr;
  return Report(movie_.Write(path));
}

HRESULT SwfMovie::SetSize(int32_t cx, int32_t cy) { return Report(movie_.SetSize(cx, cy)); }

HRESULT SwfMovie::SetFrameRate(int32_t framerate) { return Report(movie_.SetFrameRate(framerate)); }

HRESULT SwfMovie::get_filename(BSTR* pVal) {
  if (!pVal) return NoResultPlace();
  *pVal = FileNameToBstr(fileName_);
  // A null BSTR from the conversion is taken as an allocation failure.
  return *pVal ? S_OK : E_OUTOFMEMORY;
}

HRESULT SwfMovie::put_filename(BSTR) { return S_OK; }

HRESULT SwfMovie::OnCurrentFrame(IUnknown* pUnk, const std::function<HRESULT(swf::Frame&, swf::DisplayObject&)>& use) {
  auto object = QueryOwnObject<SwfObject>(pUnk, CLSID_swfObject);
  if (!object) return WrongObject(pUnk, "swfObject");
  // Empty objects succeed before the frame is looked up, so a current index outside the movie goes
  // unreported for them.
  if (object->Kind() <= kEmpty) return S_OK;
  swf::Frame* frame = nullptr;
  if (HRESULT hr = CurrentFrame(frame); FAILED(hr)) return hr;
  return use(*frame, *object->Core());
}

HRESULT SwfMovie::AddObject(IUnknown* pUnk) {
  return OnCurrentFrame(pUnk, [](swf::Frame& frame, swf::DisplayObject& object) {
    return Report(frame.AddObject(object));
  });
}

HRESULT SwfMovie::RemoveObject(IUnknown* pUnk) {
  return OnCurrentFrame(pUnk, [](swf::Frame& frame, swf::DisplayObject& object) {
    frame.RemoveObject(object);
    return S_OK;
  });
}

HRESULT SwfMovie::AddAction(IUnknown* pUnk) {
  auto action = QueryOwnObject<SwfAction>(pUnk, CLSID_swfAction);
  if (!action) return WrongObject(pUnk, "swfAction");
  // An action object that holds nothing is skipped the same way, before the frame lookup.
  if (!action->HeldAction()) return S_OK;
  swf::Frame* frame = nullptr;
  if (HRESULT hr = CurrentFrame(frame); FAILED(hr)) return hr;
  action->HeldAction()->AppendToFrame(*frame);
  return S_OK;
}

HRESULT SwfMovie::GotoFrame(int32_t index) {
  current_ = index;
  return S_OK;
}

HRESULT SwfMovie::SetFrameBkColor(uint8_t red, uint8_t green, uint8_t blue) {
  swf::Frame* frame = nullptr;
  if (HRESULT hr = CurrentFrame(frame); FAILED(hr)) return hr;
  // The colour is packed as 0xBBGGRR. For example, red 0x11, green 0x22 and blue 0x33 give
  // 0x332211.
  frame->SetBackground(red | green << 8 | blue << 16);
  return S_OK;
}

HRESULT SwfMovie::MakeMovie() { return S_OK; }

HRESULT SwfMovie::SetTempDir(BSTR tempDir) {
  std::string dir;
  if (HRESULT hr = FileNameFromBstr(tempDir, dir); FAILED(hr)) return hr;
  // The length is measured on the converted bytes. The joined temporary path is checked again
  // where it is used.
  if (dir.size() > kMaxPathBytes) return Fail(E_INVALIDARG, "the temporary folder is longer than 255 bytes");
  tempDir_ = std::move(dir);
  return S_OK;
}

HRESULT SwfMovie::get_Content(VARIANT* pVal) {
  // The folder and the name can each be within the limit and still exceed 255 bytes together, so
  // the joined path is checked here.
  if (TempPath().size() > kMaxPathBytes) return Fail(E_INVALIDARG, "the temporary file's path is longer than 255 bytes");
  const platform::Bstr path = platform::Bstr::Adopt(FileNameToBstr(TempPath()));
  // The read goes through the interface, so the name conversion and error handling of
  // ReadFileContent apply unchanged.
  return static_cast<IswfMovie*>(this)->ReadFileContent(path, pVal);
}

HRESULT SwfMovie::DeleteTempFile() {
  // A path that is too long is left alone, and the call still succeeds. Because unlink's result is
  // ignored, a file that is already gone is not an error.
  if (TempPath().size() <= kMaxPathBytes) unlink(TempPath().c_str());
  return S_OK;
}

HRESULT SwfMovie::ReadFileContent(BSTR fname, VARIANT* pVal) {
  if (!pVal) return NoResultPlace();
  // pVal is initialised before the name is converted, so a name that fails to convert leaves it
  // empty.
  VariantInit(pVal);
  std::string path;
  if (HRESULT hr = FileNameFromBstr(fname, path); FAILED(hr)) return hr;
  pVal->vt = VT_ARRAY | VT_UI1;
  platform::FileBytes bytes;
  bool opened = false;
  if (swf::Status status = platform::ReadWholeFile(path, bytes, &opened); !status.ok()) {
    // A file that does not open gives no array; one that opens but cannot be read
    // whole (a folder, a pipe, a device) is refused as an argument, with the reason.
    return opened ? Fail(E_INVALIDARG, status.Message()) : S_OK;
  }
  // The extra element is the trailing zero byte. A 10-byte file gives an 11-element array, and an
  // empty file gives one zero byte.
  SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<uint32_t>(bytes.size() + 1));
  if (!array) return E_OUTOFMEMORY;
  if (!bytes.empty()) std::memcpy(array->pvData, bytes.data(), bytes.size());
  pVal->parray = array;
  return S_OK;
}

}  // namespace vantor
