"""Members that take a collection of one element type read a Python collection the same way, whatever their
area: each item through the element type's own argument converter, texts under the rule of a plain string
argument, a managed list as an enumerable of its own item type, and a sequence's items as far as it has
them."""
import ctypes
import datetime
import gc
import threading
import unittest
import uuid

import pexalo.svg as svg
from collection_controls import PosingUuid
from pexalo.svg import builder as b
from pexalo.svg import datatypes as dt
from pexalo.svg import paths
from pexalo.svg.builder import LengthType, SVGBuilderExtensions
from pexalo.svg.dom.css import CSSValueList
from pexalo.svg.dom.mutations import MutationObserverInit
from pexalo.svg.net import messagefilters
from pexalo.svg.rendering import SvgRenderer

DOC = ('<svg xmlns="http://www.w3.org/2000/svg"><circle id="c" class="a" transform="translate(1 2) scale(3)"/>'
       '<path id="p" d="M0 0L1 1" style="k: 1px 2px"/></svg>')


def shapes():
    doc = svg.SVGDocument(DOC, ".")
    circle = svg.SVGCircleElement._cast_to(doc.get_element_by_id("c")).value
    path = svg.SVGPathElement._cast_to(doc.get_element_by_id("p")).value
    return doc, circle, path


def value_list(path):
    return CSSValueList._cast_to(path.style.get_property_css_value("k")).value


def attribute_filter(items):
    MutationObserverInit().attribute_filter = items


# (label, use of a collection, a good item, element name, whether it takes any iterable or only a sequence)
def uses():
    doc, circle, path = shapes()
    return [
        ("transform list", dt.SVGTransformList, circle.transform.base_val.get_item(0), "SVGTransform", True),
        ("path segment list", paths.SVGPathSegList, path.path_seg_list.get_item(0), "SVGPathSeg", True),
        ("value list", CSSValueList, value_list(path)[0], "CSSValue", True),
        ("render sources", lambda s: SvgRenderer().render(None, s), doc, "SVGDocument", False),
        ("class list add", circle.class_list.add, "b", "String", False),
        ("class list remove", circle.class_list.remove, "b", "String", False),
        ("string list", dt.SVGStringList, "b", "String", True),
        ("attribute filter", attribute_filter, "b", "String", False),
        ("view targets", b.SVGViewElementBuilder().view_target, "b", "String", False),
        ("protocols", messagefilters.ProtocolMessageFilter, "b", "String", False),
    ]


def kinds(any_iterable):
    return (list, tuple, lambda items: (x for x in items)) if any_iterable else (list, tuple)


class ItemConversionTest(unittest.TestCase):
    def test_an_item_of_another_type_raises_its_converters_error(self):
        for label, use, good, element, any_iterable in uses():
            text = "can't build %s%s from 'int'" % (element, "" if element == "String" else " value")
            for make in kinds(any_iterable):
                with self.subTest(use=label, kind=make), self.assertRaises(TypeError) as caught:
                    use(make([good, 5]))
                self.assertEqual(str(caught.exception), text)

    def test_numbers_keep_their_converters_error(self):
        with self.assertRaisesRegex(TypeError, "^numeric argument expected, got 'str'$"):
            SVGBuilderExtensions.format_svg_lengths((1.0, "x"), LengthType.PX)


class ManagedEnumerableTest(unittest.TestCase):
    def test_a_list_is_an_enumerable_of_its_own_items(self):
        _, circle, path = shapes()
        transforms = dt.SVGTransformList(circle.transform.base_val)
        self.assertEqual([t.type for t in transforms], [2, 3])
        segments = paths.SVGPathSegList(path.path_seg_list)
        self.assertEqual([s.path_seg_type for s in segments], [s.path_seg_type for s in path.path_seg_list])
        strings = dt.SVGStringList(dt.SVGStringList(["x", "y"]))
        self.assertEqual(list(strings), ["x", "y"])
        self.assertEqual(CSSValueList(value_list(path)).css_text, "1px 2px")

    def test_a_list_of_other_items_is_refused(self):
        _, circle, path = shapes()
        cases = [(dt.SVGTransformList, path.path_seg_list, "SVGPathSegList"),
                 (paths.SVGPathSegList, circle.transform.base_val, "SVGTransformList")]
        for make, other, name in cases:
            with self.subTest(name=name), self.assertRaisesRegex(TypeError, "can't build IEnumerable value "
                                                                            "from '[a-z.]*%s'" % name):
                make(other)


class TextRuleTest(unittest.TestCase):
    def test_a_lone_surrogate_is_refused_as_in_a_plain_argument(self):
        _, circle, _ = shapes()
        with self.assertRaises(RuntimeError) as plain:
            circle.set_attribute("a\ud800b", "1")
        text = str(plain.exception)
        self.assertIn("FormatException", text)
        for label, use, _, element, any_iterable in uses():
            if element != "String":
                continue
            for make in kinds(any_iterable):
                with self.subTest(use=label, kind=make), self.assertRaises(RuntimeError) as caught:
                    use(make(["ok", "a\ud800b"]))
                self.assertEqual(str(caught.exception), text)

    def test_a_surrogate_pair_is_kept(self):
        self.assertEqual(list(dt.SVGStringList(["a\U0001F600"])), ["a\U0001F600"])


class Overstated:
    """A sequence whose length says more than the items it has."""

    def __init__(self, items, length):
        self.items, self.length = items, length

    def __len__(self):
        return self.length

    def __getitem__(self, i):
        return self.items[i]


class SequenceLengthTest(unittest.TestCase):
    def test_a_sequence_is_read_as_far_as_it_has_items(self):
        _, circle, _ = shapes()
        circle.class_list.add(Overstated(["b", "c"], 5))
        self.assertEqual(circle.get_attribute("class"), "a b c")
        circle.class_list.remove(Overstated(["a"], 3))
        self.assertEqual(circle.get_attribute("class"), "b c")
        lengths = SVGBuilderExtensions.format_svg_lengths(Overstated([1.0, 2.0], 4), LengthType.PX)
        self.assertEqual(lengths, "1px 2px")


# Where the fields of a date or time begin: behind the object header, the hash and the time-zone flag.
CLOCK_FIELDS = object.__basicsize__ + ctypes.sizeof(ctypes.c_ssize_t) + 1


def clearing_on_free(cls):
    """A subclass of the date-time class `cls` whose freed objects lose their year or hour, as an object given
    the freed block would overwrite them."""

    class Cleared(cls):
        def __del__(self):
            ctypes.memset(id(self) + CLOCK_FIELDS, 0, 2)

    return Cleared


class ItemLetGoWhileReadTest(unittest.TestCase):
    """An object value read from a Python list whose time zone, asked during the read, takes it out of the list
    and has another list read: the read must not go on in an object that is gone."""

    def test_dates_and_times_outlive_their_read(self):
        _, circle, _ = shapes()
        one_hour = datetime.timezone(datetime.timedelta(hours=1))

        class Zone(datetime.tzinfo):
            def utcoffset(self, _):
                if items:
                    items.clear()
                    circle.class_list.add(["z"])  # a list read of its own
                return datetime.timedelta(hours=1)

        # (class of the value, its fields, what managed code hands back: a time is a date-time on day one)
        values = [
            (datetime.datetime, (2020, 1, 2, 3, 4, 5), datetime.datetime(2020, 1, 2, 3, 4, 5, tzinfo=one_hour)),
            (datetime.time, (3, 4, 5), datetime.datetime(1, 1, 1, 3, 4, 5, tzinfo=one_hour)),
        ]
        for cls, fields, expected in values:
            with self.subTest(cls.__name__):
                items = [clearing_on_free(cls)(*fields, tzinfo=Zone())]
                observer = MutationObserverInit()
                observer.add("k", items)
                out = []
                self.assertTrue(observer.try_get_value("k", out))
                self.assertEqual(list(out[0]), [expected])

    def test_an_item_outlives_the_release_of_the_one_before(self):
        # The list lets go of both items while the second is fetched; letting go of the first then has
        # another list read, which must not release the second before managed code read it.
        _, circle, _ = shapes()

        class First(str):
            def __del__(self):
                circle.class_list.add(["z"])

        items = []
        items += [First("a"), PosingUuid(items.clear)]
        observer = MutationObserverInit()
        observer.add("k", items)
        out = []
        self.assertTrue(observer.try_get_value("k", out))
        self.assertEqual(list(out[0]), ["a", uuid.UUID(bytes_le=PosingUuid.bytes_le)])


class ItemLetGoAtThreadEndTest(unittest.TestCase):
    """The item that managed code read last from a Python collection, kept for its read, is let go when its
    thread ends; it was kept for the life of the process."""

    def test_the_last_item_read_on_a_thread_goes_with_the_thread(self):
        freed = []

        class Text(str):
            def __del__(self):
                freed.append(str(self))

        for label, use, _, element, any_iterable in uses():
            if element != "String":
                continue
            for make in kinds(any_iterable):
                with self.subTest(use=label, kind=make):
                    freed.clear()
                    worker = threading.Thread(target=lambda: use(make([Text("b")])))
                    worker.start()
                    worker.join()
                    gc.collect()
                    self.assertEqual(freed, ["b"])

if __name__ == "__main__":
    unittest.main()
