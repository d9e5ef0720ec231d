"""Python values to and from the run time's variants."""

from __future__ import annotations

import ctypes
import os

from . import _runtime as rt
from ._errors import VantorError

_INT32 = range(-(1 << 31), 1 << 31)


class Arguments:
    """The variants of one call as the run time takes them: the named arguments first,
    then the positional ones, last first. What they allocate (strings, byte arrays) is
    freed after the call; objects are lent. `labels` names each variant for messages."""

    def __init__(self, runtime: rt.Runtime, values: tuple, named: tuple = ()):
        self._runtime = runtime
        self._strings: list[int] = []
        self._arrays: list = []
        slots = [(f"argument {name!r}", value) for name, value in named]
        slots += [(f"argument {number}", value) for number, value in reversed(list(enumerate(values, 1)))]
        self.labels = [label for label, _ in slots]
        self.array = (rt.VARIANT * max(len(slots), 1))()
        try:
            for position, (label, value) in enumerate(slots):
                self._store(value, self.array[position], label)
        except BaseException:
            self.free()
            raise

    def _store(self, value, variant: rt.VARIANT, label: str) -> None:
        from ._object import Object

        if isinstance(value, os.PathLike):
            # A path is its file name; undecodable bytes stay as surrogate escapes.
            value = os.fsdecode(value)
        if value is None:
            variant.vt = rt.VT_EMPTY
        elif isinstance(value, bool):
            variant.vt = rt.VT_BOOL
            variant.boolVal = -1 if value else 0
        elif isinstance(value, int):
            if value not in _INT32:
                raise VantorError(rt.DISP_E_OVERFLOW, f"{label}: {value} does not fit 32 bits")
            variant.vt = rt.VT_I4
            variant.lVal = value
        elif isinstance(value, str):
            bstr = self._runtime.alloc_string(value)
            self._strings.append(bstr)
            variant.vt = rt.VT_BSTR
            variant.pointer = bstr
        elif isinstance(value, (bytes, bytearray, memoryview)):
            data = bytes(value)
            array = self._runtime.SafeArrayCreateVector(rt.VT_UI1, 0, len(data))
            if not array:
                raise MemoryError("no memory for a byte array")
            self._arrays.append(array)
            ctypes.memmove(array.contents.pvData, data, len(data))
            variant.vt = rt.VT_ARRAY | rt.VT_UI1
            variant.pointer = ctypes.cast(array, ctypes.c_void_p).value
        elif isinstance(value, Object):
            variant.vt = rt.VT_DISPATCH
            variant.pointer = value._live()
        else:
            raise VantorError(rt.DISP_E_BADVARTYPE,
                              f"{label}: a {type(value).__name__} cannot be passed to Vantor")

    def free(self) -> None:
        for bstr in self._strings:
            self._runtime.SysFreeString(bstr)
        for array in self._arrays:
            self._runtime.SafeArrayDestroy(array)
        self._strings.clear()
        self._arrays.clear()


def take_value(runtime: rt.Runtime, variant: rt.VARIANT):
    """The Python value of a result variant, which is cleared: an object returned
    keeps the variant's reference."""
    from ._object import wrap

    vt = variant.vt
    try:
        if vt in (rt.VT_EMPTY, rt.VT_NULL):
            return None
        if vt == rt.VT_BOOL:
            return variant.boolVal != 0
        if vt == rt.VT_I2:
            return variant.iVal
        if vt in (rt.VT_I4, rt.VT_INT, rt.VT_ERROR, rt.VT_HRESULT):
            return variant.lVal
        if vt == rt.VT_UI1:
            return variant.bVal
        if vt == rt.VT_BSTR:
            return runtime.read_string(variant.pointer)
        if vt == rt.VT_ARRAY | rt.VT_UI1:
            if not variant.pointer:
                return None
            array = ctypes.cast(variant.pointer, ctypes.POINTER(rt.SAFEARRAY)).contents
            return ctypes.string_at(array.pvData, array.rgsabound[0].cElements)
        if vt == rt.VT_DISPATCH:
            pointer = variant.pointer
            variant.vt = rt.VT_EMPTY
            return wrap(pointer) if pointer else None
        if vt == rt.VT_UNKNOWN:
            dispatch = rt.query_interface(variant.pointer, rt.IID_IDispatch) if variant.pointer else None
            if variant.pointer and not dispatch:
                raise VantorError(rt.E_NOINTERFACE, "the object returned cannot be called by name")
            return wrap(dispatch) if dispatch else None
        raise VantorError(rt.DISP_E_BADVARTYPE, f"a variant of type {vt:#x} has no Python value")
    finally:
        runtime.VariantClear(ctypes.byref(variant))
