#pragma once

#include <mutex>

#include "platform/Automation.h"

namespace vantor {

// The class factory of one class. Its own reference count is guarded, since
// callers in different apartments share it.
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

 private:
  Maker make_;
  std::mutex mutex_;
  ULONG references_ = 1;
};

}  // namespace vantor
