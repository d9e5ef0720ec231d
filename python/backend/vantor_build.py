"""The build backend of the package vantor: it makes the wheel with the standard
library alone, so that `pip install` works offline in any environment, a fresh
virtual one included. The package is pure Python; its version is the one in
vantor/__init__.py."""

from __future__ import annotations

import base64
import hashlib
import re
import zipfile
from pathlib import Path

_SOURCE = Path(__file__).resolve().parent.parent
_NAME = "vantor"


def _version() -> str:
    text = (_SOURCE / _NAME / "__init__.py").read_text(encoding="utf-8")
    return re.search(r'^__version__ = "([^"]+)"$', text, re.MULTILINE).group(1)


def _dist_info() -> str:
    return f"{_NAME}-{_version()}.dist-info"


def _metadata_files() -> dict[str, bytes]:
    metadata = (
        "Metadata-Version: 2.1\n"
        f"Name: {_NAME}\n"
        f"Version: {_version()}\n"
        "Summary: Build SWF movies with Vantor's automation classes from Python\n"
        "Requires-Python: >=3.9\n"
        "Description-Content-Type: text/markdown\n"
        "\n" + (_SOURCE / "README.md").read_text(encoding="utf-8"))
    wheel = "Wheel-Version: 1.0\nGenerator: vantor_build\nRoot-Is-Purelib: true\nTag: py3-none-any\n"
    return {f"{_dist_info()}/METADATA": metadata.encode(), f"{_dist_info()}/WHEEL": wheel.encode()}


def prepare_metadata_for_build_wheel(metadata_directory, config_settings=None):
    for name, data in _metadata_files().items():
        path = Path(metadata_directory) / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
    return _dist_info()


def _record_line(name: str, data: bytes) -> str:
    digest = base64.urlsafe_b64encode(hashlib.sha256(data).digest()).rstrip(b"=").decode()
    return f"{name},sha256={digest},{len(data)}\n"


def build_wheel(wheel_directory, config_settings=None, metadata_directory=None):
    files = {f"{_NAME}/{path.name}": path.read_bytes()
             for path in sorted((_SOURCE / _NAME).iterdir())
             if path.suffix == ".py" or path.name == "py.typed"}
    files.update(_metadata_files())
    record = f"{_dist_info()}/RECORD"
    files[record] = ("".join(_record_line(name, data) for name, data in files.items()) + f"{record},,\n").encode()
    wheel_name = f"{_NAME}-{_version()}-py3-none-any.whl"
    with zipfile.ZipFile(Path(wheel_directory) / wheel_name, "w", zipfile.ZIP_DEFLATED) as wheel:
        for name, data in files.items():
            wheel.writestr(name, data)
    return wheel_name
