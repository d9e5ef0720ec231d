"""The automation run time (libvantorrt.so) through ctypes: its C functions, the
layouts of its variants, strings and arrays, and calls through function tables."""

from __future__ import annotations

import ctypes
import os
import uuid
from ctypes import (POINTER, Structure, Union, c_int16, c_int32, c_uint8, c_uint16,
                    c_uint32, c_void_p)

HRESULT = c_int32


def _signed(code: int) -> int:
    return code - (1 << 32) if code & 0x80000000 else code


S_OK = 0
E_NOINTERFACE = _signed(0x80004002)
E_POINTER = _signed(0x80004003)
DISP_E_MEMBERNOTFOUND = _signed(0x80020003)
DISP_E_TYPEMISMATCH = _signed(0x80020005)
DISP_E_BADVARTYPE = _signed(0x80020008)
DISP_E_EXCEPTION = _signed(0x80020009)
DISP_E_OVERFLOW = _signed(0x8002000A)

VT_EMPTY, VT_NULL, VT_I2, VT_I4, VT_BSTR, VT_DISPATCH, VT_ERROR, VT_BOOL = 0, 1, 2, 3, 8, 9, 10, 11
VT_UNKNOWN, VT_UI1, VT_INT, VT_HRESULT, VT_ARRAY = 13, 17, 22, 25, 0x2000

DISPATCH_METHOD, DISPATCH_PROPERTYGET, DISPATCH_PROPERTYPUT = 1, 2, 4
DISPID_PROPERTYPUT = -3


class GUID(Structure):
    _fields_ = [("Data1", c_uint32), ("Data2", c_uint16), ("Data3", c_uint16), ("Data4", c_uint8 * 8)]

    @classmethod
    def parse(cls, text: str) -> GUID:
        u = uuid.UUID(text)
        return cls(u.time_low, u.time_mid, u.time_hi_version, (c_uint8 * 8)(*u.bytes[8:]))


IID_IUnknown = GUID.parse("{00000000-0000-0000-C000-000000000046}")
IID_IDispatch = GUID.parse("{00020400-0000-0000-C000-000000000046}")
IID_NULL = GUID()


class _Value(Union):
    _fields_ = [("lVal", c_int32), ("iVal", c_int16), ("bVal", c_uint8), ("boolVal", c_int16),
                ("pointer", c_void_p)]


class VARIANT(Structure):
    _anonymous_ = ("value",)
    _fields_ = [("vt", c_uint16), ("wReserved1", c_uint16), ("wReserved2", c_uint16),
                ("wReserved3", c_uint16), ("value", _Value)]


class _Bound(Structure):
    _fields_ = [("cElements", c_uint32), ("lLbound", c_int32)]


class SAFEARRAY(Structure):
    _fields_ = [("cDims", c_uint16), ("fFeatures", c_uint16), ("cbElements", c_uint32),
                ("cLocks", c_uint32), ("pvData", c_void_p), ("rgsabound", _Bound * 1)]


class DISPPARAMS(Structure):
    _fields_ = [("rgvarg", POINTER(VARIANT)), ("rgdispidNamedArgs", POINTER(c_int32)),
                ("cArgs", c_uint32), ("cNamedArgs", c_uint32)]


class EXCEPINFO(Structure):
    _fields_ = [("wCode", c_uint16), ("wReserved", c_uint16), ("bstrSource", c_void_p),
                ("bstrDescription", c_void_p), ("bstrHelpFile", c_void_p), ("dwHelpContext", c_uint32),
                ("pvReserved", c_void_p), ("pfnDeferredFillIn", c_void_p), ("scode", c_int32)]


# Function-table slots: IUnknown's three, then IDispatch's four.
_QUERY_INTERFACE = (0, ctypes.CFUNCTYPE(HRESULT, c_void_p, POINTER(GUID), POINTER(c_void_p)))
_ADD_REF = (1, ctypes.CFUNCTYPE(c_uint32, c_void_p))
_RELEASE = (2, ctypes.CFUNCTYPE(c_uint32, c_void_p))
_GET_IDS_OF_NAMES = (5, ctypes.CFUNCTYPE(HRESULT, c_void_p, POINTER(GUID), POINTER(c_void_p), c_uint32,
                                         c_uint32, POINTER(c_int32)))
_INVOKE = (6, ctypes.CFUNCTYPE(HRESULT, c_void_p, c_int32, POINTER(GUID), c_uint32, c_uint16,
                               POINTER(DISPPARAMS), POINTER(VARIANT), POINTER(EXCEPINFO), POINTER(c_uint32)))


def _slot(pointer: int, entry):
    index, prototype = entry
    table = ctypes.cast(pointer, POINTER(POINTER(c_void_p))).contents
    return prototype(table[index])


def query_interface(pointer: int, iid: GUID) -> int | None:
    """A new reference to the interface, or None when the object has none."""
    out = c_void_p()
    hr = _slot(pointer, _QUERY_INTERFACE)(pointer, ctypes.byref(iid), ctypes.byref(out))
    return out.value if hr >= 0 and out.value else None


def add_ref(pointer: int) -> int:
    return _slot(pointer, _ADD_REF)(pointer)


def release(pointer: int) -> int:
    return _slot(pointer, _RELEASE)(pointer)


def get_ids_of_names(pointer: int, *names: str) -> tuple[int, list[int]]:
    """(HRESULT, dispatch ids) of a member name followed by names of its parameters."""
    texts = [utf16(name) for name in names]
    array = (c_void_p * len(texts))(*(ctypes.cast(text, c_void_p) for text in texts))
    ids = (c_int32 * len(texts))(*([-1] * len(texts)))
    hr = _slot(pointer, _GET_IDS_OF_NAMES)(pointer, ctypes.byref(IID_NULL), array, len(texts), 0, ids)
    return hr, list(ids)


def invoke(pointer: int, dispid: int, flags: int, params: DISPPARAMS, result: VARIANT,
           exception: EXCEPINFO, argument_error: c_uint32) -> int:
    return _slot(pointer, _INVOKE)(pointer, dispid, ctypes.byref(IID_NULL), 0, flags, ctypes.byref(params),
                                   ctypes.byref(result), ctypes.byref(exception), ctypes.byref(argument_error))


def utf16(text: str) -> ctypes.Array:
    """A terminated buffer of 16-bit characters."""
    encoded = text.encode("utf-16-le", "surrogatepass") + b"\0\0"
    return ctypes.create_string_buffer(encoded, len(encoded))


class Runtime:
    """The C functions of the loaded run time."""

    def __init__(self, library: ctypes.CDLL):
        self.library = library
        self._declare("SysAllocStringLen", c_void_p, c_void_p, c_uint32)
        self._declare("SysFreeString", None, c_void_p)
        self._declare("SysStringLen", c_uint32, c_void_p)
        self._declare("VariantInit", None, POINTER(VARIANT))
        self._declare("VariantClear", HRESULT, POINTER(VARIANT))
        self._declare("SafeArrayCreateVector", POINTER(SAFEARRAY), c_uint16, c_int32, c_uint32)
        self._declare("SafeArrayDestroy", HRESULT, POINTER(SAFEARRAY))
        self._declare("GetErrorDescription", HRESULT, POINTER(c_void_p))
        self._declare("CreateByProgID", HRESULT, c_void_p, POINTER(GUID), POINTER(c_void_p))
        self._declare("CoFreeUnusedLibraries", None)

    def _declare(self, name, result, *arguments):
        function = getattr(self.library, name)
        function.restype = result
        function.argtypes = arguments
        setattr(self, name, function)

    def alloc_string(self, text: str) -> int:
        encoded = text.encode("utf-16-le", "surrogatepass")
        bstr = self.SysAllocStringLen(encoded, len(encoded) // 2)
        if not bstr:
            raise MemoryError("no memory for an automation string")
        return bstr

    def read_string(self, bstr: int | None) -> str:
        if not bstr:
            return ""
        return ctypes.string_at(bstr, self.SysStringLen(bstr) * 2).decode("utf-16-le", "surrogatepass")

    def take_error_description(self) -> str:
        """The description the last failing call left in this thread's error object."""
        bstr = c_void_p()
        if self.GetErrorDescription(ctypes.byref(bstr)) != S_OK:
            return ""
        try:
            return self.read_string(bstr.value)
        finally:
            self.SysFreeString(bstr)


def _candidates():
    configured = os.environ.get("VANTOR_RUNTIME")
    if configured:
        yield configured
        return
    try:
        from ._installed import RUNTIME_FROM_PACKAGE
    except ImportError:
        pass
    else:
        yield os.path.normpath(os.path.join(os.path.dirname(__file__), RUNTIME_FROM_PACKAGE))
    # The dynamic loader's own search: LD_LIBRARY_PATH and the system's library folders.
    yield "libvantorrt.so.1"


_runtime: Runtime | None = None


def runtime() -> Runtime:
    """The run time, loaded on first use: the file VANTOR_RUNTIME names, else the one
    installed beside this package, else libvantorrt.so.1 wherever the loader finds it."""
    global _runtime
    if _runtime is None:
        errors = []
        for candidate in _candidates():
            try:
                library = ctypes.CDLL(candidate)
            except OSError as error:
                errors.append(str(error))
                continue
            _runtime = Runtime(library)
            break
        else:
            raise RuntimeNotFoundError(
                "Vantor's run time libvantorrt.so was not found (" + "; ".join(errors)
                + "); set VANTOR_RUNTIME to its path")
    return _runtime


class RuntimeNotFoundError(OSError):
    """The run time library cannot be loaded."""
