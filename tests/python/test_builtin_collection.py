"""The builtin collection wrappers _IColWrapper and _RoColBaseWrapper: length, membership, counting,
copies, repetition and concatenation, read through the managed enumerator."""
import os
import subprocess
import sys
import textwrap
import unittest

from collection_controls import icollection, read_only_collection

ITEMS = [1, "two", 3, 1]


def nested(depth, kind):
    """`depth` lists (or tuples), each holding the next."""
    value = kind()
    for _ in range(depth - 1):
        value = kind([value])
    return value


class CollectionKinds:
    make = None

    def new(self, items=ITEMS):
        return type(self).make(items)

    def test_answers(self):
        cases = [
            ("len", len, 4),
            ("length", lambda c: c.length, 4),
            ("in", lambda c: "two" in c, True),
            ("not in", lambda c: 4 in c, False),
            ("count", lambda c: c.count(1), 2),
            ("copy", lambda c: c.copy(), ITEMS),
            ("repeat", lambda c: c * 2, ITEMS * 2),
            ("repeat from the left", lambda c: 3 * c, ITEMS * 3),
            ("repeat no time", lambda c: c * 0, []),
            ("repeat a negative count", lambda c: c * -2, []),
            ("concatenate a tuple", lambda c: c + (5, 6), ITEMS + [5, 6]),
            ("concatenate a list", lambda c: c + [5], ITEMS + [5]),
            ("concatenate a string", lambda c: c + "ab", ITEMS + ["a", "b"]),
            ("concatenate a dict", lambda c: c + {"k": 1}, ITEMS + ["k"]),
            ("concatenate a range", lambda c: c + range(2), ITEMS + [0, 1]),
            ("concatenate a generator", lambda c: c + (i for i in (7, 8)), ITEMS + [7, 8]),
        ]
        for name, operation, expected in cases:
            with self.subTest(name):
                self.assertEqual(operation(self.new()), expected)

    def test_results_are_plain_lists(self):
        c = self.new()
        for result in (c.copy(), c * 2, c + ()):
            self.assertIs(type(result), list)
        repeated = self.new(["s"]) * 3
        self.assertTrue(repeated[0] is repeated[1] is repeated[2])

    def test_contains_and_count_answer_bool_and_int(self):
        c = self.new()
        self.assertIs(c.contains(1), True)
        self.assertIs(c.contains(9), False)
        self.assertIs(type(c.count(1)), int)

    def test_errors(self):
        c = self.new()
        with self.assertRaisesRegex(ValueError, "^argument must be iterable or sequence$"):
            c + 5
        with self.assertRaisesRegex(TypeError, "^unknown variant type$"):
            {1} in c
        with self.assertRaises(TypeError):
            c[0]
        with self.assertRaises(MemoryError):
            c * 2**62
        with self.assertRaises(TypeError):
            [1] + c

    def test_lists_nested_past_a_thousand_deep_are_refused(self):
        # Nested lists are read by recursion: 100,000 deep once overflowed the stack.
        c = self.new()
        self.assertIs(c.contains(nested(1000, list)), False)
        for depth, kind in ((1001, list), (1001, tuple), (100000, list)):
            with self.subTest(depth=depth, kind=kind):
                with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(ArgumentException\): Lists nested more "
                                            r"than 1000 deep are not supported\.$"):
                    c.contains(nested(depth, kind))

    def test_empty(self):
        c = self.new([])
        self.assertEqual((len(c), c.copy(), c * 4, c + (1,)), (0, [], [], [1]))


class ICollectionTest(CollectionKinds, unittest.TestCase):
    make = staticmethod(icollection)


class ReadOnlyCollectionBaseTest(CollectionKinds, unittest.TestCase):
    make = staticmethod(read_only_collection)


class UnfinishedResultTest(unittest.TestCase):
    def test_the_collector_never_sees_a_result_list_before_it_is_filled(self):
        # Building the elements (UUIDs are Python objects) runs the collector, whose callback walks every list
        # it can find: one with empty slots crashes the interpreter, so the walk runs in a process of its own.
        code = textwrap.dedent(
            """
            import gc, sys, uuid
            sys.path.insert(0, %r)
            import pexalo.svg
            from collection_controls import array_list

            def walk(phase, info):
                for obj in gc.get_objects():
                    if type(obj) is list:
                        for item in obj:
                            pass

            x = array_list([])
            x.extend([uuid.UUID(int=i) for i in range(300)])
            c = pexalo.svg._wrpgen._interop._IColWrapper._cast_to(x).value  # read through its enumerator
            gc.callbacks.append(walk)
            gc.set_threshold(20)
            for s in (x, c):
                for op in (lambda: s * 2, s.copy, lambda: s + [1], lambda: s + range(2), lambda: s + iter([1])):
                    op()
            x[::1]
            print("ok")
            """
            % os.path.dirname(os.path.abspath(__file__))
        )
        done = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=120)
        self.assertEqual((done.returncode, done.stdout.strip()), (0, "ok"), done.stderr[-2000:])


class EmptyWrapperTest(unittest.TestCase):
    """Objects made by T.__new__(T) hold no managed object: every member must fail cleanly."""

    OPERATIONS = [
        len,
        lambda x: x.length,
        lambda x: x[0],
        lambda x: x[0:2],
        lambda x: 1 in x,
        lambda x: x + [1],
        lambda x: x * 2,
        lambda x: x.copy(),
        lambda x: list(x),
        lambda x: x.count(1),
        lambda x: x.append(1),
        lambda x: x.extend([1]),
        lambda x: x.pop(),
        lambda x: x.sort(),
        lambda x: x.index(1),
        lambda x: x.__setitem__(0, 1),
        lambda x: x.__setitem__(slice(0, 1), [1]),
        lambda x: x.__delitem__(0),
    ]

    def test_members_of_an_object_without_a_handle_raise(self):
        import pexalo.svg

        interop = pexalo.svg._wrpgen._interop
        for name in ("_IColWrapper", "_IListWrapper", "_ColBaseWrapper", "_RoColBaseWrapper", "_ArrListWrapper",
                     "_ArrayWrapper"):
            wrapper_type = getattr(interop, name)
            empty = wrapper_type.__new__(wrapper_type)
            with self.subTest(name):
                with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(NullReferenceException\)"):
                    len(empty)
                for operation in self.OPERATIONS:
                    with self.assertRaises((RuntimeError, TypeError, AttributeError, ValueError)):
                        operation(empty)


class ReadinessTest(unittest.TestCase):
    def test_a_missing_collection_entry_point_fails_the_kinds_that_rely_on_it(self):
        # Hosts bind once per process, so the failure is staged in a fresh interpreter.
        code = textwrap.dedent(
            """
            import pexalo.svg, _pexalo_testctl as t
            from pexalo.svg._wrpgen import _interop as i
            t.fail_binding("Pexalo.WrpGen.Interop.SiApiCntCollection.CountOf")
            for kind in ("IColWrapper", "IListWrapper", "ColBaseWrapper", "RoColBaseWrapper", "ArrListWrapper",
                         "ArrayWrapper"):
                try:
                    getattr(i, "_" + kind)._type_of()
                    print(kind, "ready")
                except TypeError as e:
                    print(kind, e, "<-", e.__cause__)
            """
        )
        out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, timeout=60).stdout
        missing = (
            r"While initializing the host for the 'Pexalo.WrpGen.Interop.SiApiCntCollection "
            r"\(Assembly=WrpInterop.Pexalo.Svg\)' type, an error occurred - Method 'CountOf' not found \(error=-?\d+\)"
        )
        chained = "one or more refereced type is not initialized <- " + missing
        expected = [
            "IColWrapper " + missing + " <- None",
            "IListWrapper " + chained,
            "ColBaseWrapper " + chained,
            "RoColBaseWrapper " + chained,
            "ArrListWrapper ready",
            "ArrayWrapper ready",
        ]
        lines = out.splitlines()
        self.assertEqual(len(lines), len(expected), out)
        for line, pattern in zip(lines, expected):
            self.assertRegex(line, "^" + pattern + "$")


if __name__ == "__main__":
    unittest.main()
