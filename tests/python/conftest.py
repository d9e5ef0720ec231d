"""Vantor registered with the build's regsvr into registry files of the tests' own.
CTest gives the paths: VANTOR_RUNTIME (the run time), VANTOR_LIBRARY (the server),
REGSVR (the registration tool) and VANTOR_DUMP (the dump, whose names the tests give
tags)."""

import os
import subprocess

import pytest

FIXTURES = os.path.join(os.path.dirname(__file__), "..", "fixtures")
EXAMPLES = os.path.join(os.path.dirname(__file__), "..", "..", "python", "examples")


def register(registry: str, *flags: str) -> None:
    environment = dict(os.environ, VANTOR_REGISTRY=registry, VANTOR_SYSTEM_REGISTRY=registry)
    subprocess.run([os.environ["REGSVR"], *flags, os.environ["VANTOR_LIBRARY"]], env=environment, check=True,
                   stdout=subprocess.DEVNULL)


@pytest.fixture(scope="session", autouse=True)
def registered(tmp_path_factory):
    """The user's registry of this session, with Vantor in it; no machine registry."""
    folder = tmp_path_factory.mktemp("registry")
    registry = str(folder / "user.reg")
    register(registry)
    os.environ["VANTOR_REGISTRY"] = registry
    os.environ["VANTOR_SYSTEM_REGISTRY"] = str(folder / "no-machine.reg")
    return registry


@pytest.fixture
def picture():
    return os.path.join(FIXTURES, "quadrants.jpg")
