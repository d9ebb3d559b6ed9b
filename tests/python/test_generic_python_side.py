"""Python collections read by managed code as typed parameters receive them: a list, another sequence with a
length, or any iterable, element by element through the typed callbacks."""
import sys
import unittest

import pexalo.graphix as graphix
from generic_objects import ITERABLE, LIST, SEQUENCE, read_back


class TypedReading(unittest.TestCase):
    def test_elements_arrive_in_their_managed_form(self):
        cases = [
            ("string", ["a", None, "\U0001F600"], LIST),
            ("string", ("a", "b"), SEQUENCE),
            ("string", "xyz", ITERABLE),
            ("string", {"k": 1}, ITERABLE),
            ("float", [0.5, -2.0], LIST),
            ("float", (0.5,), SEQUENCE),
            ("object", [1, "b", None, 2.5], LIST),
            ("object", (True,), SEQUENCE),
        ]
        for element, obj, kind in cases:
            with self.subTest(element=element, obj=obj):
                expected = list(obj)
                self.assertEqual(read_back(element, obj, kind), expected)

    def test_points_cross_as_graphix_records(self):
        points = [graphix.PointF(1.5, 2.0), graphix.PointF(-1.0, 0.0)]
        for kind, obj in ((LIST, points), (SEQUENCE, tuple(points)), (ITERABLE, iter(points))):
            with self.subTest(kind=kind):
                got = read_back("pointf", obj, kind)
                self.assertEqual([(p.x, p.y) for p in got], [(1.5, 2.0), (-1.0, 0.0)])

    def test_an_element_that_does_not_convert_fails_when_reached(self):
        cases = [
            ("float", [1.5, 2], LIST, "numeric argument expected, got 'int'"),
            ("double", (1.5, "x"), SEQUENCE, "numeric argument expected, got 'str'"),
            ("string", iter(["a", 5]), ITERABLE, "can't build String from 'int'"),
        ]
        for element, obj, kind, text in cases:
            with self.subTest(element=element), self.assertRaises(TypeError) as caught:
                read_back(element, obj, kind)
            self.assertEqual(str(caught.exception), text)

    def test_sequence_items_are_released_once_read(self):
        item = "".join(["shared"] * 10)
        seq = (item, item)
        before = sys.getrefcount(item)
        read_back("string", seq, SEQUENCE)
        self.assertEqual(sys.getrefcount(item), before)

    def test_an_iterator_that_raises(self):
        def failing():
            yield "a"
            raise KeyError("stop")

        with self.assertRaises(KeyError):
            read_back("string", failing(), ITERABLE)


if __name__ == "__main__":
    unittest.main()
