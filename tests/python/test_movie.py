"""Whole movies built from Python, read back."""

import os
import shutil
import subprocess
import sys

import vantor
from conftest import EXAMPLES
from swf_file import read_swf


def test_movie_built_by_a_script(tmp_path, picture):
    path = tmp_path / "script.swf"
    with vantor.Dispatch(vantor.SWF_MOVIE) as movie, vantor.Dispatch(vantor.SWF_OBJECT) as shape, \
            vantor.Dispatch(vantor.SWF_OBJECT) as button, vantor.Dispatch(vantor.SWF_ACTION) as action:
        movie.SetSize(6000, 4000)
        movie.SetFrameRate(2)
        movie.SetFrameBkColor(0, 128, 255)
        action.MakeActionStop()
        movie.AddAction(action)
        shape.MakePicture(0, 0, 6000, 4000, 32, 24, picture)
        movie.AddObject(shape)
        shape.MakeRectangle(100, 100, 600, 600)
        shape.SetSolidFill(255, 0, 0, 255)
        button.MakeButtonSimple(shape, 0, 100, 0, 0, -128, 0, 0, 0)
        action.MakeActionGotoURL("https://localhost/")
        button.QueueEvent(action, 6)
        movie.AddObject(button)
        movie.GotoFrame(1)
        shape.MakeTextSimple("Arial", "Zwei", 100, 100, 400)
        movie.AddObject(shape)
        movie.WriteMovie(vantor.WRITE_GUARD, str(path))

    data = path.read_bytes()
    swf = read_swf(path)
    assert (swf.signature, swf.version, swf.file_length) == (b"FWS", 5, len(data))
    assert (swf.frame_size, swf.frame_rate, swf.frame_count) == ((0, 6000, 0, 4000), 2, 2)
    assert swf.names() == ["SetBackgroundColor", "DoAction", "DefineBitsJPEG2", "DefineShape3", "PlaceObject2",
                           "DefineShape3", "DefineButton2", "PlaceObject2", "ShowFrame", "DefineFont", "DefineFontInfo",
                           "DefineText2", "PlaceObject2", "ShowFrame", "End"]
    assert swf.bodies("SetBackgroundColor") == [bytes([0, 128, 255])]
    assert open(picture, "rb").read() in swf.bodies("DefineBitsJPEG2")[0]  # embedded whole
    assert b"https://localhost/\0" in swf.bodies("DefineButton2")[0]


def run_example(name, *args):
    environment = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path))
    return subprocess.run([sys.executable, os.path.join(EXAMPLES, name), *args], env=environment,
                          capture_output=True, text=True, check=True)


def test_sample_movie_example(tmp_path, picture):
    path = tmp_path / "sample.swf"
    assert run_example("sample_movie.py", str(path), picture).stdout.strip() == str(path)
    swf = read_swf(path)
    assert swf.frame_count == 2 and swf.names().count("DefineButton2") == 2 and swf.names()[-1] == "End"


def test_album_example(tmp_path, picture):
    path = tmp_path / "album.swf"
    run_example("album.py", str(path), f"{picture}=Erste", picture, picture)
    swf = read_swf(path)
    assert (swf.frame_size, swf.frame_rate, swf.frame_count) == ((0, 6000, 0, 4000), 1, 4)
    assert swf.names().count("DefineBitsJPEG2") == 3  # one picture a position
    assert swf.names().count("DefineButton2") == 2 + 4 + 2  # arrows: next, last; all four; first, previous
    assert swf.names()[:2] == ["SetBackgroundColor", "DoAction"]  # white, then stop


def test_file_names_that_are_no_utf8(tmp_path, picture):
    """Names as os.fsdecode gives them (bytes that are no UTF-8 as U+DC80..U+DCFF) reach their files."""
    folder = os.fsencode(tmp_path)
    jpeg, album = os.fsdecode(folder + b"/caf\xe9.jpg"), os.fsdecode(folder + b"/album\xff.swf")
    shutil.copyfile(picture, jpeg)
    with vantor.Dispatch(vantor.SWF_MOVIE) as movie, vantor.Dispatch(vantor.SWF_OBJECT) as shape:
        shape.MakePicture(0, 0, 6000, 4000, 32, 24, jpeg)
        movie.AddObject(shape)
        movie.WriteMovie(vantor.WRITE_GUARD, album)
        assert movie.ReadFileContent(album) == open(folder + b"/album\xff.swf", "rb").read() + b"\0"
    assert sorted(os.listdir(folder)) == [b"album\xff.swf", b"caf\xe9.jpg"]
    assert open(picture, "rb").read() in read_swf(album).bodies("DefineBitsJPEG2")[0]
