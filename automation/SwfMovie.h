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

  // WriteMovie writes only with the guard number; a file that cannot be written is
  // reported. ReadFileContent gives a byte array of the file's length + 1 (the last
  // byte 0), without an array when the file cannot be read.
  VANTOR_IswfMovie_MEMBERS(VANTOR_OVERRIDING_MEMBER)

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
