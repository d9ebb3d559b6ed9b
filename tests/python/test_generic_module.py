"""The generic module: its types, their interface marks, creation, the builtin members and readiness."""
import os
import subprocess
import sys
import textwrap
import unittest

import _pexalo_testctl as testctl
import pexalo.introspex as introspex
import pexalo.svg
import collection_controls as collections
from generic_objects import float_array, generic, interop, string_array, string_list

ITER_HASHES = ("AC2AC90B 9435ED09 CBE911FC 82851B48 92872728 3F5AD091 59B69C43 0756D689 D700C56F B029803F "
               "456588AB B3AEA51D A3E0FC97 951D0259 568CC616 2A1D6ECF FCB07591 872CD734 D625BA66 7C29B40F "
               "B4D929B1 B4D53FA0 ADFCB9C9 F372CE9B").split()

# Type name (after "_") -> the interfaces it declares.
MARKS = {
    "IterableWrapper_CBE911FC": {"_IterableWrapper"},
    "IterableWrapper_2A1D6ECF": {"_IterableWrapper"},
    "ArrayWrapper_CBE911FC": {"_IListWrapper", "_IColWrapper", "_IterableWrapper", "_IterableWrapper_CBE911FC",
                              "_IColWrapper_CBE911FC", "_IListWrapper_CBE911FC"},
    "ArrayWrapper_FCB07591": {"_IListWrapper", "_IColWrapper", "_IterableWrapper"},
    "ArrayWrapper_7C29B40F": {"_IListWrapper", "_IColWrapper", "_IterableWrapper"},
    "ArrayWrapper_ADFCB9C9": {"_IListWrapper", "_IColWrapper", "_IterableWrapper"},
    "ColWrapper_D625BA66": {"_IListWrapper", "_IColWrapper", "_IterableWrapper"},
    "IListWrapper_CBE911FC": {"_IColWrapper_CBE911FC", "_IterableWrapper_CBE911FC", "_IterableWrapper"},
    "IColWrapper_CBE911FC": {"_IterableWrapper_CBE911FC", "_IterableWrapper"},
    "IColWrapper_872CD734": {"_IterableWrapper"},
    "IColWrapper_F372CE9B": {"_IterableWrapper"},
    "IListWrapper_B4D929B1": {"_IterableWrapper"},
    "IListWrapper_B4D53FA0": {"_IterableWrapper"},
}
MARKS.update({"IterWrapper_" + h: {"_IDisposableWrapper", "_IterWrapper"} for h in ITER_HASHES})


# The module's types in the order in which it readies them and adds them to itself.
ORDER = ("IterableWrapper_CBE911FC ArrayWrapper_CBE911FC ArrayWrapper_FCB07591 IterableWrapper_2A1D6ECF "
         "IColWrapper_872CD734 ColWrapper_D625BA66 ArrayWrapper_7C29B40F IListWrapper_B4D929B1 "
         "IListWrapper_B4D53FA0 IListWrapper_CBE911FC IterWrapper_AC2AC90B IterWrapper_9435ED09 "
         "IterWrapper_CBE911FC IterWrapper_82851B48 IterWrapper_92872728 IterWrapper_3F5AD091 ArrayWrapper_ADFCB9C9 "
         "IterWrapper_59B69C43 IterWrapper_0756D689 IterWrapper_D700C56F IterWrapper_B029803F IColWrapper_CBE911FC "
         "IColWrapper_F372CE9B").split() + ["IterWrapper_" + h for h in ITER_HASHES[10:]]


def handlers():
    """The handler collection of the network model, with one handler in it: a list of one element type."""
    collection = pexalo.svg.net.MessageHandlerCollection()
    collection.append(pexalo.svg.net.messagehandlers.FileProtocolMessageHandler())
    return collection


class GenericTypes(unittest.TestCase):
    def test_types_come_in_the_module_order(self):
        self.assertEqual([n for n in vars(generic) if "Wrapper_" in n], ["_" + n for n in ORDER])

    def test_every_type_is_present_with_its_marks(self):
        names = sorted(n for n in dir(generic) if "Wrapper_" in n)
        self.assertEqual(names, sorted("_" + n for n in MARKS))
        for name, marks in MARKS.items():
            with self.subTest(name):
                t = getattr(generic, "_" + name)
                self.assertEqual(t.__name__, "_" + name)
                self.assertEqual(t.__module__, "pexalo.svg._wrpgen._generic")
                declared = {ifc.__name__ for ifc in t.__dict__["_additional_interfaces"]}
                self.assertEqual(declared, marks)
                self.assertEqual(t.__dict__["_implicit_interfaces"], t.__dict__["_additional_interfaces"])
                self.assertIsNone(t.__dict__["_pexalo_clr_host"])
                with self.assertRaises(TypeError):
                    type("Sub", (t,), {})

    def test_typed_arrays_derive_from_the_builtin_array(self):
        a = string_array(["x"])
        self.assertIsInstance(a, interop._ArrayWrapper)
        self.assertNotIsInstance(iter(a), interop._IterWrapper)

    def test_no_constructor(self):
        with self.assertRaisesRegex(TypeError, "^type has no available constructor$"):
            generic._IterableWrapper_CBE911FC()

    def test_method_table_order(self):
        head = ["_type_of", "_cast_to", "_cast_from", "_reinterpret_obj", "_cast_as", "_is_assignable", "get_type"]
        own = [n for n in generic._IListWrapper_CBE911FC.__dict__ if not n.startswith("__")]
        self.assertEqual(own[:7], head)
        self.assertEqual(own[7:19], ["extend", "insert", "pop", "index", "count", "sort", "reverse", "copy",
                                     "append", "remove", "clear", "contains"])


class BuiltinMembers(unittest.TestCase):
    def test_interface_shape(self):
        t = generic._IListWrapper_CBE911FC
        with self.assertRaises(TypeError) as caught:
            t._reinterpret_obj(1)
        self.assertEqual(str(caught.exception), "cannot convert from  'int' to "
                         "'pexalo.svg._wrpgen._generic._IListWrapper_CBE911FC'")
        self.assertFalse(t._is_assignable(None))
        self.assertFalse(t._is_assignable(1))
        self.assertTrue(t._is_assignable(string_list(["a"])))
        self.assertFalse(t._cast_as(None))

    def test_casts_wrap_as_the_unit_type(self):
        source = string_array(["a", "b"])
        result = generic._IListWrapper_CBE911FC._cast_to(source)
        self.assertTrue(result)
        self.assertIs(type(result.value), generic._IListWrapper_CBE911FC)
        self.assertEqual(list(result.value), ["a", "b"])
        # A list of strings is no string array: the class shape refuses without raising.
        self.assertFalse(generic._ArrayWrapper_CBE911FC._cast_as(string_list(["a"])))
        self.assertFalse(string_list([])._cast_from(source))

    def test_casts_give_only_what_the_kind_serves(self):
        """A cast between collection kinds, generic or plain, gives a wrapper only of an object whose members
        that kind serves: a typed array is an IList, ICollection and IEnumerable by type, but only the typed
        kinds read it, and so is the handler collection of the network model. A refused `_cast_to` raises, a
        refused `_cast_as` fails, and `_is_assignable` says beforehand which of the two comes."""
        cases = [
            # (source, kind, what the kind reads of it, or None where the cast is refused)
            (lambda: string_array(["a", "b"]), interop._IListWrapper, None),
            (lambda: string_array(["a", "b"]), interop._IColWrapper, None),
            (lambda: string_array(["a", "b"]), interop._IterableWrapper, None),
            (lambda: string_array(["a", "b"]), interop._ArrayWrapper, None),
            (lambda: string_list(["a", "b"]), interop._IListWrapper, None),
            (lambda: string_list(["a", "b"]), interop._IterableWrapper, None),
            (lambda: float_array([1.5]), interop._IColWrapper, None),
            (lambda: collections.ilist([1, 2]), generic._IColWrapper_F372CE9B, None),
            (lambda: string_array(["a", "b"]), generic._IListWrapper_CBE911FC, ["a", "b"]),
            (lambda: string_array(["a", "b"]), generic._IterableWrapper_CBE911FC, ["a", "b"]),
            (lambda: string_list(["a", "b"]), generic._IColWrapper_CBE911FC, ["a", "b"]),
            (lambda: collections.object_array(["x", 2]), interop._IListWrapper, ["x", 2]),
            (lambda: collections.array_list([1]), interop._IterableWrapper, [1]),
            (handlers, interop._IListWrapper, None),
            (handlers, interop._IColWrapper, None),
            (handlers, interop._IterableWrapper, None),
            (handlers, interop._ArrListWrapper, None),
            (lambda: pexalo.svg.net.StringContent("x").headers, interop._IColWrapper, ["Content-Type"]),
        ]
        for make_source, kind, read in cases:
            source = make_source()
            with self.subTest(source=type(source).__name__, kind=kind.__name__):
                self.assertIs(kind._is_assignable(source), read is not None)
                if read is not None:
                    self.assertEqual([getattr(x, "name", x) for x in kind._cast_to(source).value], read)
                    self.assertEqual([getattr(x, "name", x) for x in kind._cast_as(source).value], read)
                    continue
                with self.assertRaisesRegex(RuntimeError, r"Proxy error\(InvalidCastException\): Unable to cast"):
                    kind._cast_to(source)
                self.assertFalse(kind._cast_as(source))

    def test_class_shape_tests_reference_wrappers_only(self):
        t = generic._ArrayWrapper_CBE911FC
        self.assertTrue(t._is_assignable(string_array([])))
        self.assertFalse(t._is_assignable(string_list([])))
        self.assertFalse(t._is_assignable(None))
        self.assertIsInstance(t._type_of(), introspex.Type)


class Readiness(unittest.TestCase):
    """Each test runs in a process of its own: a failed binding is final for the process."""

    def run_fresh(self, body):
        script = "import _pexalo_testctl as testctl\nfrom generic_objects import generic\n" + textwrap.dedent(body)
        here = os.path.dirname(os.path.abspath(__file__))
        out = subprocess.run([sys.executable, "-c", script], cwd=here, capture_output=True, text=True)
        self.assertEqual(out.returncode, 0, out.stderr)

    def test_missing_entry_point_surfaces_on_first_use_and_stays(self):
        self.run_fresh("""
            testctl.fail_binding("Pexalo.WrpGen.Generic.SiApiEnumerator_AC2AC90B.btp_CastAs")
            t = generic._IterWrapper_AC2AC90B
            for _ in range(2):
                try:
                    t._type_of()
                    raise AssertionError("no TypeError")
                except TypeError as e:
                    assert "Pexalo.WrpGen.Generic.SiApiEnumerator_AC2AC90B" in str(e), e
                    assert "btp_CastAs" in str(e), e
                    assert e.__cause__ is None
            """)

    def test_failure_of_a_referenced_unit_is_chained(self):
        self.run_fresh("""
            testctl.fail_binding("Pexalo.WrpGen.Generic.SiApiEnumerable_ADFCB9C9.GetEnumerator")
            try:
                generic._ArrayWrapper_ADFCB9C9._type_of()
                raise AssertionError("no TypeError")
            except TypeError as e:
                assert str(e) == "one or more refereced type is not initialized", e
                assert isinstance(e.__cause__, TypeError)
                assert "GetEnumerator" in str(e.__cause__), e.__cause__
            """)


if __name__ == "__main__":
    unittest.main()
