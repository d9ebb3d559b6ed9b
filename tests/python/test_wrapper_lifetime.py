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
        gc.collect()  # what earlier tests left in cycles would otherwise be freed below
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


class ResultWrappers(unittest.TestCase):
    """A property that returns a managed object makes a new wrapper of its declared type on each read."""

    def test_each_read_holds_its_own_handle_until_it_goes(self):
        doc = svg.SVGDocument()
        rect = svg.SVGRectElement._cast_to(doc.create_element_ns("http://www.w3.org/2000/svg", "rect")).value
        x = rect.x
        before = ctl.live_handles()
        first, second = x.base_val, x.base_val
        self.assertIs(type(first), svg.datatypes.SVGLength)
        self.assertIsNot(first, second)
        self.assertEqual(ctl.live_handles(), before + 2)
        first.value = 3.0
        self.assertEqual(second.value, 3.0)
        del first, second
        self.assertEqual(ctl.live_handles(), before)

    def test_a_result_of_a_type_that_cannot_bind_raises_and_leaks_nothing(self):
        code = """
            import pexalo.svg as svg, _pexalo_testctl as ctl
            ctl.fail_binding("WrpNs_Pexalo.WrpNs_Svg.WrpNs_DataTypes.WrpCs_SVGLengt_0756D689.get_Value")
            doc = svg.SVGDocument()
            rect = svg.SVGRectElement._cast_to(doc.create_element_ns("http://www.w3.org/2000/svg", "rect")).value
            x = rect.x
            before = ctl.live_handles()
            for _ in range(2):
                try:
                    x.base_val
                    raise AssertionError("no TypeError")
                except TypeError as e:
                    assert "get_Value" in str(e), e
            assert ctl.live_handles() == before, (ctl.live_handles(), before)
            print("ok")
        """
        proc = subprocess.run([sys.executable, "-c", textwrap.dedent(code)], env=dict(os.environ),
                              capture_output=True, text=True, timeout=60)
        self.assertEqual(proc.stdout, "ok\n", proc.stdout + proc.stderr)


class FailedRelease(unittest.TestCase):
    def test_an_error_of_a_wrapper_let_go_of_is_reported_with_its_type(self):
        # A device disposed from inside its own flush disposes once the flush is done; the flush failed, so
        # the disposal waits for the next call, here the release of the device's wrapper. Its write fails as
        # well, and the error is reported while the wrapper is being freed: with the type, since the hook
        # would keep the dying object, which would then be freed twice.
        code = """
            import gc, io, sys
            from pexalo.graphix import SizeF
            from pexalo.svg.rendering.image import ImageDevice

            class Full(io.RawIOBase):
                def writable(self):
                    return True
                def seekable(self):
                    return True
                def tell(self):
                    return 0
                def write(self, data):
                    if device is not None:
                        device.__exit__(None, None, None)
                    raise OSError("disk full")

            reported = []
            sys.unraisablehook = lambda u: reported.append((u.exc_type, u.object))
            device = ImageDevice(Full())
            device.begin_page(SizeF(5.0, 5.0))
            try:
                device.flush()
            except OSError:
                pass
            device = None
            gc.collect()
            print([(kind.__name__, repr(what)) for kind, what in reported])
        """
        proc = subprocess.run([sys.executable, "-c", textwrap.dedent(code)], env=dict(os.environ),
                              capture_output=True, text=True, timeout=60)
        expected = "[('OSError', \"<class 'pexalo.svg.rendering.image.ImageDevice'>\")]\n"
        self.assertEqual((proc.returncode, proc.stdout), (0, expected), proc.stderr[-3000:])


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
