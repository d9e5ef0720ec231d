"""Members found by name in any case, Python values passed as variants and back, and
failures raised with their status codes and descriptions."""

import pathlib

import pytest

import vantor
from swf_file import edit_text_flags, read_swf

E_FAIL = -0x7FFFBFFB
E_POINTER = -0x7FFFBFFD
E_INVALIDARG = -0x7FF8FFA9
DISP_E_TYPEMISMATCH = -0x7FFDFFFB
DISP_E_UNKNOWNNAME = -0x7FFDFFFA
DISP_E_OVERFLOW = -0x7FFDFFF6
DISP_E_BADPARAMCOUNT = -0x7FFDFFF2
DISP_E_BADVARTYPE = -0x7FFDFFF8
CO_E_CLASSSTRING = -0x7FFBFE0D


@pytest.fixture
def movie():
    with vantor.Dispatch(vantor.SWF_MOVIE) as m:
        yield m


@pytest.fixture
def shape():
    with vantor.Dispatch(vantor.SWF_OBJECT) as s:
        yield s


def write(movie, path) -> pathlib.Path:
    movie.WriteMovie(vantor.WRITE_GUARD, str(path))
    return path


def test_classes_by_identifier_in_any_case():
    for progid, cls in [("Vantor.swfMovie", vantor.swfMovie), ("vantor.SWFOBJECT.1", vantor.swfObject),
                        ("VANTOR.swfAction", vantor.swfAction)]:
        with vantor.Dispatch(progid) as made:
            assert type(made) is cls


def test_members_by_name_in_any_case(movie, shape):
    shape.makerectangle(0, 0, 100, 100)
    assert shape.OBJECTTYPE == shape.ObjectType == 3310
    assert movie.FileName == movie.filename == "test.swf"
    movie.FILENAME = "other.swf"  # accepted, changes nothing
    assert movie.filename == "test.swf"
    method = movie.writemovie
    assert callable(method) and method.__name__ == "writemovie"


def test_int_and_str_arguments(movie, shape, tmp_path):
    movie.SetSize(6000, "4000")  # a numeric string converts
    shape.MakeEditText(0, 0, 2000, 400, "Grüße €")
    movie.AddObject(shape)
    swf = read_swf(write(movie, tmp_path / "Grüße.swf"))
    assert swf.frame_size == (0, 6000, 0, 4000)
    # Text reaches the movie in the 8-bit code page, Windows-1252 unless set otherwise.
    assert "Grüße €".encode("cp1252") + b"\0" in swf.bodies("DefineEditText")[0]


@pytest.mark.parametrize("editable, read_only", [(True, False), (False, True), (1, False), (0, True)])
def test_bool_arguments(movie, shape, tmp_path, editable, read_only):
    shape.MakeEditText(0, 0, 2000, 400, "x")
    shape.SetEditTextEditable(editable)
    movie.AddObject(shape)
    flags = edit_text_flags(read_swf(write(movie, tmp_path / "edit.swf")).bodies("DefineEditText")[0])
    assert bool(flags & 0x08) == read_only


def test_bytes_and_none_results(movie, tmp_path):
    (tmp_path / "ten.bin").write_bytes(bytes(range(10)))
    content = movie.ReadFileContent(str(tmp_path / "ten.bin"))
    assert type(content) is bytes and content == bytes(range(10)) + b"\0"
    assert movie.ReadFileContent(str(tmp_path / "missing.bin")) is None
    movie.SetTempDir(str(tmp_path) + "/")
    movie.WriteMovie(vantor.WRITE_GUARD, str(tmp_path / "test.swf"))
    assert movie.Content == (tmp_path / "test.swf").read_bytes() + b"\0"


def test_objects_as_arguments(movie, shape, tmp_path):
    with vantor.Dispatch(vantor.SWF_ACTION) as action:
        action.MakeActionStop()
        movie.AddAction(action)
    shape.MakeCircle(500, 500, 200)
    movie.AddObject(shape)
    assert read_swf(write(movie, tmp_path / "objects.swf")).names() == [
        "DoAction", "DefineShape3", "PlaceObject2", "ShowFrame", "End"]


@pytest.mark.parametrize("call, hresult, words", [
    # The member's own failure, with the reason it left.
    (lambda m, s, t: m.WriteMovie(vantor.WRITE_GUARD, str(t / "no" / "such.swf")), E_FAIL, "such.swf"),
    (lambda m, s, t: s.MakeSound(str(t / "missing.wav")), E_POINTER, "missing.wav"),
    (lambda m, s, t: m.SetTempDir("x" * 300), E_INVALIDARG, "255"),
    # A movie, None or a number where a swfObject belongs.
    (lambda m, s, t: m.AddObject(m), E_POINTER, ""),
    (lambda m, s, t: m.AddObject(None), E_POINTER, ""),
    # Arguments the run time cannot convert, by their position.
    (lambda m, s, t: m.SetSize("wide", 10), DISP_E_TYPEMISMATCH, "argument 1"),
    (lambda m, s, t: m.SetFrameBkColor(0, 256, 0), DISP_E_OVERFLOW, "argument 2"),
    (lambda m, s, t: m.SetSize(0, 1 << 40), DISP_E_OVERFLOW, "argument 2"),
    (lambda m, s, t: m.SetTempDir(b"bytes"), DISP_E_TYPEMISMATCH, "argument 1"),
    (lambda m, s, t: m.SetSize(1.5, 2), DISP_E_BADVARTYPE, "float"),
    (lambda m, s, t: m.setsize(1), DISP_E_BADPARAMCOUNT, "number of parameters"),
    (lambda m, s, t: vantor.Dispatch("Vantor.NoSuchClass"), CO_E_CLASSSTRING, "Vantor.NoSuchClass"),
])
def test_failures_raise_with_code_and_description(movie, shape, tmp_path, call, hresult, words):
    with pytest.raises(vantor.VantorError) as raised:
        call(movie, shape, tmp_path)
    assert raised.value.hresult == hresult
    assert words in raised.value.description
    assert f"0x{hresult & 0xFFFFFFFF:08X}" in str(raised.value)


def test_unknown_member_is_an_attribute_error(movie):
    with pytest.raises(AttributeError) as raised:
        movie.NoSuchMember
    assert isinstance(raised.value, vantor.VantorError) and raised.value.hresult == DISP_E_UNKNOWNNAME
    assert not hasattr(movie, "NoSuchMember")
    with pytest.raises(vantor.MemberNotFoundError):
        movie.NoSuchProperty = 1


def test_help_and_hints_come_from_the_type_library():
    assert vantor.swfObject.MakeCircle.__doc__.startswith("Makes the object a circle")
    assert "center_x I4" in vantor.swfObject.MakeCircle.__doc__
    assert vantor.swfMovie.filename.__doc__.startswith("The name of the file MakeMovie writes")
    assert vantor.swfMovie.AddObject.__annotations__["pUnk"] == "Object"
    assert vantor.WRITE_GUARD == 0x1F2E3D4C
    # Every member says what it does in a sentence, beyond its type line.
    for cls in (vantor.swfMovie, vantor.swfObject, vantor.swfAction):
        for name, member in vars(cls).items():
            if not name.startswith("_") and (callable(member) or isinstance(member, property)):
                sentence = member.__doc__.split("\n")[0]
                if isinstance(member, property):
                    sentence = sentence.rsplit(" (", 1)[0]  # the type follows in parentheses
                assert sentence.endswith(".") and " " in sentence, f"{cls.__name__}.{name}: {sentence}"


@pytest.mark.parametrize("make", [
    lambda: vantor.swfMovie(4096), lambda: vantor.swfObject(b"Vantor.swfObject"), lambda: vantor.Object(),
    lambda: vantor.Object(None), lambda: vantor.Object(4096), lambda: vantor.swfAction("Vantor.swfMovie"),
    lambda: vantor.Dispatch(4096),
], ids=["int", "bytes", "nothing", "None", "Object int", "another class", "Dispatch int"])
def test_objects_are_made_only_by_identifier(make):
    with pytest.raises(TypeError):
        make()


def test_classes_make_objects_of_their_own(tmp_path):
    with vantor.swfMovie() as made, vantor.Object("vantor.swfmovie") as plain:
        assert type(made) is vantor.swfMovie and type(plain) is vantor.Object
        for movie in (made, plain):
            movie.SetSize(4000, 3000)
            assert read_swf(write(movie, tmp_path / "m.swf")).frame_size == (0, 4000, 0, 3000)


def test_paths_are_file_names(picture, tmp_path):
    for name, path in (("str", str), ("path", pathlib.Path)):
        with vantor.swfMovie() as movie, vantor.swfObject() as shape:
            shape.MakePicture(0, 0, 2000, 2000, 20, 20, path(picture))
            movie.AddObject(shape)
            movie.WriteMovie(vantor.WRITE_GUARD, path(tmp_path / f"{name}.swf"))
    assert (tmp_path / "path.swf").read_bytes() == (tmp_path / "str.swf").read_bytes()
    assert open(picture, "rb").read() in (tmp_path / "path.swf").read_bytes()


def test_keywords_name_parameters_in_any_case(tmp_path):
    with vantor.swfMovie() as typed, vantor.Object("Vantor.swfMovie") as plain, vantor.swfMovie() as positional:
        for movie in (typed, plain):
            movie.SetFrameBkColor(10, BLUE=30, green=20)
            movie.WriteMovie(FName=str(tmp_path / f"{type(movie).__name__}.swf"), FUSE=vantor.WRITE_GUARD)
            with pytest.raises(TypeError, match="colour"):
                movie.SetSize(1, colour=2)
        positional.SetFrameBkColor(10, 20, 30)
        expected = write(positional, tmp_path / "positional.swf").read_bytes()
        assert (tmp_path / "swfMovie.swf").read_bytes() == expected
        assert (tmp_path / "Object.swf").read_bytes() == expected


def test_errors_show_their_code_and_description(movie):
    with pytest.raises(vantor.VantorError) as raised:
        movie.SetSize(1 << 40, 0)
    error = raised.value
    assert error.hresult == DISP_E_OVERFLOW and "does not fit 32 bits" in error.description
    assert str(error) == f"0x{DISP_E_OVERFLOW & 0xFFFFFFFF:08X}: {error.description}"
