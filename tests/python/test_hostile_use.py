"""Hostile calls over the whole surface (hostile_calls.py) end in results or Python exceptions: run in a
process and a temporary folder of their own, so that a crash is reported with the type it happened on."""
import os
import subprocess
import sys
import tempfile
import textwrap
import unittest


class HostileUseTest(unittest.TestCase):
    def test_every_member_survives_hostile_calls(self):
        here = os.path.dirname(os.path.abspath(__file__))
        env = dict(os.environ)
        env["PYTHONPATH"] = os.pathsep.join(os.path.abspath(p) for p in sys.path if p)
        with tempfile.TemporaryDirectory() as folder:
            out = subprocess.run([sys.executable, os.path.join(here, "hostile_calls.py")], cwd=folder, env=env,
                                 capture_output=True, text=True, timeout=1800)
        self.assertEqual(out.returncode, 0, out.stderr[-6000:])
        self.assertGreater(int(out.stdout.split()[-1]), 100000)  # the calls made


# Python code that the bridge runs while it builds a list of its own, and that walks every list and tuple the
# collector knows: a container with empty slots crashes it, so each case runs in a process of its own.
WALK = """
import gc, os.path
import pexalo.svg as svg

def walk(*_):
    for obj in gc.get_objects():
        if type(obj) in (list, tuple):
            for item in obj:
                pass
"""

UNFINISHED_CASES = [
    ("hook folders, each joined by Python code", """
join = os.path.join
os.path.join = lambda *parts: walk() or join(*parts)
svg.get_pyinstaller_hook_dirs()
"""),
    ("the texts of refused overloads, one made by a __str__", """
class Refusal(Exception):
    def __str__(self):
        walk()
        return "refused"

class Posing:
    @property
    def __class__(self):
        raise Refusal()

try:
    svg.SVGDocument(Posing())
except TypeError as error:
    assert "refused" in str(error), error
"""),
]


class UnfinishedContainerTest(unittest.TestCase):
    def test_python_code_run_meanwhile_never_meets_an_empty_slot(self):
        for name, case in UNFINISHED_CASES:
            with self.subTest(name):
                code = textwrap.dedent(WALK + case) + "\nprint('ok')\n"
                done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=120)
                self.assertEqual((done.returncode, done.stdout.strip()), (0, "ok"), done.stderr[-2000:])


if __name__ == "__main__":
    unittest.main()
