"""Where the package finds the run time, and the classes: the user's registry first,
then the machine's."""

import os
import subprocess
import sys

from conftest import register

CREATE = "import vantor; vantor.Dispatch('Vantor.swfMovie'); print('created')"


def run(code, **environment):
    full = dict(os.environ, PYTHONPATH=os.pathsep.join(sys.path), **environment)
    return subprocess.run([sys.executable, "-c", code], env=full, capture_output=True, text=True)


def test_machine_registry_serves_users_without_their_own(tmp_path):
    machine = str(tmp_path / "machine.reg")
    register(machine, "--system")
    result = run(CREATE, VANTOR_REGISTRY=str(tmp_path / "empty.reg"), VANTOR_SYSTEM_REGISTRY=machine)
    assert result.stdout.strip() == "created", result.stderr
    # Without either, the class is unknown.
    result = run(CREATE, VANTOR_REGISTRY=str(tmp_path / "empty.reg"),
                 VANTOR_SYSTEM_REGISTRY=str(tmp_path / "none.reg"))
    assert "0x800401F3" in result.stderr


def test_users_registry_comes_first_and_gives_way_when_its_library_is_gone(tmp_path):
    machine = tmp_path / "machine.reg"
    register(str(machine), "--system")
    user = tmp_path / "user.reg"
    register(str(user))
    library = os.path.realpath(os.environ["VANTOR_LIBRARY"])
    # The user's registration names a library since removed: the machine's serves.
    user.write_text(user.read_text().replace(library, "/nowhere/libvantor.so"))
    result = run(CREATE, VANTOR_REGISTRY=str(user), VANTOR_SYSTEM_REGISTRY=str(machine))
    assert result.stdout.strip() == "created", result.stderr
    # Both gone: each is told, the user's first.
    machine.write_text(machine.read_text().replace(library, "/elsewhere/libvantor.so"))
    result = run(CREATE, VANTOR_REGISTRY=str(user), VANTOR_SYSTEM_REGISTRY=str(machine))
    assert "0x800401F8" in result.stderr
    assert 0 <= result.stderr.find("/nowhere/libvantor.so") < result.stderr.find("/elsewhere/libvantor.so")


def test_missing_run_time_is_reported(tmp_path):
    result = run(CREATE, VANTOR_RUNTIME=str(tmp_path / "libvantorrt.so"))
    assert "RuntimeNotFoundError" in result.stderr and "VANTOR_RUNTIME" in result.stderr
