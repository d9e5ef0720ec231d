#pragma once

#include <memory>

#include "automation/ServerObject.h"
#include "automation/VantorInterfaces.h"
#include "swf/movie/DisplayObject.h"

namespace swf {
class ShapeBase;
}

namespace vantor {

// The kinds of core object a swfObject holds, as ObjectType reports them. Kinds
// from 3300 up are shapes: they take the style and transform setters.
enum ObjectKind : int32_t {
  kEmpty = 0,
  kButton = 1100,
  kSimpleButton = 1101,
  kFont = 1200,
  kSound = 2100,
  kShapeKinds = 3300,
  kRectangle = 3310,
  kCircle = 3320,
  kPolygon = 3330,
  kOval = 3340,
  kStaticText = 3350,
  kSingleGlyphText = 3351,
  kEditText = 3380,
  kPicture = 3390,
};

// One thing that can be put into a movie. A button or a text shares the core
// objects of its states or its font, so that remaking or releasing their
// swfObjects early never leaves it without them.
class SwfObject : public Dispatch<IswfObject, IID_IswfObject> {
 public:
  SwfObject() { OwnObjects<SwfObject>::Add(this); }
  ~SwfObject() { OwnObjects<SwfObject>::Remove(this); }

  VANTOR_IswfObject_MEMBERS(VANTOR_OVERRIDING_MEMBER)

  int32_t Kind() const { return kind_; }
  swf::DisplayObject* Core() const { return core_.get(); }

 protected:
  void* FindInterface(REFIID iid);

 private:
  // The held object as T when the kind is one of T's, else null.
  template <class T>
  T* As() const {
    return dynamic_cast<T*>(core_.get());
  }
  // The held shape (kinds from 3300 up), shared for button states; null otherwise.
  std::shared_ptr<swf::ShapeBase> SharedShape() const;
  swf::ShapeBase* Shape() const;
  HRESULT Hold(std::shared_ptr<swf::DisplayObject> core, int32_t kind);
  // Scales and moves the held text so that its bounds are `size` high at (x, y).
  void FitText(int32_t x, int32_t y, int32_t size);

  std::shared_ptr<swf::DisplayObject> core_;
  int32_t kind_ = kEmpty;
};

}  // namespace vantor
