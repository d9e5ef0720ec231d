"""References are released with the Python objects: when a script ends, Vantor holds
no object and may be unloaded."""

import ctypes
import gc
import os

import vantor


def can_unload_now() -> int:
    # The same library the run time loaded: dlopen hands back the loaded copy.
    return ctypes.CDLL(os.environ["VANTOR_LIBRARY"]).DllCanUnloadNow()


def script(path):
    movie = vantor.Dispatch(vantor.SWF_MOVIE)
    shape = vantor.Dispatch(vantor.SWF_OBJECT)
    button = vantor.Dispatch(vantor.SWF_OBJECT)
    action = vantor.Dispatch(vantor.SWF_ACTION)
    shape.MakeRectangle(0, 0, 100, 100)
    button.MakeButtonSimple(shape, 0, 0, 0, 0, 0, 0, 0, 0)
    action.MakeActionPlay()
    button.QueueEvent(action, 6)
    movie.AddObject(shape)
    movie.AddObject(button)
    movie.AddAction(action)
    counts = [vantor.reference_count(o) for o in (movie, shape, button, action)]
    movie.WriteMovie(vantor.WRITE_GUARD, str(path))
    return counts


def test_no_object_is_left_after_a_script(tmp_path):
    gc.collect()
    assert can_unload_now() == 0
    assert script(tmp_path / "a.swf") == [1, 1, 1, 1]  # calls took no references of their own
    assert can_unload_now() == 0
    kept = vantor.Dispatch(vantor.SWF_OBJECT)
    assert can_unload_now() == 1
    del kept
    assert can_unload_now() == 0


def test_with_block_releases_its_object():
    with vantor.Dispatch(vantor.SWF_MOVIE) as movie:
        assert can_unload_now() == 1
    assert can_unload_now() == 0
    assert "released" in repr(movie)
    try:
        movie.GotoFrame(1)
    except vantor.VantorError as error:
        assert "released" in error.description
    else:
        raise AssertionError("a released object was called")
