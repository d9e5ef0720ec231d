/*
 * Holds one interface reference. Copying adds a reference, and assignment swaps with a by-value
 * copy, whose destruction releases the old reference. Out releases what is held before exposing
 * the slot, so filling it never leaks. A failed As query leaves the result empty.
 */
#pragma once

#include <utility>

#include "platform/runtime/Automation.h"

namespace platform {

// An interface pointer that releases its reference.
template <class T>
class ComPtr {
 public:
  ComPtr() = default;
  ComPtr(const ComPtr& other) : p_(other.p_) {
    if (p_) p_->AddRef();
  }
  ComPtr& operator=(ComPtr other) {
    std::swap(p_, other.p_);
    return *this;
  }
  ~ComPtr() {
    if (p_) p_->Release();
  }
  T* operator->() const { return p_; }
  T* get() const { return p_; }
  explicit operator bool() const { return p_ != nullptr; }
  // For out parameters.
  void** Out() {
    *this = ComPtr();
    return reinterpret_cast<void**>(&p_);
  }
  template <class U>
  ComPtr<U> As(REFIID iid) const {
    ComPtr<U> other;
    if (p_) p_->QueryInterface(iid, other.Out());
    return other;
  }

 private:
  T* p_ = nullptr;
};

}  // namespace platform
