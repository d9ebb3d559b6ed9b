"""Typed arrays, lists and collections against a plain Python list as the oracle: every operation is applied to
both, and both must end equal and answer alike (the value, or the type of the exception; the texts, which are
the wrappers' own, are checked in the refusal tables)."""
import unittest

from collection_controls import Emptying
from generic_objects import (float_array, generic, make, object_collection, string_array, string_collection,
                             string_list)


def outcome(fn, target):
    try:
        result = fn(target)
    except Exception as e:  # the oracle's exception is part of the answer
        return ("raises", type(e))
    if isinstance(result, (list, int, str, float, bool, type(None))):
        return ("value", result)
    return ("value", list(result))


def same(test, make, items, ops):
    """Applies each (label, op) to a managed collection and to a plain list made of `items`."""
    for label, op in ops:
        with test.subTest(label):
            managed, oracle = make(items), list(items)
            test.assertEqual(outcome(op, managed), outcome(op, oracle))
            test.assertEqual(list(managed), oracle)


def setitem(key, value):
    def op(s):
        s[key] = value
    return op


def delitem(key):
    def op(s):
        del s[key]
    return op


def iadd(other):
    def op(s):
        s += other
        return s
    return op


def imul(count):
    def op(s):
        s *= count
        return s
    return op


# Keys read before the length: no element past the length is asked for.
KEYS_THAT_EMPTY = [
    ("slice read", lambda s: s[Emptying(s, 1):3]), ("item read", lambda s: s[Emptying(s, 0)]),
    ("item store", lambda s: s.__setitem__(Emptying(s, 0), "x")),
    ("slice store", lambda s: s.__setitem__(slice(Emptying(s, 0), 2), ())),
    ("slice delete", lambda s: s.__delitem__(slice(None, None, Emptying(s, 2)))),
]

READS = [
    ("len", len), ("item", lambda s: s[1]), ("item from end", lambda s: s[-1]),
    ("item past end", lambda s: s[5]), ("slice", lambda s: s[1:3]), ("step slice", lambda s: s[::-2]),
    ("empty slice", lambda s: s[3:1]), ("concat list", lambda s: s + ["z", 1]), ("repeat", lambda s: s * 2),
    ("repeat zero", lambda s: s * 0), ("repeat negative", lambda s: s * -3), ("copy", lambda s: s.copy()),
    ("iterate", lambda s: [x for x in s]), ("in", lambda s: "b" in s), ("not in", lambda s: "q" in s),
    ("count", lambda s: s.count("b")), ("index", lambda s: s.index("b")), ("index start", lambda s: s.index("b", 2)),
    ("index absent", lambda s: s.index("q")), ("bad key", lambda s: s["x"]),
]

WRITES = [
    ("set item", setitem(0, "x")), ("set from end", setitem(-1, "y")), ("set None", setitem(1, None)),
    ("set slice", setitem(slice(0, 2), ["p", "q"])), ("set step slice", setitem(slice(None, None, 2), ("m", "n"))),
    ("set slice from a tuple subclass", setitem(slice(1, 3), type("T", (tuple,), {})(("p", "q")))),
    ("reverse", lambda s: s.reverse()), ("sort", lambda s: s.sort()), ("sort reversed", lambda s: s.sort(reverse=True)),
]

LIST_EDITS = [
    ("append", lambda s: s.append("n")), ("insert", lambda s: s.insert(1, "i")),
    ("insert negative", lambda s: s.insert(-1, "i")), ("insert far", lambda s: s.insert(99, "i")),
    ("pop", lambda s: s.pop()), ("pop first", lambda s: s.pop(0)), ("pop past end", lambda s: s.pop(9)),
    ("remove", lambda s: s.remove("b")), ("clear", lambda s: s.clear()), ("extend", lambda s: s.extend(("u", "v"))),
    ("extend generator", lambda s: s.extend(x for x in "rs")), ("del item", delitem(0)),
    ("del slice", delitem(slice(1, 3))), ("del step slice", delitem(slice(None, None, 2))),
    ("+= list", iadd(["t"])), ("*= 2", imul(2)), ("*= 0", imul(0)),
]


class StringArray(unittest.TestCase):
    def test_reads_and_writes_match_a_list(self):
        same(self, string_array, ["a", "b", "c", "b"], READS + WRITES)

    def test_refusals(self):
        a = string_array(["a", "b"])
        cases = [
            (lambda: a.__setitem__(0, 5), TypeError, "can't build String from 'int'"),
            (lambda: a.__delitem__(0), ValueError, "elements removing not supported"),
            (lambda: a.__setitem__(slice(0, 2), ["x"]), ValueError,
             "attempt to assign sequence of size 1 to extended slice of size 2"),
            (lambda: a[2 ** 31], OverflowError, "the index (2147483648) is out of the INT32 range"),
            (lambda: a.sort(key=len), ValueError, "custom sorting key is not supported"),
            (lambda: a.count(5), TypeError, "can't build String from 'int'"),
        ]
        for call, error, text in cases:
            with self.subTest(text), self.assertRaises(error) as caught:
                call()
            self.assertEqual(str(caught.exception), text)
        self.assertEqual(list(a), ["a", "b"])

    def test_slice_assignment_from_a_sequence_keeps_each_item_until_stored(self):
        class Fresh:
            """A sequence that makes a new str per access, held by nothing but the access."""
            def __len__(self):
                return 2

            def __getitem__(self, i):
                if i >= 2:
                    raise IndexError(i)
                return "".join(["fresh", str(i)] * 40)

        a = string_array(["a", "b"])
        a[0:2] = Fresh()
        self.assertEqual(list(a), [Fresh()[0], Fresh()[1]])


class FloatArray(unittest.TestCase):
    def test_elements_are_single_precision(self):
        a = float_array([0.5, 1.5])
        a[0] = 0.1
        self.assertEqual(a[0], 0.10000000149011612)
        self.assertEqual(a + [2], [0.10000000149011612, 1.5, 2])

    def test_only_floats_convert(self):
        a = float_array([0.5])
        for call in (lambda: a.__setitem__(0, 1), lambda: a.index(1), lambda: 1 in a):
            with self.assertRaises(TypeError) as caught:
                call()
            self.assertEqual(str(caught.exception), "numeric argument expected, got 'int'")

    def test_sort_and_search(self):
        same(self, float_array, [2.5, -1.0, 0.5], [("sort", lambda s: s.sort()), ("index", lambda s: s.index(0.5)),
                                                   ("count", lambda s: s.count(2.5)), ("in", lambda s: 9.0 in s)])


class StringList(unittest.TestCase):
    def test_matches_a_list(self):
        same(self, string_list, ["a", "b", "c", "d"], READS + WRITES + LIST_EDITS + KEYS_THAT_EMPTY)

    def test_refusals(self):
        s = string_list(["a"])
        cases = [
            (lambda: s.remove("q"), ValueError, "list.remove(x): x not in list"),
            (lambda: s.pop(1, 2), TypeError, None),
            (lambda: string_list([]).pop(), IndexError, "pop from empty list"),
            (lambda: s.extend(5), ValueError, "argument must be iterable or sequence"),
            (lambda: s.insert(0, 5), TypeError, "can't build String from 'int'"),
            (lambda: s.__imul__(2 ** 31), OverflowError, "the value of 'count' (2147483648) is out of the INT32 range"),
        ]
        for call, error, text in cases:
            with self.subTest(error.__name__ + str(text)), self.assertRaises(error) as caught:
                call()
            if text is not None:
                self.assertEqual(str(caught.exception), text)

    def test_in_place_operators_keep_the_wrapper(self):
        s = string_list(["a"])
        t = s
        s += ["b"]
        s *= 2
        self.assertIs(s, t)
        self.assertEqual(list(s), ["a", "b", "a", "b"])

    def test_extend_stops_at_the_first_item_that_does_not_convert(self):
        s = string_list([])
        with self.assertRaises(TypeError):
            s.extend(["a", 2, "c"])
        self.assertEqual(list(s), ["a"])

    def test_extend_by_a_managed_list_of_the_same_element(self):
        s = string_list(["a"])
        s.extend(string_list(["b", "c"]))
        s.extend(s)
        self.assertEqual(list(s), ["a", "b", "c", "a", "b", "c"])


class Collections(unittest.TestCase):
    OPS = [
        ("len", len), ("in", lambda s: "b" in s),
        ("count", lambda s: s.count("b")), ("append", lambda s: s.append("x")),
        ("remove", lambda s: s.remove("b")), ("remove absent", lambda s: s.remove("q")), ("clear", lambda s: s.clear()),
        ("extend", lambda s: s.extend(["y", "z"])), ("copy", lambda s: s.copy()), ("repeat", lambda s: s * 2),
        ("concat", lambda s: s + ["t"]), ("+=", iadd(("u",))), ("*= 3", imul(3)),
    ]

    def test_string_collection_matches_a_list(self):
        same(self, string_collection, ["a", "b", "c", "b"], self.OPS)

    def test_object_collection_matches_a_list(self):
        same(self, object_collection, [1, "b", None, "b"], self.OPS + [("append int", lambda s: s.append(7))])

    def test_what_a_list_lacks(self):
        c = string_collection(["a", "b"])
        self.assertEqual(c.length, 2)
        self.assertIs(c.contains("b"), True)
        self.assertIs(c.contains("q"), False)
        self.assertEqual(c + ("t",), ["a", "b", "t"])
        with self.assertRaises(TypeError):
            c[0]

    def test_append_of_a_non_string_calls_no_managed_code(self):
        import _pexalo_testctl as testctl
        c = string_collection([])
        testctl.record_calls(True)
        try:
            with self.assertRaises(TypeError):
                c.append(5)
        finally:
            testctl.record_calls(False)
        self.assertEqual(testctl.take_calls(), [])


class HandleElements(unittest.TestCase):
    """Units of wrapped element types, over null elements (None both ways), which need no element type."""

    @staticmethod
    def filters(items):
        return make("collection", "MessageFilter", items, generic._ColWrapper_D625BA66)

    def test_collection_of_filters_matches_a_list(self):
        ops = [("len", len), ("item", lambda s: s[1]), ("slice", lambda s: s[0:2]), ("append", lambda s: s.append(None)),
               ("insert", lambda s: s.insert(0, None)), ("pop", lambda s: s.pop()), ("pop empty", lambda s: s[:0]),
               ("index", lambda s: s.index(None)), ("count", lambda s: s.count(None)), ("in", lambda s: None in s),
               ("remove", lambda s: s.remove(None)), ("clear", lambda s: s.clear()), ("copy", lambda s: s.copy()),
               ("repeat", lambda s: s * 2), ("concat", lambda s: s + [1]), ("del", delitem(slice(0, 2))),
               ("set", setitem(0, None)), ("+=", iadd([None])), ("*= 2", imul(2)), ("iterate", list)]
        same(self, self.filters, [None, None, None], ops)

    def test_collection_refusals(self):
        empty = self.filters([])
        cases = [
            (lambda: empty.pop(), IndexError, "pop from empty list"),
            (lambda: empty.index(None), ValueError, "value is not in list"),
            (lambda: empty[0], IndexError, "list index out of range"),
            (lambda: empty[2 ** 31], OverflowError, "the index (2147483648) is out of the INT32 range"),
            (lambda: empty.sort(key=len), ValueError, "custom sorting key is not supported"),
        ]
        for call, error, text in cases:
            with self.subTest(text), self.assertRaises(error) as caught:
                call()
            self.assertEqual(str(caught.exception), text)
        with self.assertRaisesRegex(TypeError, "pop"):
            empty.pop(1, 2)

    def test_list_of_records_repetition_by_zero(self):
        records = make("list", "MutationRecord", [None, None], generic._IListWrapper_B4D53FA0)
        self.assertEqual(records * 0, [])
        self.assertEqual(records.copy(), [None, None])
        self.assertEqual(len(records), 2)


class Enumerators(unittest.TestCase):
    def test_iteration_and_context_manager(self):
        s = string_list(["a", None])
        it = iter(s)
        self.assertIs(iter(it), it)
        self.assertEqual(type(it).__name__, "_IterWrapper_CBE911FC")
        self.assertEqual(list(it), ["a", None])
        with self.assertRaises(StopIteration):
            next(it)
        self.assertIsNot(iter(s), iter(s))

    def test_disposed_enumerator_and_exception_in_the_block(self):
        it = iter(string_list(["a"]))
        with self.assertRaises(KeyError):
            with it as inside:
                self.assertIs(inside, it)
                raise KeyError("body")
        with self.assertRaisesRegex(RuntimeError, "ObjectDisposedException"):
            next(it)

    def test_changing_the_list_during_iteration(self):
        s = string_list(["a", "b"])
        it = iter(s)
        next(it)
        s.append("c")
        with self.assertRaisesRegex(RuntimeError, "InvalidOperationException"):
            next(it)


if __name__ == "__main__":
    unittest.main()
