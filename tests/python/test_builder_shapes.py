"""The builders' call shapes, in a process of their own where every entry point binds its not-supported
default before any type is used: what the binding hands over, apart from what the builders then do."""
import os
import subprocess
import sys
import unittest


class CallShapeTest(unittest.TestCase):
    def test_call_shapes(self):
        here = os.path.dirname(os.path.abspath(__file__))
        for module in ("builder_call_shapes", "builder_core_shapes"):
            with self.subTest(module=module):
                out = subprocess.run([sys.executable, "-m", "unittest", "-q", module], cwd=here,
                                     capture_output=True, text=True)
                self.assertEqual(out.returncode, 0, out.stderr[-20000:])


if __name__ == "__main__":
    unittest.main()
