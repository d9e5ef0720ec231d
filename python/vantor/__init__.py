"""Vantor from Python: create its classes by programmatic identifier and call them
by name, as any automation client does.

    import vantor

    with vantor.Dispatch(vantor.SWF_MOVIE) as movie, vantor.Dispatch(vantor.SWF_OBJECT) as box:
        box.MakeRectangle(0, 0, 2000, 1000)
        box.SetSolidFill(255, 0, 0, 255)
        movie.AddObject(box)
        movie.WriteMovie(vantor.WRITE_GUARD, "box.swf")

Members are found whatever the case of their names; Python int, str, bytes, bool,
None and Vantor objects are passed as variants and come back the same way. A
failing call raises VantorError with the status code and the reason.
"""

from __future__ import annotations

from typing import Literal, overload

from . import _runtime
from ._errors import MemberNotFoundError, VantorError
from ._library import CLASSES, WRITE_GUARD, swfAction, swfMovie, swfObject
from ._object import Object, create, reference_count, wrap
from ._runtime import RuntimeNotFoundError

# The release, the same as the run time's (the install test checks).
__version__ = "1.0.0.1"

SWF_MOVIE = swfMovie.PROGID
SWF_OBJECT = swfObject.PROGID
SWF_ACTION = swfAction.PROGID

__all__ = [
    "CLASSES", "Dispatch", "MemberNotFoundError", "Object", "RuntimeNotFoundError", "SWF_ACTION",
    "SWF_MOVIE", "SWF_OBJECT", "VantorError", "WRITE_GUARD", "free_unused_libraries", "reference_count",
    "swfAction", "swfMovie", "swfObject",
]


@overload
def Dispatch(progid: Literal["Vantor.swfMovie", "Vantor.swfMovie.1"]) -> swfMovie: ...
@overload
def Dispatch(progid: Literal["Vantor.swfObject", "Vantor.swfObject.1"]) -> swfObject: ...
@overload
def Dispatch(progid: Literal["Vantor.swfAction", "Vantor.swfAction.1"]) -> swfAction: ...
@overload
def Dispatch(progid: str) -> Object: ...


def Dispatch(progid: str) -> Object:
    """A new object of the class registered under `progid` (any case), found in the
    user's registry file and then the machine's."""
    return wrap(create(progid))


def free_unused_libraries() -> None:
    """Lets the run time unload the server libraries that no object uses any more.

    Vantor itself, once loaded, stays in the process: its file leases belong to it."""
    _runtime.runtime().CoFreeUnusedLibraries()
