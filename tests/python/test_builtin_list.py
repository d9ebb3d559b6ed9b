"""The builtin list wrappers (_IListWrapper, _ArrListWrapper, and _ColBaseWrapper, which shares their
functions) driven against a plain Python list as the oracle."""
import collections.abc
import decimal
import math
import unittest

import _pexalo_testctl as testctl
from collection_controls import Emptying, array_list, collection_base, ilist, make, object_array
import pexalo.svg

_interop = pexalo.svg._wrpgen._interop  # an attribute: the package enters no submodule in sys.modules

ITEMS = [3, 1, "b", 3, None, 2]
NUMBERS = [5, 3, 9, 1, 3]


def _delete(key):
    def run(x):
        del x[key]

    return run


def _store(key, value):
    def run(x):
        x[key] = value

    return run


# Operations that a managed list answers as a Python list does: (name, operation, initial items).
SAME_AS_LIST = [
    ("read", lambda x: x[1], ITEMS),
    ("read from the end", lambda x: x[-1], ITEMS),
    ("slice", lambda x: x[1:4], ITEMS),
    ("step slice", lambda x: x[::2], ITEMS),
    ("reversed slice", lambda x: x[::-1], ITEMS),
    ("empty slice", lambda x: x[4:1], ITEMS),
    ("store", _store(0, "z"), ITEMS),
    ("store from the end", _store(-2, 7.5), ITEMS),
    ("slice store of its own size", _store(slice(1, 3), ("p", "q")), ITEMS),
    ("step slice store", _store(slice(None, None, 2), ["p", "q", "r"]), ITEMS),
    ("slice store of no element", _store(slice(2, 2), []), ITEMS),
    ("delete", _delete(1), ITEMS),
    ("delete from the end", _delete(-1), ITEMS),
    ("delete range", _delete(slice(1, 4)), ITEMS),
    ("delete step", _delete(slice(None, None, 2)), ITEMS),
    ("delete negative step", _delete(slice(None, None, -2)), ITEMS),
    ("delete reversed range", _delete(slice(4, 0, -1)), ITEMS),
    ("delete all", _delete(slice(None)), ITEMS),
    ("delete all of nothing", _delete(slice(None)), []),
    ("append", lambda x: x.append("new"), ITEMS),
    ("insert", lambda x: x.insert(1, "new"), ITEMS),
    ("insert beyond the end", lambda x: x.insert(100, "new"), ITEMS),
    ("insert from the end", lambda x: x.insert(-1, "new"), ITEMS),
    ("extend by a list", lambda x: x.extend([7, "e"]), ITEMS),
    ("extend by a tuple", lambda x: x.extend((7, None)), ITEMS),
    ("extend by a generator", lambda x: x.extend(i * 2 for i in range(3)), ITEMS),
    ("extend by a string", lambda x: x.extend("ab"), ITEMS),
    ("extend by a range", lambda x: x.extend(range(3)), ITEMS),
    ("extend by a dict", lambda x: x.extend({"k": 1}), ITEMS),
    ("remove", lambda x: x.remove(3), ITEMS),
    ("pop", lambda x: x.pop(), ITEMS),
    ("pop at", lambda x: x.pop(1), ITEMS),
    ("pop from the end", lambda x: x.pop(-2), ITEMS),
    ("clear", lambda x: x.clear(), ITEMS),
    ("index", lambda x: x.index(3), ITEMS),
    ("index from", lambda x: x.index(3, 1), ITEMS),
    ("index between", lambda x: x.index("b", 1, 4), ITEMS),
    ("index from the end", lambda x: x.index(3, -3), ITEMS),
    ("count", lambda x: x.count(3), ITEMS),
    ("count of None", lambda x: x.count(None), ITEMS),
    ("in", lambda x: "b" in x, ITEMS),
    ("not in", lambda x: 42 not in x, ITEMS),
    ("sort", lambda x: x.sort(), NUMBERS),
    ("sort descending", lambda x: x.sort(reverse=True), NUMBERS),
    ("sort with no key", lambda x: x.sort(key=None), NUMBERS),
    ("reverse", lambda x: x.reverse(), ITEMS),
    ("copy", lambda x: x.copy(), ITEMS),
    ("len", len, ITEMS),
    ("len of nothing", len, []),
    ("concatenate a list", lambda x: x + [1, "c"], ITEMS),
    ("repeat", lambda x: x * 3, ITEMS),
    ("repeat from the left", lambda x: 2 * x, ITEMS),
    ("repeat no time", lambda x: x * 0, ITEMS),
    ("repeat a negative count", lambda x: x * -3, ITEMS),
    # The key is read before the length, so no element past the length is asked for.
    ("slice whose bound empties the list", lambda x: x[Emptying(x, 1) : 4], ITEMS),
    ("deleting a slice whose step empties it", lambda x: x.__delitem__(slice(None, None, Emptying(x, 2))), ITEMS),
    ("storing a slice whose bound empties the list", lambda x: x.__setitem__(slice(Emptying(x, 0), 2), ()), ITEMS),
]


def _plain(result):
    """A result as plain values: wrapped managed lists as lists."""
    if isinstance(result, (_interop._IListWrapper, _interop._ArrListWrapper, _interop._ColBaseWrapper)):
        return result[:]
    return result


class ListKinds:
    """Runs the same cases against each list-like wrapper type; subclasses name the maker."""

    make = None

    def new(self, items):
        return type(self).make(items)

    def test_answers_as_a_python_list(self):
        for name, operation, items in SAME_AS_LIST:
            with self.subTest(name):
                wrapper, oracle = self.new(items), list(items)
                expected = operation(oracle)
                self.assertEqual(_plain(operation(wrapper)), expected)
                self.assertEqual(wrapper[:], oracle)

    def test_concatenation_takes_any_sequence_or_iterable(self):
        cases = [((1, 2), [1, 2]), (range(2), [0, 1]), ("ab", ["a", "b"]), (iter([7]), [7]), ({"k": 1}, ["k"]),
                 (array_list([5]), [5])]
        for other, tail in cases:
            with self.subTest(type(other).__name__):
                self.assertEqual(self.new(ITEMS) + other, ITEMS + tail)

    def test_results_are_plain_lists(self):
        x = self.new([1, 2])
        for result in (x[:], x.copy(), x + [3], x * 2):
            self.assertIs(type(result), list)

    def test_repetition_repeats_the_same_objects(self):
        x = self.new(["s"])
        result = x * 3
        self.assertTrue(result[0] is result[1] is result[2])

    def test_in_place_operators_change_the_managed_list_and_keep_the_wrapper(self):
        x = self.new([1, 2])
        y = x
        y += [3]
        self.assertIs(y, x)
        y *= 2
        self.assertIs(y, x)
        self.assertEqual(x[:], [1, 2, 3, 1, 2, 3])
        x *= 0
        self.assertEqual(len(x), 0)

    def test_length_property(self):
        x = self.new(ITEMS)
        self.assertEqual(x.length, len(ITEMS))
        with self.assertRaises(AttributeError):
            x.length = 3

    def test_pop_none_takes_the_first_element(self):
        # None leaves the index at 0 rather than meaning "the last element".
        x = self.new([1, 2, 3])
        self.assertEqual(x.pop(None), 1)
        self.assertEqual(x[:], [2, 3])

    def test_slice_store_never_changes_the_length(self):
        x = self.new([1, 2, 3])
        with self.assertRaisesRegex(
            ValueError, r"^attempt to assign sequence of size 1 to extended slice of size 2$"
        ):
            x[0:2] = ["a"]
        with self.assertRaisesRegex(ValueError, "size 1 to extended slice of size 0"):
            x[1:1] = [9]
        self.assertEqual(x[:], [1, 2, 3])

    def test_slice_store_from_fresh_items(self):
        # Each item exists only while it is being stored: it must stay alive until the store is done.
        class Fresh(collections.abc.Sequence):
            def __len__(self):
                return 2

            def __getitem__(self, i):
                if i >= 2:
                    raise IndexError(i)
                return "".join(["fresh-", str(i)]) * 50

        x = self.new([1, 2, 3])
        x[0:2] = Fresh()
        self.assertEqual(x[:], ["fresh-0" * 50, "fresh-1" * 50, 3])

    def test_slice_store_from_another_managed_list(self):
        x, y = self.new([1, 2, 3]), array_list(["a", "b"])
        x[0:2] = y
        self.assertEqual(x[:], ["a", "b", 3])
        x[:] = x
        self.assertEqual(x[:], ["a", "b", 3])

    def test_extend_by_a_managed_list_and_by_itself(self):
        x = self.new([1, 2])
        x.extend(array_list(["a"]))
        x += x
        self.assertEqual(x[:], [1, 2, "a", 1, 2, "a"])

    def test_extend_keeps_what_was_added_before_a_failure(self):
        def failing():
            yield 1
            yield 2
            raise KeyError("stop")

        x = self.new([0])
        with self.assertRaises(KeyError):
            x.extend(failing())
        self.assertEqual(x[:], [0, 1, 2])

    def test_a_nested_list_is_read_whole_when_reading_its_items_takes_it_out(self):
        # Reading the first item runs Python code that drops the only reference to the list it stands in;
        # the next new list would take that list's place in memory.
        for container in (list, tuple):
            outer = []

            class Taking(decimal.Decimal):
                def as_tuple(self):
                    outer.clear()
                    Taking.decoy = ["decoy"] * 3
                    return super().as_tuple()

            outer.append(container([Taking(1), 2, 3]))
            x = self.new([])
            x.append(outer)
            self.assertEqual([list(inner) for inner in x[0]], [[decimal.Decimal(1), 2, 3]], container)

    def test_values_round_trip(self):
        import datetime
        import decimal
        import uuid

        values = [True, 2**40, 2**63 + 5, -7, 1.25, "text", decimal.Decimal("12.50"), datetime.timedelta(seconds=3),
                  uuid.UUID(int=12345), None]
        x = self.new([])
        x.extend(values)
        self.assertEqual(x[:], values)
        self.assertIs(type(x[0]), bool)

    def test_errors(self):
        cases = [
            (lambda x: x[2**31], OverflowError, r"^the index \(2147483648\) is out of the INT32 range$"),
            (lambda x: x[-2**31 - 10], OverflowError, r"^the index \(-2147483655\) is out of the INT32 range$"),
            (lambda x: x[10], IndexError, "^list index out of range$"),
            (lambda x: x[-10], IndexError, "^list index out of range$"),
            (lambda x: x[2**70], IndexError, "cannot fit"),
            (lambda x: x["a"], TypeError, "^list indices must be integers or slices, not str$"),
            (_store("a", 1), TypeError, "^list indices must be integers or slices, not str$"),
            (_store(10, 1), IndexError, "^list index out of range$"),
            (_delete(10), IndexError, "^list index out of range$"),
            (_store(slice(0, 2), 5), TypeError, "^must assign iterable to extended slice$"),
            (lambda x: x.pop(10), IndexError, "^pop index out of range$"),
            (lambda x: x.pop(1, 2), TypeError, r"^pop\(\) takes at most 1 argument \(2 given\)$"),
            (lambda x: x.pop("a"), TypeError, "^argument should be integer or None, not 'str'$"),
            (lambda x: x.pop(2**31), OverflowError, "INT32"),
            (lambda x: x.remove(42), ValueError, r"^list.remove\(x\): x not in list$"),
            (lambda x: x.index(42), ValueError, "^value is not in list$"),
            (lambda x: x.index(1, 2**31), OverflowError, r"^the index \(2147483648\) is out of the INT32 range$"),
            (lambda x: x.index(1, 0, -2**31 - 1), OverflowError, r"\(-2147483649\)"),
            (lambda x: x.insert(2**31, 1), OverflowError, r"\(2147483648\)"),
            (lambda x: x.sort(key=len), ValueError, "^custom sorting key is not supported$"),
            (lambda x: x + 5, ValueError, "^argument must be iterable or sequence$"),
            (lambda x: x.extend(5), ValueError, "^argument must be iterable or sequence$"),
            (lambda x: x * 2**62, MemoryError, ""),
            (lambda x: x.__imul__(2**31), OverflowError, r"^the value of 'count' \(2147483648\) is out of the INT32"),
            (lambda x: {1} in x, TypeError, "^unknown variant type$"),
            (lambda x: x.count(object()), TypeError, "^unknown variant type$"),
            (lambda x: x.append({}), TypeError, "^unknown variant type$"),
            (lambda x: [1] + x, TypeError, "can only concatenate list"),
        ]
        for operation, error, message in cases:
            with self.subTest(message):
                x = self.new([1, 2, 3])
                with self.assertRaisesRegex(error, message):
                    operation(x)
                self.assertEqual(x[:], [1, 2, 3])

    def test_pop_from_an_empty_list(self):
        with self.assertRaisesRegex(IndexError, "^pop from empty list$"):
            self.new([]).pop()

    def test_managed_failures_surface_as_proxy_errors(self):
        x = self.new([1, "a"])
        with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(InvalidOperationException\): "):
            x.sort()
        self.assertEqual(x[:], [1, "a"])


class ArrayListTest(ListKinds, unittest.TestCase):
    make = staticmethod(array_list)

    def calls(self, operation, *names):
        """The managed entry points among `names` that `operation` calls, in order."""
        testctl.take_calls()
        testctl.record_calls(True)
        try:
            operation()
        finally:
            testctl.record_calls(False)
        return [call for call in testctl.take_calls() if call in names]

    def test_bulk_operations_make_one_call_per_element_or_one_in_all(self):
        x, other = array_list([1, 2, 3]), array_list(["a", "b"])
        read = "SqGetItemNoCheck"
        self.assertEqual(self.calls(lambda: x[3:1], read), [])
        self.assertEqual(self.calls(lambda: x * 0, read), [read] * 3)
        self.assertEqual(self.calls(lambda: x * 1000, read), [read] * 3)
        stores = ("MpSetItems", "SqSetItemNoCheck")
        self.assertEqual(self.calls(lambda: x.__setitem__(slice(0, 2), other), *stores), ["MpSetItems"])
        self.assertEqual(self.calls(lambda: x.__setitem__(slice(0, 2), ("p", "q")), *stores), ["SqSetItemNoCheck"] * 2)
        grows = ("SqInplaceConcat", "EnsureCapacity", "Add")
        self.assertEqual(self.calls(lambda: x.extend(other), *grows), ["SqInplaceConcat"])
        self.assertEqual(self.calls(lambda: x.extend((7, 8)), *grows), ["EnsureCapacity", "Add", "Add"])


class IListTest(ListKinds, unittest.TestCase):
    make = staticmethod(ilist)


class CollectionBaseTest(ListKinds, unittest.TestCase):
    make = staticmethod(collection_base)


class NotANumberOrderTest(unittest.TestCase):
    """Sorting orders numbers as the runtime does: not-a-number before every number, so that the order is one;
    a comparison that was false both ways left the elements about as they were."""

    def test_not_a_number_sorts_first(self):
        given = [math.nan, 2.5, -1, math.nan, 0, 3, 1.0]
        ascending = [math.nan, math.nan, -1, 0, 1.0, 2.5, 3]
        for make_kind in (array_list, ilist, collection_base, object_array):
            for reverse, expected in ((False, ascending), (True, ascending[::-1])):
                with self.subTest(kind=make_kind.__name__, reverse=reverse):
                    x = make_kind([0] * len(given))
                    x[:] = given
                    x.sort(reverse=reverse)
                    self.assertEqual([("nan" if math.isnan(v) else v) for v in x],
                                     [("nan" if math.isnan(v) else v) for v in expected])


class FixedSizeThroughTheListInterfaceTest(unittest.TestCase):
    def test_growing_an_array_is_refused_by_managed_code(self):
        x = make("object_array", [1, 2], _interop._IListWrapper)
        self.assertIsInstance(x, _interop._IListWrapper)
        x[0] = 5
        with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(NotSupportedException\): Collection was of a fixed size"):
            x.append(3)
        self.assertEqual(x[:], [5, 2])


if __name__ == "__main__":
    unittest.main()
