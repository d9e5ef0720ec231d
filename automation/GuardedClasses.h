#pragma once

#include "automation/Guarded.h"
#include "automation/SwfAction.h"
#include "automation/SwfMovie.h"
#include "automation/SwfObject.h"
#include "automation/VantorMembers.h"

namespace vantor {

// The three classes as callers reach them: every member of their interfaces runs
// inside Guarded, so that no exception, a failed allocation least of all, ever
// crosses into the caller.

#define VANTOR_GUARDED_MEMBER(Kind, Name, Id, Help, ...)                                              \
  HRESULT VANTOR_FUNCTION(Kind, Name)(VANTOR_PARAMETERS(__VA_ARGS__)) override {                      \
    return Guarded([&] { return Base::VANTOR_FUNCTION(Kind, Name)(VANTOR_ARGUMENTS(__VA_ARGS__)); }); \
  }

class GuardedSwfMovie : public SwfMovie {
  using Base = SwfMovie;

 public:
  VANTOR_IswfMovie_MEMBERS(VANTOR_GUARDED_MEMBER)
};

class GuardedSwfObject : public SwfObject {
  using Base = SwfObject;

 public:
  VANTOR_IswfObject_MEMBERS(VANTOR_GUARDED_MEMBER)
};

class GuardedSwfAction : public SwfAction {
  using Base = SwfAction;

 public:
  VANTOR_IswfAction_MEMBERS(VANTOR_GUARDED_MEMBER)
};

#undef VANTOR_GUARDED_MEMBER

}  // namespace vantor
