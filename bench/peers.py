"""The lxml that the benchmarks compare with: Debian's python3-lxml, run on the interpreter running the
benchmark whenever it loads there, so that both sides share one interpreter and its speed."""
import os
import shutil
import subprocess
import sys

FOLDER = "import os, lxml; print(os.path.dirname(os.path.dirname(lxml.__file__)))"


def run(python, code, env=None):
    return subprocess.run([python, "-c", code], capture_output=True, text=True, env=env)


def lxml_runner():
    """(interpreter, environment) that imports lxml.etree, or None. When lxml is not installed for the
    running interpreter, the lxml of the system's `python3` is put on its path if it loads there, else that
    interpreter runs lxml itself."""
    if run(sys.executable, "import lxml.etree").returncode == 0:
        return sys.executable, None
    for other in (shutil.which("python3"), "/usr/bin/python3"):
        if not other or run(other, "import lxml.etree").returncode != 0:
            continue
        env = dict(os.environ, PYTHONPATH=run(other, FOLDER).stdout.strip())
        if run(sys.executable, "import lxml.etree", env).returncode == 0:
            return sys.executable, env
        return other, None
    return None
