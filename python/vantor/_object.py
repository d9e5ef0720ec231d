"""An object of a registered class, called late bound: every member is found by
name through GetIDsOfNames, whatever its case, and called through Invoke."""

from __future__ import annotations

import ctypes

from . import _runtime as rt
from ._errors import MemberNotFoundError, VantorError
from ._variant import Arguments, take_value


class Object:
    """A reference to an automation object. The reference is released when the
    Python object goes away, or at the end of a `with` block."""

    PROGID: str | None = None
    IID: str | None = None
    _properties: frozenset[str] = frozenset()
    _typed: list[type[Object]] = []

    def __init_subclass__(cls, **kwargs):
        super().__init_subclass__(**kwargs)
        if cls.__dict__.get("IID"):
            Object._typed.append(cls)

    def __init__(self, pointer: int):
        object.__setattr__(self, "_pointer", pointer)
        object.__setattr__(self, "_ids", {})

    def __enter__(self):
        return self

    def __exit__(self, *exc_info) -> None:
        self._release()

    def __del__(self):
        try:
            self._release()
        except Exception:
            pass  # the run time may already be gone while the interpreter shuts down

    def __repr__(self) -> str:
        pointer = self.__dict__.get("_pointer")
        state = f"at 0x{pointer:x}" if pointer else "released"
        return f"<vantor.{type(self).__name__} {state}>"

    def __getattr__(self, name: str):
        if name.startswith("_"):
            raise AttributeError(name)
        dispid = self._dispid(name)
        if name.lower() in self._properties:
            return self._invoke(dispid, rt.DISPATCH_PROPERTYGET, ())
        if self.IID is None:
            # An interface without a class here: read it as a property if it is one.
            try:
                return self._invoke(dispid, rt.DISPATCH_PROPERTYGET, ())
            except VantorError as error:
                if error.hresult != rt.DISP_E_MEMBERNOTFOUND:
                    raise
        return self._method(name, dispid)

    def __setattr__(self, name: str, value) -> None:
        if name.startswith("_") or isinstance(getattr(type(self), name, None), property):
            object.__setattr__(self, name, value)
        else:
            self._put(name, value)

    def _method(self, name: str, dispid: int):
        def call(*args):
            return self._invoke(dispid, rt.DISPATCH_METHOD, args)

        call.__name__ = name
        return call

    def _live(self) -> int:
        pointer = self.__dict__.get("_pointer")
        if not pointer:
            raise VantorError(rt.E_POINTER, "the object has been released")
        return pointer

    def _release(self) -> None:
        pointer = self.__dict__.get("_pointer")
        if pointer:
            object.__setattr__(self, "_pointer", None)
            rt.release(pointer)

    def _dispid(self, name: str) -> int:
        ids = self.__dict__["_ids"]
        if name not in ids:
            hr, dispid = rt.get_ids_of_names(self._live(), name)
            if hr < 0:
                raise MemberNotFoundError(hr, f"{type(self).__name__} has no member {name!r}")
            ids[name] = dispid
        return ids[name]

    def _call(self, name: str, *args):
        return self._invoke(self._dispid(name), rt.DISPATCH_METHOD, args)

    def _get(self, name: str):
        return self._invoke(self._dispid(name), rt.DISPATCH_PROPERTYGET, ())

    def _put(self, name: str, value) -> None:
        self._invoke(self._dispid(name), rt.DISPATCH_PROPERTYPUT, (value,))

    def _invoke(self, dispid: int, flags: int, args: tuple):
        runtime = rt.runtime()
        pointer = self._live()
        arguments = Arguments(runtime, args)
        named = ctypes.c_int32(rt.DISPID_PROPERTYPUT)
        params = rt.DISPPARAMS(arguments.array, None, len(args), 0)
        if flags == rt.DISPATCH_PROPERTYPUT:
            params.rgdispidNamedArgs = ctypes.pointer(named)
            params.cNamedArgs = 1
        result = rt.VARIANT()
        exception = rt.EXCEPINFO()
        argument_error = ctypes.c_uint32(0)
        try:
            hr = rt.invoke(pointer, dispid, flags, params, result, exception, argument_error)
        finally:
            arguments.free()
        if hr < 0:
            raise _failure(runtime, hr, exception, len(args) - argument_error.value)
        return take_value(runtime, result)


def _failure(runtime: rt.Runtime, hr: int, exception: rt.EXCEPINFO, argument: int) -> VantorError:
    if hr == rt.DISP_E_EXCEPTION:
        # The member itself failed: its code and the description it left.
        description = runtime.read_string(exception.bstrDescription)
        for bstr in (exception.bstrSource, exception.bstrDescription, exception.bstrHelpFile):
            runtime.SysFreeString(bstr)
        return VantorError(exception.scode or hr, description)
    description = runtime.take_error_description()
    if not description and hr in (rt.DISP_E_TYPEMISMATCH, rt.DISP_E_OVERFLOW):
        description = f"{VantorError(hr).description.rstrip('.')} (argument {argument})."
    return VantorError(hr, description)


def wrap(pointer: int) -> Object:
    """Takes over a reference to an IDispatch: as the class whose interface the
    object answers, else as a plain Object."""
    for cls in Object._typed:
        answer = rt.query_interface(pointer, rt.GUID.parse(cls.IID))
        if answer:
            rt.release(answer)
            return cls(pointer)
    return Object(pointer)


def reference_count(obj: Object) -> int:
    """The object's reference count (as AddRef and Release report it), for finding leaks."""
    pointer = obj._live()
    rt.add_ref(pointer)
    return rt.release(pointer)
