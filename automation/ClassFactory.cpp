/*
 * Serves one class's factory to callers. Queries answer only IUnknown and IClassFactory, an atomic
 * count deletes the factory at zero, and CreateInstance passes checked requests to the class's
 * maker.
 */
#include "automation/ClassFactory.h"

#include "automation/Failure.h"
#include "automation/Module.h"

namespace vantor {

HRESULT ClassFactory::QueryInterface(REFIID iid, void** object) {
  if (!object) return E_POINTER;
  if (iid == IID_IUnknown || iid == IID_IClassFactory) {
    *object = this;
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG ClassFactory::AddRef() { return ++references_; }

ULONG ClassFactory::Release() {
  const ULONG left = --references_;
  if (left == 0) delete this;
  return left;
}

HRESULT ClassFactory::CreateInstance(IUnknown* outer, REFIID iid, void** object) {
  if (!object) return NoResultPlace();
  *object = nullptr;
  // An aggregating outer object must get the inner IUnknown, so any other interface is refused.
  if (outer && !(iid == IID_IUnknown)) return CLASS_E_NOAGGREGATION;
  return make_(outer, iid, object);
}

HRESULT ClassFactory::LockServer(int lock) {
  vantor::LockServer(lock != 0);
  return S_OK;
}

}  // namespace vantor
