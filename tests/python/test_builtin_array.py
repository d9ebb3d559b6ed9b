"""The builtin array wrapper: a managed object array behaves as a Python list of fixed length."""
import unittest

from collection_controls import array_list, object_array
import pexalo.svg

_interop = pexalo.svg._wrpgen._interop  # an attribute: the package enters no submodule in sys.modules

ITEMS = [4, "x", 2, None, 4]
NUMBERS = [5, 3, 9, 1, 3]


def _store(key, value):
    def run(a):
        a[key] = value

    return run


SAME_AS_LIST = [
    ("read", lambda a: a[1], ITEMS),
    ("read from the end", lambda a: a[-1], ITEMS),
    ("slice", lambda a: a[1:3], ITEMS),
    ("step slice", lambda a: a[::2], ITEMS),
    ("empty slice", lambda a: a[3:1], ITEMS),
    ("store", _store(2, "new"), ITEMS),
    ("slice store", _store(slice(0, 2), ["p", "q"]), ITEMS),
    ("reversed slice store", _store(slice(None, None, -1), (1, 2, 3, 4, 5)), ITEMS),
    ("slice store of nothing", _store(slice(0, 0), []), ITEMS),
    ("slice store from a range", _store(slice(0, 3), range(3)), ITEMS),
    ("index", lambda a: a.index(4), ITEMS),
    ("index from", lambda a: a.index(4, 2), ITEMS),
    ("index between", lambda a: a.index(2, 1, 3), ITEMS),
    ("count", lambda a: a.count(4), ITEMS),
    ("in", lambda a: "x" in a, ITEMS),
    ("sort", lambda a: a.sort(), NUMBERS),
    ("sort descending", lambda a: a.sort(reverse=True), NUMBERS),
    ("reverse", lambda a: a.reverse(), ITEMS),
    ("copy", lambda a: a.copy(), ITEMS),
    ("len", len, ITEMS),
    ("repeat", lambda a: a * 2, ITEMS),
    ("repeat from the left", lambda a: 2 * a, ITEMS),
    ("repeat no time", lambda a: a * 0, ITEMS),
    ("repeat a negative count", lambda a: a * -3, ITEMS),
]


class ArrayTest(unittest.TestCase):
    def test_answers_as_a_python_list(self):
        for name, operation, items in SAME_AS_LIST:
            with self.subTest(name):
                array, oracle = object_array(items), list(items)
                self.assertEqual(operation(array), operation(oracle))
                self.assertEqual(array[:], oracle)

    def test_concatenation_takes_any_sequence_or_iterable(self):
        cases = [((1, 2), [1, 2]), ("ab", ["a", "b"]), (iter([7]), [7]), (range(2), [0, 1]), (object_array([3]), [3])]
        for other, tail in cases:
            with self.subTest(type(other).__name__):
                self.assertEqual(object_array(ITEMS) + other, ITEMS + tail)

    def test_contains_method(self):
        a = object_array(ITEMS)
        self.assertIs(a.contains("x"), True)
        self.assertIs(a.contains("y"), False)

    def test_length_is_fixed(self):
        a = object_array([1, 2, 3])
        self.assertEqual((len(a), a.length), (3, 3))
        with self.assertRaises(AttributeError):
            a.length = 3
        for remove in (lambda: a.__delitem__(0), lambda: a.__delitem__(slice(0, 2))):
            with self.assertRaisesRegex(ValueError, "^elements removing not supported$"):
                remove()
        with self.assertRaisesRegex(ValueError, "^attempt to assign sequence of size 1 to extended slice of size 2$"):
            a[0:2] = [9]
        self.assertFalse(hasattr(a, "append"))
        self.assertEqual(a[:], [1, 2, 3])

    def test_in_place_operators_make_new_lists(self):
        a = object_array([1])
        b = a
        b += [2]
        self.assertIs(type(b), list)
        self.assertEqual(b, [1, 2])
        self.assertEqual(a[:], [1])

    def test_results_are_plain_lists(self):
        a = object_array([1, 2])
        for result in (a[:], a.copy(), a + [3], a * 2):
            self.assertIs(type(result), list)

    def test_slice_store_from_a_managed_array(self):
        a = object_array([1, 2, 3])
        a[1:3] = array_list(["b", "c"])
        self.assertEqual(a[:], [1, "b", "c"])

    def test_python_lists_stored_in_an_array_come_back_as_managed_collections(self):
        a = object_array([None, None])
        a[0] = [1, 2]
        a[1] = (3,)
        self.assertIsInstance(a[0], _interop._ArrListWrapper)
        self.assertIsInstance(a[1], _interop._ArrayWrapper)
        self.assertEqual((a[0][:], a[1][:]), ([1, 2], [3]))

    def test_errors(self):
        cases = [
            (lambda a: a[2**31], OverflowError, r"^the index \(2147483648\) is out of the INT32 range$"),
            (lambda a: a[-4], IndexError, "^list index out of range$"),
            (lambda a: a["x"], TypeError, "^list indices must be integers or slices, not str$"),
            (_store(3, 1), IndexError, "^list index out of range$"),
            (_store(slice(0, 2), 5), TypeError, "^must assign iterable to extended slice$"),
            (lambda a: a.index(42), ValueError, "^value is not in list$"),
            (lambda a: a.sort(key=len), ValueError, "^custom sorting key is not supported$"),
            (lambda a: a + 5, ValueError, "^argument must be iterable or sequence$"),
            (lambda a: a * 2**62, MemoryError, ""),
            (lambda a: {1} in a, TypeError, "^unknown variant type$"),
        ]
        for operation, error, message in cases:
            with self.subTest(message):
                a = object_array([1, 2, 3])
                with self.assertRaisesRegex(error, message):
                    operation(a)
                self.assertEqual(a[:], [1, 2, 3])


if __name__ == "__main__":
    unittest.main()
