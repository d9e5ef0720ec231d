#pragma once

#include <atomic>

#include "platform/runtime/Automation.h"

namespace vantor {

// The class factory of one class, shared by every thread. The module holds one
// reference for its life; while a caller holds another the library stays loaded.
class ClassFactory final : public IClassFactory {
 public:
  using Maker = HRESULT (*)(IUnknown* outer, REFIID iid, void** object);

  explicit ClassFactory(Maker make) : make_(make) {}

  HRESULT QueryInterface(REFIID iid, void** object) override;
  ULONG AddRef() override;
  ULONG Release() override;
  // An outer object may only ask for IUnknown (aggregation).
  HRESULT CreateInstance(IUnknown* outer, REFIID iid, void** object) override;
  HRESULT LockServer(int lock) override;

  bool HeldByCallers() const { return references_ > 1; }

 private:
  Maker make_;
  std::atomic<ULONG> references_{1};
};

}  // namespace vantor
