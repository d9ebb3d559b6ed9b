"""The sibling packages graphix, introspex, lifekeep and trellum: their Python surface and the capsule
entries through which the extension uses them."""
import ctypes
import io
import struct
import subprocess
import sys
import textwrap
import unittest

import pexalo.graphix as graphix
import pexalo.introspex as introspex
import pexalo.lifekeep as lifekeep
import pexalo.trellum as trellum

_api = ctypes.pythonapi
_api.PyCapsule_GetPointer.restype = ctypes.c_void_p
_api.PyCapsule_GetPointer.argtypes = [ctypes.py_object, ctypes.c_char_p]

# Entry signatures, all called with the interpreter lock held and checked for a raised error.
ARG_CONVERTER = ctypes.PYFUNCTYPE(ctypes.c_int, ctypes.py_object, ctypes.c_void_p)
RECORD_TO_PY = ctypes.PYFUNCTYPE(ctypes.py_object, ctypes.c_void_p)
HANDLE_FROM_PY = ctypes.PYFUNCTYPE(ctypes.c_int, ctypes.py_object, ctypes.POINTER(ctypes.c_void_p))
CAST_RESULT_NEW = ctypes.PYFUNCTYPE(ctypes.py_object, ctypes.c_int32, ctypes.c_void_p)


def entries(module, attribute, *types):
    """The entries of the capsule `module.attribute`, named as the extension imports it."""
    name = "%s.%s" % (module.__name__, attribute)
    capsule = getattr(module, attribute)
    table = (ctypes.c_void_p * len(types)).from_address(_api.PyCapsule_GetPointer(capsule, name.encode()))
    return [kind(table[i]) for i, kind in enumerate(types)]


def float32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def new_cast_result(status, obj=None):
    (new,) = entries(lifekeep, "_C_APIF", CAST_RESULT_NEW)
    return new(status, None if obj is None else id(obj))


class GeometryTest(unittest.TestCase):
    SHAPES = [
        (graphix.PointF, ("x", "y"), "_C_APITV1_PointF", "2f"),
        (graphix.SizeF, ("width", "height"), "_C_APITV1_SizeF", "2f"),
        (graphix.RectangleF, ("x", "y", "width", "height"), "_C_APITV1_RectangleF", "4f"),
    ]

    def test_fields_by_position_and_keyword(self):
        for cls, fields, _, _ in self.SHAPES:
            with self.subTest(cls=cls.__name__):
                values = [1, -2.5, 0.1, 1e30][: len(fields)]
                by_position = cls(*values)
                by_keyword = cls(**dict(zip(fields, values)))
                self.assertEqual(by_position, by_keyword)
                self.assertEqual([getattr(by_position, f) for f in fields], [float32(v) for v in values])
                self.assertEqual(hash(by_position), hash(by_keyword))
                self.assertEqual(eval(repr(by_position), {cls.__name__: cls}), by_position)
                with self.assertRaises(AttributeError):
                    setattr(by_position, fields[0], 3.0)

    def test_refused_arguments(self):
        cases = [
            ((1, "2"), TypeError, "'y' must be a real number, not 'str'"),
            ((None, 2), TypeError, "'x' must be a real number, not 'NoneType'"),
            ((1e39, 0), OverflowError, "'x' is out of the range of a 32-bit float"),
            ((1,), TypeError, "missing"),
            ((1, 2, 3), TypeError, "at most 2"),
        ]
        for args, error, text in cases:
            with self.subTest(args=args):
                with self.assertRaisesRegex(error, text):
                    graphix.PointF(*args)
        self.assertEqual(graphix.PointF(float("inf"), 0).x, float("inf"))

    def test_equality_is_by_type_and_value(self):
        self.assertEqual(graphix.PointF(0.0, 1), graphix.PointF(-0.0, 1.0))
        self.assertEqual(hash(graphix.PointF(0.0, 1)), hash(graphix.PointF(-0.0, 1.0)))
        self.assertNotEqual(graphix.PointF(1, 2), graphix.SizeF(1, 2))
        self.assertNotEqual(graphix.PointF(1, 2), (1.0, 2.0))
        nan = graphix.PointF(float("nan"), 0)
        self.assertNotEqual(nan, graphix.PointF(float("nan"), 0))

    def test_capsule_converters(self):
        for cls, fields, attribute, layout in self.SHAPES:
            with self.subTest(cls=cls.__name__):
                to_record, to_py = entries(graphix, attribute, ARG_CONVERTER, RECORD_TO_PY)
                value = cls(*range(1, len(fields) + 1))
                record = ctypes.create_string_buffer(struct.calcsize(layout))
                self.assertEqual(to_record(value, ctypes.addressof(record)), 1)
                self.assertEqual(struct.unpack(layout, record.raw), tuple(range(1, len(fields) + 1)))
                self.assertEqual(to_py(ctypes.addressof(record)), value)
                with self.assertRaisesRegex(TypeError, "can't build %s value from 'tuple'" % cls.__name__):
                    to_record((1, 2), ctypes.addressof(record))
                with self.assertRaises(SystemError):
                    to_py(None)

    def test_not_subclassable(self):
        for cls, _, _, _ in self.SHAPES + [(graphix.Color, 0, 0, 0)]:
            with self.assertRaises(TypeError):
                type("Derived", (cls,), {})


class ColorTest(unittest.TestCase):
    def test_channels(self):
        color = graphix.Color.from_argb(255, 1, 128, 3)
        self.assertEqual((color.a, color.r, color.g, color.b), (255, 1, 128, 3))
        self.assertEqual(color, graphix.Color.from_argb(a=255, r=1, g=128, b=3))
        self.assertNotEqual(color, graphix.Color.from_argb(254, 1, 128, 3))
        self.assertEqual(hash(color), hash(graphix.Color.from_argb(255, 1, 128, 3)))
        self.assertEqual(repr(color), "Color(a=255, r=1, g=128, b=3)")

    def test_refused_channels(self):
        cases = [(256, ValueError), (-1, ValueError), (2**70, ValueError), (1.0, TypeError), ("1", TypeError)]
        for value, error in cases:
            with self.subTest(value=value):
                with self.assertRaises(error):
                    graphix.Color.from_argb(0, 0, value, 0)
        with self.assertRaises(TypeError):
            graphix.Color()

    def test_capsule_converters(self):
        to_record, to_py = entries(graphix, "_C_APITV1_Color", ARG_CONVERTER, RECORD_TO_PY)
        record = ctypes.create_string_buffer(8)
        self.assertEqual(to_record(graphix.Color.from_argb(4, 3, 2, 1), ctypes.addressof(record)), 1)
        self.assertEqual(record.raw, bytes([4, 3, 2, 1, 0, 0, 0, 0]))
        filled = ctypes.create_string_buffer(bytes([9, 8, 7, 6]), 8)  # kept alive across the call
        self.assertEqual(to_py(ctypes.addressof(filled)), graphix.Color.from_argb(9, 8, 7, 6))
        with self.assertRaisesRegex(TypeError, "can't build Color value from 'int'"):
            to_record(0xFF000000, ctypes.addressof(record))


class CastResultTest(unittest.TestCase):
    def test_unpacks_as_ok_and_value(self):
        target = object()
        refs = sys.getrefcount(target)
        result = new_cast_result(7, target)
        ok, value = result
        self.assertIs(ok, True)
        self.assertIs(value, target)
        self.assertTrue(result)
        self.assertEqual((result.ok, result.value, result.status, len(result)), (True, target, 7, 2))
        self.assertIs(result[-1], target)
        with self.assertRaises(IndexError):
            result[2]
        del ok, value, result
        self.assertEqual(sys.getrefcount(target), refs)  # the object was not consumed, nor leaked

    def test_failed_cast(self):
        result = new_cast_result(0)
        self.assertFalse(result)
        self.assertEqual(tuple(result), (False, None))
        self.assertEqual(result, new_cast_result(0))
        self.assertNotEqual(result, new_cast_result(1))
        self.assertNotEqual(result, (False, None))
        self.assertEqual(repr(result), "CastOpResult(ok=False, value=None, status=0)")

    def test_immutable_and_not_constructible(self):
        result = new_cast_result(1, 5)
        with self.assertRaises(AttributeError):
            result.value = 6
        with self.assertRaises(TypeError):
            type(result)(1, 5)

    def test_cycle_through_the_value_is_collected(self):
        import gc
        import weakref

        class Holder:
            pass

        holder = Holder()
        holder.result = new_cast_result(1, holder)
        probe = weakref.ref(holder)
        del holder
        gc.collect()
        self.assertIsNone(probe())


class IntrospexTest(unittest.TestCase):
    KINDS = [("_C_APIT_Type", introspex.Type), ("_C_APIT_Object", introspex.Object), ("_C_APIT_Enum", introspex.Enum)]

    def test_kinds(self):
        self.assertTrue(issubclass(introspex.Type, introspex.Object))
        self.assertTrue(issubclass(introspex.Enum, introspex.Object))
        for cls in (introspex.Object, introspex.Type, introspex.Enum):
            with self.assertRaises(TypeError):
                cls()
            with self.assertRaises(TypeError):
                type("Derived", (cls,), {})

    def test_capsules_without_a_managed_object(self):
        for attribute, cls in self.KINDS:
            with self.subTest(capsule=attribute):
                to_clr, to_py, handle_of = entries(introspex, attribute, ARG_CONVERTER, RECORD_TO_PY, HANDLE_FROM_PY)
                interim = (ctypes.c_void_p * 2)(1234, None)
                self.assertEqual(to_clr(None, ctypes.addressof(interim)), 1)
                self.assertEqual(list(interim), [None, None])
                with self.assertRaisesRegex(TypeError, "can't build %s value from 'int'" % cls.__name__):
                    to_clr(3, ctypes.addressof(interim))
                self.assertIsNone(to_py(None))  # a null handle
                handle = ctypes.c_void_p(99)
                self.assertEqual(handle_of(3, ctypes.byref(handle)), 0)
                self.assertEqual(handle.value, 99)

    def test_without_the_runtime_every_managed_service_raises(self):
        # A fresh interpreter that has not loaded the runtime: an object made from a handle can't reach
        # the managed side, and says so instead of crashing, down to its release.
        script = textwrap.dedent(
            """
            import ctypes, sys
            sys.path[:0] = %r
            from test_siblings import entries, ARG_CONVERTER, RECORD_TO_PY, HANDLE_FROM_PY
            import pexalo.introspex as introspex
            _, to_py, handle_of = entries(introspex, "_C_APIT_Type", ARG_CONVERTER, RECORD_TO_PY, HANDLE_FROM_PY)
            obj = to_py(0x1000)
            handle = ctypes.c_void_p()
            assert handle_of(obj, ctypes.byref(handle)) == 1 and handle.value == 0x1000
            for operation in (str, repr, hash, lambda o: o == to_py(0x2000)):
                try:
                    operation(obj)
                except RuntimeError as error:
                    assert "the managed runtime is not loaded" in str(error), error
                else:
                    raise AssertionError("no error")
            del obj
            print("done")
            """
            % (sys.path,)
        )
        run = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, timeout=60)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertEqual(run.stdout, "done\n")
        self.assertIn("FreeInstance", run.stderr)  # the failed release is reported as unraisable


class IntrospexManagedTest(unittest.TestCase):
    """Introspex objects over real handles of the bundled runtime, made with its test controls."""

    @classmethod
    def setUpClass(cls):
        import os
        import pexalo.svg  # noqa: F401  (starts the runtime)

        folder = os.environ["NETCORE_WRAPPER_ASSEMBLY_DIR_pexalo"]
        cls.controls = ctypes.PyDLL(os.path.join(folder, "svg", "WrpInterop.Pexalo.Svg.so"))
        cls.controls.pexalo_testctl_live_handles.restype = ctypes.c_long
        create = ctypes.PyDLL(None).coreclr_wrap_create_delegate
        create.argtypes = [ctypes.c_char_p] * 3 + [ctypes.POINTER(ctypes.c_void_p)]
        pointer = ctypes.c_void_p()
        assert create(b"WrpInterop.Pexalo.Svg", b"Pexalo.WrpGen.Interop.ObjectHost", b"GetObjType",
                      ctypes.byref(pointer)) == 0
        cls.get_obj_type = ctypes.PYFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.POINTER(ctypes.c_void_p))(
            pointer.value)

    def make(self, type_name):
        handle, key = ctypes.c_void_p(), ctypes.c_longlong()
        status = self.controls.pexalo_testctl_make(b"plain", type_name.encode(), ctypes.byref(handle),
                                                   ctypes.byref(key))
        self.assertEqual(status, 0)
        return handle.value

    def wrap(self, attribute, handle):
        _, to_py, _ = entries(introspex, attribute, ARG_CONVERTER, RECORD_TO_PY, HANDLE_FROM_PY)
        return to_py(handle)

    def type_handle(self, handle):
        out = ctypes.c_void_p()
        self.assertNotEqual(self.get_obj_type(handle, ctypes.byref(out)), 0)
        return out.value

    def test_object_text_hash_equality_and_release(self):
        live = self.controls.pexalo_testctl_live_handles()
        first = self.wrap("_C_APIT_Object", self.make("Sample.Thing"))
        second = self.wrap("_C_APIT_Object", self.make("Sample.Thing"))
        self.assertEqual(self.controls.pexalo_testctl_live_handles(), live + 2)
        self.assertIsInstance(first, introspex.Object)
        self.assertEqual(str(first), "Sample.Thing")
        self.assertEqual(repr(first), "<pexalo.introspex.Object: Sample.Thing>")
        self.assertEqual(hash(first), hash(first))
        self.assertEqual(first, first)
        self.assertNotEqual(first, second)  # managed identity
        self.assertNotEqual(first, "Sample.Thing")
        del first, second
        self.assertEqual(self.controls.pexalo_testctl_live_handles(), live)

    def test_types_of_one_managed_type_are_equal(self):
        thing = self.make("Sample.Other")
        try:
            one = self.wrap("_C_APIT_Type", self.type_handle(thing))
            two = self.wrap("_C_APIT_Type", self.type_handle(thing))
        finally:
            self.wrap("_C_APIT_Object", thing)  # released with the wrapper
        self.assertIsInstance(one, introspex.Type)
        self.assertIsNot(one, two)
        self.assertEqual(one, two)
        self.assertEqual(str(one), "Sample.Other")
        to_clr, _, handle_of = entries(introspex, "_C_APIT_Type", ARG_CONVERTER, RECORD_TO_PY, HANDLE_FROM_PY)
        interim = (ctypes.c_void_p * 2)()
        self.assertEqual(to_clr(one, ctypes.addressof(interim)), 1)
        handle = ctypes.c_void_p()
        self.assertEqual(handle_of(one, ctypes.byref(handle)), 1)
        self.assertEqual((interim[0], interim[1]), (handle.value, None))
        # A Type is an Object, but an Object is no Type.
        _, _, object_handle_of = entries(introspex, "_C_APIT_Object", ARG_CONVERTER, RECORD_TO_PY, HANDLE_FROM_PY)
        self.assertEqual(object_handle_of(one, ctypes.byref(handle)), 1)
        plain = self.wrap("_C_APIT_Object", self.make("Sample.Other"))
        self.assertEqual(handle_of(plain, ctypes.byref(handle)), 0)


class BoxedEnumerationTest(unittest.TestCase):
    """`_as_uni_enum()` boxes a member's value as a managed object of its enumeration; `_reinterpret_obj` reads a
    member back from such an object."""

    def test_boxes_round_trip_through_reinterpret(self):
        import pexalo.svg as svg
        from pexalo.svg.rendering.pdf.encryption import PdfEncryptionAlgorithm

        cases = [
            (svg.SVGUnitTypes.SVG_UNIT_TYPE_OBJECTBOUNDINGBOX, "SvgUnitTypeObjectboundingbox"),
            (svg.builder.AlignmentBaseline.TEXT_BOTTOM, "TextBottom"),
            (svg.Sandbox.NAVIGATION | svg.Sandbox.IMAGES, "2049"),  # no member has the value: its number
            (svg.SVGZoomAndPan.SVG_ZOOMANDPAN_MAGNIFY, "SvgZoomandpanMagnify"),  # unsigned 16-bit
            (svg.dom.attributes.Accessors.SETTER, "Setter"),  # unsigned 8-bit
            (PdfEncryptionAlgorithm.RC4_128, "RC4_128"),  # a managed name the description gives
        ]
        for member, text in cases:
            cls = type(member)
            with self.subTest(member=member):
                boxed = member._as_uni_enum()
                self.assertIs(type(boxed), introspex.Enum)
                self.assertIsInstance(boxed, introspex.Object)
                self.assertEqual(str(boxed), text)
                self.assertEqual(hash(boxed), int(member))
                back = cls._reinterpret_obj(boxed)
                self.assertIs(type(back), cls)
                self.assertEqual(back, member)
                self.assertEqual(boxed, member._as_uni_enum())  # managed equality: same type and value
                self.assertNotEqual(boxed, cls(int(member) ^ 1)._as_uni_enum())
                self.assertEqual(str(cls._type_of()), str(member.get_type()))

    def test_a_value_beyond_the_managed_range_is_refused_by_its_number(self):
        import pexalo.svg as svg

        b = svg.builder
        cases = [  # the message names the number, not the flags that str() names before 3.11
            (lambda: b.BlendMode(2**40)._as_uni_enum(), "value '1099511627776' is out of the INT32 range"),
            (lambda: b.LengthType(2**32 + 5)._as_uni_enum(), "value '4294967301' is out of the INT32 range"),
            (lambda: b.ClipPathBuilder().circle(1.0, 1.0, 1.0, b.LengthType(2**32 + 5)),
             "value '4294967301' is out of the INT32 range"),
            (lambda: svg.SVGZoomAndPan(2**16)._as_uni_enum(), "value '65536' is out of the UINT16 range"),
            (lambda: svg.SVGZoomAndPan(2**70)._as_uni_enum(),
             "value '1180591620717411303424' is out of the UINT16 range"),
            (lambda: svg.dom.attributes.Accessors(256)._as_uni_enum(), "value '256' is out of the UINT8 range"),
        ]
        for call, message in cases:
            with self.subTest(message=message):
                with self.assertRaises(OverflowError) as caught:
                    call()
                self.assertEqual(str(caught.exception), message)

    def test_only_a_box_of_the_same_enumeration_reads_back(self):
        import pexalo.svg as svg

        box = svg.SVGUnitTypes(1)._as_uni_enum()
        for cls, obj, expected in (
            (svg.Sandbox, box, "Unable to cast object of type 'Pexalo.Svg.SVGUnitTypes' to type 'Pexalo.Svg.Sandbox'."),
            (svg.Sandbox, svg.Sandbox._type_of(), "Unable to cast object of type 'System.RuntimeType' to type "
                                                  "'Pexalo.Svg.Sandbox'."),
        ):
            with self.assertRaises(RuntimeError) as caught:
                cls._reinterpret_obj(obj)
            self.assertEqual(str(caught.exception), "Proxy error(InvalidCastException): " + expected)
        with self.assertRaisesRegex(TypeError, r"^_reinterpret_obj\(\) expects a \.Net Object argument, got a int object$"):
            svg.Sandbox._reinterpret_obj(1)


class BytesAsStreamTest(unittest.TestCase):
    def test_behaves_like_an_in_memory_binary_file(self):
        # The same operations on a BytesAsStream and on io.BytesIO give the same results.
        operations = [
            ("read", 2), ("tell",), ("read",), ("read", 5), ("seek", 1), ("write", b"XYZ"), ("tell",),
            ("seek", 0), ("read", None), ("seek", 10), ("write", b"end"), ("getvalue",), ("seek", -3, 2),
            ("read", -1), ("seek", -100, 1), ("tell",), ("truncate", 4), ("tell",), ("getvalue",),
            ("truncate",), ("getvalue",), ("seek", 0, 2), ("truncate", 20), ("getvalue",), ("seek", 2),
            ("write", memoryview(b"--")), ("getvalue",), ("readable",), ("writable",), ("seekable",),
            ("flush",),
        ]
        ours, theirs = trellum.BytesAsStream(b"abcdef"), io.BytesIO(b"abcdef")
        for name, *args in operations:
            with self.subTest(operation=(name, *args)):
                self.assertEqual(getattr(ours, name)(*args), getattr(theirs, name)(*args))

    def test_readinto(self):
        stream = trellum.BytesAsStream(bytearray(b"0123456789"))
        target = bytearray(4)
        self.assertEqual(stream.readinto(target), 4)
        self.assertEqual(stream.readinto(memoryview(target)[1:3]), 2)
        self.assertEqual(target, b"0453")
        stream.seek(0, 2)
        self.assertEqual(stream.readinto(target), 0)
        with self.assertRaises(TypeError):
            stream.readinto(b"read-only")
        with self.assertRaises(TypeError):
            stream.readinto(None)

    def test_refused_arguments(self):
        stream = trellum.BytesAsStream()
        cases = [
            (stream.write, ("text",), TypeError),
            (stream.write, (None,), TypeError),
            (stream.seek, (-1,), ValueError),
            (stream.seek, (0, 3), ValueError),
            (stream.seek, (0, -1), ValueError),
            (stream.seek, (1.5,), TypeError),
            (stream.seek, (sys.maxsize, 0), None),
            (stream.seek, (1, 1), OverflowError),
            (stream.read, (1.5,), TypeError),
            (stream.truncate, (-1,), ValueError),
            (trellum.BytesAsStream, ("text",), TypeError),
        ]
        for method, args, error in cases:
            with self.subTest(method=method.__name__, args=args):
                if error is None:
                    method(*args)
                else:
                    with self.assertRaises(error):
                        method(*args)
        with self.assertRaises(OverflowError):  # at the largest position no byte fits any more
            stream.write(b"x")

    def test_managed_code_reads_and_writes_it(self):
        from builtin_objects import copy_stream, file_stream, memory_stream

        source = trellum.BytesAsStream(bytes(range(256)) * 20)
        target = memory_stream()
        self.assertEqual(copy_stream(file_stream(source), target, 700), 5120)
        target.seek(0)
        out = trellum.BytesAsStream()
        self.assertEqual(copy_stream(target, file_stream(out), 999), 5120)
        self.assertEqual(out.getvalue(), source.getvalue())
        managed = file_stream(trellum.BytesAsStream(b"one\ntwo\n"))
        self.assertEqual(list(managed), [b"one\n", b"two\n"])
        managed.seek(2)
        self.assertEqual(managed.truncate(), 2)
        managed.seek(0)
        self.assertEqual(managed.read(), b"on")

    def test_closed(self):
        with trellum.BytesAsStream(b"data") as stream:
            self.assertIs(stream.closed, False)
        self.assertIs(stream.closed, True)
        stream.close()
        for name, args in [("read", ()), ("write", (b"x",)), ("seek", (0,)), ("tell", ()), ("getvalue", ()),
                           ("readinto", (bytearray(1),)), ("truncate", ()), ("flush", ()), ("readable", ())]:
            with self.subTest(method=name):
                with self.assertRaisesRegex(ValueError, "closed file"):
                    getattr(stream, name)(*args)


class VersionTest(unittest.TestCase):
    PACKAGES = [graphix, introspex, lifekeep, trellum]

    def test_version_window_admits_the_extension(self):
        for package in self.PACKAGES:
            with self.subTest(package=package.__name__):
                version, threshold = package.VERSION, package._BACKWARD_COMPATIBILITY_THRESHOLD
                parts = lambda v: (v.major, v.minor, v.patch, v.sub)
                self.assertLessEqual(parts(threshold), (24, 5, 3, 0))
                self.assertLessEqual((24, 5, 3, 0), parts(version))
                self.assertEqual((str(version), version.view), ("26.9.0.0", "26.9.0.0"))
                self.assertEqual(str(threshold), "22.6.0.0")
                self.assertEqual(repr(version), "<%s._ModuleVersionType: 26.9.0.0>" % package.__name__)
                self.assertIs(type(version), package._ModuleVersionType)

    def test_version_objects(self):
        version, threshold = graphix.VERSION, graphix._BACKWARD_COMPATIBILITY_THRESHOLD
        self.assertLess(threshold, version)
        self.assertEqual(version, version)
        self.assertNotEqual(version, "26.9.0.0")
        self.assertNotEqual(version, lifekeep.VERSION)  # another package's version type
        with self.assertRaises(TypeError):
            version < 26
        fnv = 2166136261
        for byte in struct.pack("<4i", 26, 9, 0, 0):
            fnv = ((fnv ^ byte) * 16777619) % 2**32
        self.assertEqual(hash(version), fnv - 2**32 if fnv >= 2**31 else fnv)
        with self.assertRaises(TypeError):
            type(version)()
        with self.assertRaises(TypeError):
            type("Derived", (type(version),), {})
        with self.assertRaises(AttributeError):
            version.major = 1


if __name__ == "__main__":
    unittest.main()
