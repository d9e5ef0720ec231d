#pragma once

// What a caller of Vantor needs to bind to its classes without linking it: the
// seven identifiers, the guard number of WriteMovie, and the three dual interfaces
// with their function tables in member order (the members are listed in
// VantorMembers.h).

#include "automation/VantorMembers.h"
#include "platform/runtime/Automation.h"

// The seven identifiers share their last four groups.
inline constexpr GUID LIBID_VANTORLib = {0x5A3C1D00, 0x7E2B, 0x4C41, {0x9A, 0x6F, 0x2B, 0x8D, 0x0E, 0x4C, 0x7A, 0x10}};
inline constexpr CLSID CLSID_swfMovie = {0x5A3C1D01, 0x7E2B, 0x4C41, {0x9A, 0x6F, 0x2B, 0x8D, 0x0E, 0x4C, 0x7A, 0x10}};
inline constexpr IID IID_IswfMovie = {0x5A3C1D02, 0x7E2B, 0x4C41, {0x9A, 0x6F, 0x2B, 0x8D, 0x0E, 0x4C, 0x7A, 0x10}};
inline constexpr CLSID CLSID_swfObject = {0x5A3C1D03, 0x7E2B, 0x4C41, {0x9A, 0x6F, 0x2B, 0x8D, 0x0E, 0x4C, 0x7A, 0x10}};
inline constexpr IID IID_IswfObject = {0x5A3C1D04, 0x7E2B, 0x4C41, {0x9A, 0x6F, 0x2B, 0x8D, 0x0E, 0x4C, 0x7A, 0x10}};
inline constexpr CLSID CLSID_swfAction = {0x5A3C1D05, 0x7E2B, 0x4C41, {0x9A, 0x6F, 0x2B, 0x8D, 0x0E, 0x4C, 0x7A, 0x10}};
inline constexpr IID IID_IswfAction = {0x5A3C1D06, 0x7E2B, 0x4C41, {0x9A, 0x6F, 0x2B, 0x8D, 0x0E, 0x4C, 0x7A, 0x10}};

// WriteMovie writes only when given this number.
inline constexpr int kWriteMovieGuard = 0x1F2E3D4C;

class IswfMovie : public IDispatch {
 public:
  VANTOR_IswfMovie_MEMBERS(VANTOR_ABSTRACT_MEMBER)

 protected:
  ~IswfMovie() = default;
};

class IswfObject : public IDispatch {
 public:
  VANTOR_IswfObject_MEMBERS(VANTOR_ABSTRACT_MEMBER)

 protected:
  ~IswfObject() = default;
};

class IswfAction : public IDispatch {
 public:
  VANTOR_IswfAction_MEMBERS(VANTOR_ABSTRACT_MEMBER)

 protected:
  ~IswfAction() = default;
};
