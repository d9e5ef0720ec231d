#pragma once

#include <atomic>
#include <memory>

#include "automation/Failure.h"
#include "automation/Guarded.h"
#include "automation/InterfaceTypeInfo.h"
#include "automation/Module.h"
#include "automation/OwnObjects.h"
#include "platform/runtime/Automation.h"

namespace vantor {

// IDispatch for a dual interface, through the type information of the registered
// type library: late-bound calls go through the interface's own function table.
template <class Interface, const IID& InterfaceId>
class Dispatch : public Interface {
 public:
  HRESULT GetTypeInfoCount(uint32_t* count) override {
    if (!count) return NoResultPlace();
    *count = 1;
    return S_OK;
  }
  HRESULT GetTypeInfo(uint32_t, LCID, ITypeInfo** info) override {
    if (!info) return NoResultPlace();
    return GetInterfaceTypeInfo(InterfaceId, info);
  }
  HRESULT GetIDsOfNames(REFIID, char16_t** names, uint32_t count, LCID, DISPID* ids) override {
    return WithTypeInfo([&](ITypeInfo& info) { return info.GetIDsOfNames(names, count, ids); });
  }
  HRESULT Invoke(DISPID member, REFIID, LCID, uint16_t flags, DISPPARAMS* params, VARIANT* result,
                 EXCEPINFO* exception, uint32_t* argumentError) override {
    return WithTypeInfo([&](ITypeInfo& info) {
      return info.Invoke(static_cast<Interface*>(this), member, flags, params, result, exception, argumentError);
    });
  }

 private:
  template <class Use>
  static HRESULT WithTypeInfo(const Use& use) {
    return Guarded([&] {
      ITypeInfo* info = nullptr;
      if (HRESULT hr = GetInterfaceTypeInfo(InterfaceId, &info); FAILED(hr)) return hr;
      std::unique_ptr<ITypeInfo, void (*)(ITypeInfo*)> held(info, [](ITypeInfo* i) { i->Release(); });
      return use(*info);
    });
  }
};

// Reference counting, interface lookup and aggregation around a class T of the
// library. T answers FindInterface(iid) with the interface pointer or null. As the
// inner object of an aggregate, the object's interfaces forward their IUnknown
// calls to the outer object, and a separate inner IUnknown owns the object.
template <class T>
class ServerObject final : public T {
 public:
  // Makes an object and queries it for `iid`; the object is destroyed again when
  // the query fails.
  static HRESULT Create(IUnknown* outer, REFIID iid, void** object) {
    return Guarded([&] {
      auto* made = new ServerObject(outer);
      IUnknown& owner = outer ? static_cast<IUnknown&>(made->inner_) : *made;
      owner.AddRef();
      const HRESULT hr = outer ? made->inner_.QueryInterface(iid, object) : made->QueryInterface(iid, object);
      owner.Release();
      return hr;
    });
  }

  HRESULT QueryInterface(REFIID iid, void** object) override {
    return outer_ ? outer_->QueryInterface(iid, object) : Find(iid, object);
  }
  ULONG AddRef() override { return outer_ ? outer_->AddRef() : ++references_; }
  ULONG Release() override { return outer_ ? outer_->Release() : Drop(); }

 private:
  class Inner final : public IUnknown {
   public:
    explicit Inner(ServerObject& self) : self_(self) {}
    HRESULT QueryInterface(REFIID iid, void** object) override {
      if (object && iid == IID_IUnknown) {
        *object = this;
        AddRef();
        return S_OK;
      }
      return self_.Find(iid, object);
    }
    ULONG AddRef() override { return ++self_.references_; }
    ULONG Release() override { return self_.Drop(); }

   private:
    ServerObject& self_;
  };

  explicit ServerObject(IUnknown* outer) : outer_(outer), inner_(*this) { LockModule(); }

  HRESULT Find(REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = this->FindInterface(iid);
    if (!*object) return E_NOINTERFACE;
    AddRef();
    return S_OK;
  }

  // The object counts as alive until it is wholly destroyed, so that the library
  // is not unloaded under its destructor.
  ULONG Drop() {
    const ULONG left = --references_;
    if (left == 0) {
      delete this;
      UnlockModule();
    }
    return left;
  }

  IUnknown* outer_;
  Inner inner_;
  std::atomic<ULONG> references_{0};
};

template <class T>
struct Releaser {
  void operator()(T* object) const { object->Release(); }
};

// A reference to an object of this library, released when it goes.
template <class T>
using OwnObjectRef = std::unique_ptr<T, Releaser<T>>;

// The object of this library behind an interface pointer a caller passed in: a query
// for one of the library's class identifiers hands out the object itself; null for
// objects of another class or origin. What the query returns is trusted only when it
// is the address of a live object of class T.
template <class T>
OwnObjectRef<T> QueryOwnObject(IUnknown* unknown, REFCLSID clsid) {
  void* object = nullptr;
  if (!unknown || FAILED(unknown->QueryInterface(clsid, &object)) || !object) return nullptr;
  if (!OwnObjects<T>::Contains(object)) {
    // A foreign object that answers every query: release what it handed out.
    static_cast<IUnknown*>(object)->Release();
    return nullptr;
  }
  return OwnObjectRef<T>(static_cast<T*>(object));
}

}  // namespace vantor
