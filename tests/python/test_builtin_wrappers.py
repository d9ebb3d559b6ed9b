"""The builtin wrapper frame of `_wrpgen._interop`, and the disposable, enumerable and enumerator kinds."""
import os
import subprocess
import sys
import textwrap
import unittest

import pexalo.introspex as introspex
import pexalo.svg
from pexalo.svg import net
from pexalo.svg.dom.mutations import MutationObserverInit

from builtin_objects import enumerable_from, interop, make, memory_stream

KINDS = ["_IDisposableWrapper", "_IterWrapper", "_IterableWrapper", "_StreamWrapper"]


def object_list(texts=""):
    return make("object_list", texts, interop._IterableWrapper)


class FrameTest(unittest.TestCase):
    def test_types_and_markers(self):
        for name in KINDS + ["_ShlBufferView"]:
            with self.subTest(name=name):
                t = getattr(interop, name)
                self.assertEqual(t.__module__ + "." + t.__qualname__, "pexalo.svg._wrpgen._interop." + name)
                with self.assertRaises(TypeError):
                    type("Sub", (t,), {})  # not a base type
        marks = vars(interop._StreamWrapper)
        self.assertEqual(marks["_additional_interfaces"], {interop._IDisposableWrapper})
        self.assertEqual(marks["_implicit_interfaces"], {interop._IDisposableWrapper})
        self.assertIsNone(marks["_pexalo_clr_host"])
        self.assertIsNone(marks["_pexalo_clr_castable_obj"])
        self.assertNotIn("_additional_interfaces", vars(interop._IterWrapper))
        for key in ("_pexalo_clr_host", "_additional_interfaces", "_pexalo_clr_castable_obj"):
            self.assertNotIn(key, vars(interop._ShlBufferView))

    def test_no_constructor(self):
        for name in KINDS + ["_ShlBufferView"]:
            with self.subTest(name=name), self.assertRaises(TypeError) as caught:
                getattr(interop, name)()
            if name != "_ShlBufferView":
                self.assertEqual(str(caught.exception), "type has no available constructor")

    def test_type_of_and_get_type(self):
        for name in KINDS:
            with self.subTest(name=name):
                self.assertIsInstance(getattr(interop, name)._type_of(), introspex.Type)
        self.assertIsInstance(memory_stream().get_type(), introspex.Type)

    def test_is_assignable(self):
        s = memory_stream()
        self.assertIs(interop._IDisposableWrapper._is_assignable(s), True)
        self.assertIs(interop._StreamWrapper._is_assignable(s), True)
        self.assertIs(interop._IterableWrapper._is_assignable(s), False)
        self.assertIs(interop._IterableWrapper._is_assignable(object_list()), True)
        for other in (None, 42, "text"):
            self.assertIs(interop._StreamWrapper._is_assignable(other), False)

    def test_casts(self):
        s = memory_stream(b"abc")
        ok, as_disposable = interop._IDisposableWrapper._cast_to(s)
        self.assertTrue(ok)
        self.assertIs(type(as_disposable), interop._IDisposableWrapper)
        self.assertEqual(as_disposable, s)  # the same managed object
        ok, back = interop._StreamWrapper._cast_as(as_disposable)
        self.assertTrue(ok)
        self.assertEqual(back.read(), b"abc")
        ok, value = interop._IterableWrapper._cast_as(s)
        self.assertFalse(ok)
        self.assertIsNone(value)
        with self.assertRaisesRegex(RuntimeError, r"Proxy error\(InvalidCastException\)"):
            interop._IterableWrapper._cast_to(s)
        self.assertEqual(tuple(interop._IterWrapper._cast_to(None)), (True, None))
        self.assertFalse(interop._IterWrapper._cast_to(42)[0])
        self.assertFalse(s._cast_from(s)[0])

    def test_generated_objects_stand_for_the_protocols_they_are_marked_with(self):
        document = pexalo.svg.SVGDocument("<svg xmlns='http://www.w3.org/2000/svg'/>", ".")
        options = MutationObserverInit()
        options.add("key", 1)
        headers = net.RequestMessage("http://example.com/").headers
        cases = [
            (document, interop._IDisposableWrapper),
            (options, interop._IterableWrapper),
            (headers, interop._IColWrapper),
            (headers, interop._IterableWrapper),
        ]
        for obj, wrapper in cases:
            with self.subTest(type=type(obj).__name__, wrapper=wrapper.__name__):
                self.assertIn(wrapper, vars(type(obj))["_additional_interfaces"])
                self.assertIs(wrapper._is_assignable(obj), True)
                for cast in (wrapper._cast_to, wrapper._cast_as):
                    ok, value = cast(obj)
                    self.assertTrue(ok)
                    self.assertIs(type(value), wrapper)
                    self.assertEqual(value, obj)
        self.assertEqual(len(list(interop._IterableWrapper._cast_to(options)[1])), len(list(options)))
        self.assertEqual(len(interop._IColWrapper._cast_to(headers)[1]), len(headers))
        with interop._IDisposableWrapper._cast_to(document)[1]:
            pass
        with self.assertRaisesRegex(RuntimeError, r"Proxy error\(ObjectDisposedException\)"):
            document.root_element
        self.assertIs(interop._IterableWrapper._is_assignable(document), False)

    def test_reinterpret_obj(self):
        with self.assertRaisesRegex(
            TypeError, r"cannot convert from  'int' to 'pexalo\.svg\._wrpgen\._interop\._IterWrapper'"
        ):
            interop._IterWrapper._reinterpret_obj(5)
        with self.assertRaisesRegex(
            TypeError, r"_reinterpret_obj\(\) expects a \.Net Object argument, got a int object"
        ):
            interop._StreamWrapper._reinterpret_obj(5)

    def test_objects_without_a_handle_fail_cleanly(self):
        cases = [
            (interop._StreamWrapper, lambda o: o.read()),
            (interop._StreamWrapper, lambda o: o.__exit__(None, None, None)),
            (interop._IterWrapper, next),
            (interop._IterableWrapper, iter),
            (interop._IDisposableWrapper, lambda o: o.get_type()),
        ]
        for wrapper_type, op in cases:
            with self.subTest(type=wrapper_type.__name__):
                with self.assertRaisesRegex(RuntimeError, r"Proxy error\(NullReferenceException\)"):
                    op(wrapper_type.__new__(wrapper_type))

    def test_binding_failure(self):
        code = textwrap.dedent(
            """
            import sys
            sys.path.insert(0, %r)
            import _pexalo_testctl as testctl
            from builtin_objects import interop
            testctl.fail_binding("Pexalo.WrpGen.Interop.SiApiEnumerator.MoveNext")
            for attempt in range(2):
                try:
                    interop._IterWrapper._type_of()
                except TypeError as e:
                    print(e)
            try:
                interop._IterWrapper()
            except TypeError as e:
                print(e)
            interop._IterableWrapper._type_of()
            print("iterable ready")
            """
            % os.path.dirname(os.path.abspath(__file__))
        )
        done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=60)
        lines = done.stdout.splitlines()
        message = (
            "While initializing the host for the 'Pexalo.WrpGen.Interop.SiApiEnumerator "
            "(Assembly=WrpInterop.Pexalo.Svg)' type, an error occurred - Method 'MoveNext' not found (error="
        )
        self.assertEqual(len(lines), 4, done.stderr)
        for line in lines[:3]:
            self.assertTrue(line.startswith(message), line)
        self.assertEqual(lines[3], "iterable ready")


class EnumerableTest(unittest.TestCase):
    def test_iterating_a_managed_enumerable(self):
        e = object_list("a,b,c")
        it = iter(e)
        self.assertIs(type(it), interop._IterWrapper)
        self.assertIs(iter(it), it)
        self.assertEqual(list(it), ["a", "b", "c"])
        with self.assertRaises(StopIteration) as stop:
            next(it)
        self.assertIsNone(stop.exception.value)
        self.assertEqual(list(object_list()), [])
        self.assertFalse(hasattr(it, "__enter__"))

    def test_managed_code_reads_python_collections(self):
        items = ["x", 1, None, 2.5, b"y"]
        gen = (i for i in items)
        for obj, kind in [(items, 15), (tuple(items), 16), (gen, 2), (iter(items), 2)]:
            with self.subTest(kind=kind):
                self.assertEqual(list(enumerable_from(obj, kind)), items)
        marker = object.__new__(type("Marker", (), {}))
        with self.assertRaisesRegex(TypeError, "unknown variant type"):
            enumerable_from([marker], 15)
        # a wrapper crosses as its managed object, which comes back through the registered Python types
        with self.assertRaisesRegex(TypeError, "unknown wrapper type"):
            list(enumerable_from([memory_stream(b"z")], 15))

    def test_failing_python_iterable(self):
        def failing():
            yield 1
            raise KeyError("from the generator")

        with self.assertRaisesRegex(KeyError, "from the generator"):
            enumerable_from(failing(), 2)
        with self.assertRaisesRegex(TypeError, "not iterable"):
            enumerable_from(42, 2)


class DisposableTest(unittest.TestCase):
    def test_with_disposes_also_when_the_block_raises(self):
        d = make("memory_stream", "abc", interop._IDisposableWrapper)
        with self.assertRaises(ValueError):
            with d as entered:
                self.assertIs(entered, d)
                raise ValueError("inside")
        stream = interop._StreamWrapper._cast_to(d)[1]
        with self.assertRaisesRegex(RuntimeError, r"Proxy error\(ObjectDisposedException\)"):
            stream.read()
        with d:  # disposing again is allowed
            pass


if __name__ == "__main__":
    unittest.main()
