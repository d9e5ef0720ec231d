"""The exception a failing call raises."""

from __future__ import annotations

from . import _runtime as rt

# What the run time's status codes mean, for failures that leave no description.
_MEANINGS = {
    rt._signed(0x80004001): "Not implemented.",
    rt._signed(0x80004002): "No such interface supported.",
    rt._signed(0x80004003): "Invalid pointer.",
    rt._signed(0x80004005): "Unspecified error.",
    rt._signed(0x8007000E): "Not enough memory.",
    rt._signed(0x80070057): "The parameter is incorrect.",
    rt._signed(0x80040154): "Class not registered.",
    rt._signed(0x800401F3): "Invalid class string.",
    rt._signed(0x800401F8): "The library registered for the class cannot be loaded.",
    rt._signed(0x800401F9): "The library registered for the class has no class objects.",
    rt._signed(0x80020003): "Member not found.",
    rt._signed(0x80020004): "Parameter not found.",
    rt._signed(0x80020005): "Type mismatch.",
    rt._signed(0x80020006): "Unknown name.",
    rt._signed(0x80020008): "Bad variable type.",
    rt._signed(0x8002000A): "Out of present range.",
    rt._signed(0x8002000E): "Invalid number of parameters.",
    rt._signed(0x8002801D): "Library not registered.",
    rt._signed(0x80029C4A): "Error loading type library.",
}


class VantorError(Exception):
    """A call that failed: `hresult` is its status code (negative, as the run time
    returns it) and `description` says why."""

    def __init__(self, hresult: int, description: str = ""):
        self.hresult = hresult
        self.description = description or _MEANINGS.get(hresult, "")
        super().__init__(f"0x{hresult & 0xFFFFFFFF:08X}: {self.description}")


class MemberNotFoundError(VantorError, AttributeError):
    """The object has no member of that name."""
