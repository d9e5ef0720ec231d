#pragma once

#include <functional>
#include <string>

#include "automation/ServerObject.h"
#include "automation/VantorInterfaces.h"
#include "swf/movie/Movie.h"

namespace vantor {

// A movie being built frame by frame, and written out to a file.
class SwfMovie : public Dispatch<IswfMovie, IID_IswfMovie> {
 public:
  SwfMovie();

  // Writes only with the guard number; a file that cannot be written is reported.
  HRESULT WriteMovie(int fuse, BSTR fname) override;
  HRESULT SetSize(int32_t cx, int32_t cy) override;
  HRESULT SetFrameRate(int32_t framerate) override;
  HRESULT get_filename(BSTR* pVal) override;
  HRESULT put_filename(BSTR newVal) override;
  HRESULT AddObject(IUnknown* pUnk) override;
  HRESULT GotoFrame(int32_t index) override;
  HRESULT SetFrameBkColor(uint8_t red, uint8_t green, uint8_t blue) override;
  HRESULT RemoveObject(IUnknown* pUnk) override;
  HRESULT AddAction(IUnknown* pUnk) override;
  HRESULT MakeMovie() override;
  HRESULT SetTempDir(BSTR tempDir) override;
  HRESULT get_Content(VARIANT* pVal) override;
  HRESULT DeleteTempFile() override;
  // A byte array of the file's length + 1 (the last byte 0); without an array when
  // the file cannot be read.
  HRESULT ReadFileContent(BSTR fname, VARIANT* pVal) override;

 protected:
  void* FindInterface(REFIID iid);

 private:
  // The frame at the current index, or a failure for an index outside the movie.
  HRESULT CurrentFrame(swf::Frame*& frame);
  // Runs `use` with the current frame and the object a swfObject holds: E_POINTER
  // for other objects, nothing for an empty one.
  HRESULT OnCurrentFrame(IUnknown* pUnk, const std::function<HRESULT(swf::Frame&, swf::DisplayObject&)>& use);
  // The temporary folder and the file name joined as they are.
  std::string TempPath() const { return tempDir_ + fileName_; }

  swf::Movie movie_;
  int32_t current_ = 0;
  std::string tempDir_;
  std::string fileName_ = "test.swf";
};

}  // namespace vantor
