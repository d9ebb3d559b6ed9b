"""Wrapper objects own their handles: freed with the object, safe without one, and safe at exit."""

import gc
import os
import subprocess
import sys
import textwrap
import unittest

import _pexalo_testctl as ctl
import pexalo.svg as svg

INTEROP = svg._wrpgen._interop


def wrapper_types():
    """The builtin wrapper types that hold a managed handle."""
    found = []
    for name in dir(INTEROP):
        t = getattr(INTEROP, name)
        if isinstance(t, type) and t.__dict__.get("_pexalo_clr_host", 0) is None:
            found.append(t)
    return found


class HandleOwnership(unittest.TestCase):
    def test_handle_is_freed_with_its_object(self):
        t = wrapper_types()[0]
        before = ctl.live_handles()
        obj = ctl.make("plain", "Pexalo.Tests.Plain", t)
        self.assertEqual(ctl.live_handles(), before + 1)
        self.assertNotEqual(ctl.handle_of(obj), 0)
        del obj
        gc.collect()
        self.assertEqual(ctl.live_handles(), before)

    def test_objects_without_a_handle_refuse_every_member(self):
        for t in wrapper_types():
            bare = t.__new__(t)
            self.assertEqual(ctl.handle_of(bare), 0)
            for name in ("get_type", "__hash__"):
                member = getattr(bare, name, None)
                if member is None:
                    continue
                with self.subTest(type=t.__name__, member=name):
                    with self.assertRaises(RuntimeError) as caught:
                        member()
                    self.assertTrue(str(caught.exception).startswith("Proxy error(NullReferenceException)"))


class Exit(unittest.TestCase):
    def test_exit_with_live_objects(self):
        code = """
            import pexalo.svg as svg, _pexalo_testctl as ctl
            i = svg._wrpgen._interop
            types = [getattr(i, n) for n in dir(i) if getattr(getattr(i, n), "__dict__", {}).get("_pexalo_clr_host", 0) is None]
            kept = [ctl.make("plain", "Pexalo.Tests.Plain", t) for t in types]
            cycle = [kept]
            cycle.append(cycle)
            print("ok", len(kept))
        """
        proc = subprocess.run([sys.executable, "-c", textwrap.dedent(code)], env=dict(os.environ),
                              capture_output=True, text=True, timeout=60)
        self.assertEqual(proc.returncode, 0, proc.stdout + proc.stderr)
        self.assertTrue(proc.stdout.startswith("ok "), proc.stdout + proc.stderr)
        self.assertEqual(proc.stderr, "")


if __name__ == "__main__":
    unittest.main()
