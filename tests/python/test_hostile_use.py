"""Hostile calls over the whole surface (hostile_calls.py) end in results or Python exceptions: run in a
process and a temporary folder of their own, so that a crash is reported with the type it happened on."""
import os
import subprocess
import sys
import tempfile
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


if __name__ == "__main__":
    unittest.main()
