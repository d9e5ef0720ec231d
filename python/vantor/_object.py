"""An object of a registered class, called late bound: every member is found by
name through GetIDsOfNames, whatever its case, and called through Invoke."""

from __future__ import annotations

import ctypes
import functools
import inspect

from . import _runtime as rt
from ._errors import MemberNotFoundError, VantorError
from ._variant import Arguments, take_value


def create(progid: str) -> int:
    """A new reference to the IDispatch of an object of the class registered under
    `progid`, found in the user's registry file and then the machine's."""
    if not isinstance(progid, str):
        raise TypeError(f"a programmatic identifier is a str, not {type(progid).__name__}")
    runtime = rt.runtime()
    pointer = ctypes.c_void_p()
    hr = runtime.CreateByProgID(rt.utf16(progid), ctypes.byref(rt.IID_IDispatch), ctypes.byref(pointer))
    if hr < 0:
        reason = runtime.take_error_description() or VantorError(hr).description
        raise VantorError(hr, f"cannot create {progid}: {reason}")
    return pointer.value


def _any_case(function):
    """Lets a method's keyword arguments name its parameters in any case."""
    parameters = {name.lower(): name for name in inspect.signature(function).parameters}

    @functools.wraps(function)
    def call(self, *args, **kwargs):
        named = {}
        for key, value in kwargs.items():
            name = parameters.get(key.lower(), key)
            if name in named:
                raise TypeError(f"{function.__name__}() got multiple values for argument {name!r}")
            named[name] = value
        return function(self, *args, **named)

    return call


class Object:
    """A reference to an automation object. The reference is released when the
    Python object goes away, or at the end of a `with` block.

    `Object(progid)` creates an object of the class registered under `progid`; a
    class of the type library (`swfMovie()`) creates one of its own class."""

    PROGID: str | None = None
    IID: str | None = None
    _properties: frozenset[str] = frozenset()
    _typed: list[type[Object]] = []

    def __init_subclass__(cls, **kwargs):
        super().__init_subclass__(**kwargs)
        if cls.__dict__.get("IID"):
            Object._typed.append(cls)
        for name, member in list(cls.__dict__.items()):
            if not name.startswith("_") and inspect.isfunction(member):
                setattr(cls, name, _any_case(member))

    def __init__(self, progid: str | None = None):
        object.__setattr__(self, "_pointer", None)
        object.__setattr__(self, "_ids", {})
        progid = self.PROGID if progid is None else progid
        if progid is None:
            raise TypeError("vantor.Object needs the programmatic identifier of the class to create")
        pointer = create(progid)
        if self.IID and not self._answers(pointer, self.IID):
            rt.release(pointer)
            raise TypeError(f"{progid} makes no {type(self).__name__}")
        object.__setattr__(self, "_pointer", pointer)

    @classmethod
    def _adopt(cls, pointer: int) -> Object:
        """Takes over a reference the run time handed out, without creating anything."""
        self = cls.__new__(cls)
        object.__setattr__(self, "_pointer", pointer)
        object.__setattr__(self, "_ids", {})
        return self

    @staticmethod
    def _answers(pointer: int, iid: str) -> bool:
        answer = rt.query_interface(pointer, rt.GUID.parse(iid))
        if answer:
            rt.release(answer)
        return bool(answer)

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
        def call(*args, **kwargs):
            return self._invoke(dispid, rt.DISPATCH_METHOD, args, self._named(name, kwargs))

        call.__name__ = name
        return call

    def _named(self, member: str, kwargs: dict) -> tuple:
        """The keyword arguments as (dispatch id, name, value), their names found among the
        member's parameters whatever their case."""
        if not kwargs:
            return ()
        hr, ids = rt.get_ids_of_names(self._live(), member, *kwargs)
        for name, dispid in zip(kwargs, ids[1:]):
            if hr < 0 and dispid < 0:
                raise TypeError(f"{member}() has no parameter {name!r}")
        if hr < 0:
            raise MemberNotFoundError(hr, f"{type(self).__name__} has no member {member!r}")
        return tuple(zip(ids[1:], kwargs, kwargs.values()))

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
            hr, found = rt.get_ids_of_names(self._live(), name)
            if hr < 0:
                raise MemberNotFoundError(hr, f"{type(self).__name__} has no member {name!r}")
            ids[name] = found[0]
        return ids[name]

    def _call(self, name: str, *args):
        return self._invoke(self._dispid(name), rt.DISPATCH_METHOD, args)

    def _get(self, name: str):
        return self._invoke(self._dispid(name), rt.DISPATCH_PROPERTYGET, ())

    def _put(self, name: str, value) -> None:
        self._invoke(self._dispid(name), rt.DISPATCH_PROPERTYPUT, (value,))

    def _invoke(self, dispid: int, flags: int, args: tuple, named: tuple = ()):
        """Calls the member; `named` holds (dispatch id, name, value) of named arguments."""
        runtime = rt.runtime()
        pointer = self._live()
        arguments = Arguments(runtime, args, tuple((name, value) for _, name, value in named))
        ids = [dispid for dispid, _, _ in named]
        if flags == rt.DISPATCH_PROPERTYPUT:
            ids = [rt.DISPID_PROPERTYPUT]
        named_ids = (ctypes.c_int32 * max(len(ids), 1))(*ids)
        params = rt.DISPPARAMS(arguments.array, named_ids if ids else None, len(arguments.labels), len(ids))
        result = rt.VARIANT()
        exception = rt.EXCEPINFO()
        argument_error = ctypes.c_uint32(0)
        try:
            hr = rt.invoke(pointer, dispid, flags, params, result, exception, argument_error)
        finally:
            arguments.free()
        if hr < 0:
            labels = arguments.labels
            raise _failure(runtime, hr, exception, labels[argument_error.value] if argument_error.value < len(labels)
                           else "")
        return take_value(runtime, result)


def _failure(runtime: rt.Runtime, hr: int, exception: rt.EXCEPINFO, argument: str) -> VantorError:
    if hr == rt.DISP_E_EXCEPTION:
        # The member itself failed: its code and the description it left.
        description = runtime.read_string(exception.bstrDescription)
        for bstr in (exception.bstrSource, exception.bstrDescription, exception.bstrHelpFile):
            runtime.SysFreeString(bstr)
        return VantorError(exception.scode or hr, description)
    description = runtime.take_error_description()
    if not description and hr in (rt.DISP_E_TYPEMISMATCH, rt.DISP_E_OVERFLOW):
        description = f"{VantorError(hr).description.rstrip('.')} ({argument})."
    return VantorError(hr, description)


def wrap(pointer: int) -> Object:
    """Takes over a reference to an IDispatch: as the class whose interface the
    object answers, else as a plain Object."""
    for cls in Object._typed:
        if Object._answers(pointer, cls.IID):
            return cls._adopt(pointer)
    return Object._adopt(pointer)


def reference_count(obj: Object) -> int:
    """The object's reference count (as AddRef and Release report it), for finding leaks."""
    pointer = obj._live()
    rt.add_ref(pointer)
    return rt.release(pointer)
