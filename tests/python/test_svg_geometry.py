"""Geometry of graphics elements against values worked out by hand: bounding boxes, transformation
matrices, lengths along outlines, points at a length, Boolean combination and text advances."""
import math
import os
import random
import unittest

import pexalo.svg as svg

FIXTURE = os.path.join(os.path.dirname(__file__), "..", "fixtures", "svg", "geometry.svg")
Op = svg.rendering.BooleanPathOp


class GeometryTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.doc = svg.SVGDocument(FIXTURE)
        cls.root = cls.doc.root_element

    def get(self, element_id, cls):
        return cls._cast_to(self.root.get_element_by_id(element_id)).value

    def box(self, element):
        b = element.get_b_box()
        return (b.x, b.y, b.width, b.height)

    def test_bounding_boxes(self):
        G = svg.SVGGraphicsElement
        cases = [
            ("rect", (1, 2, 30, 10)),            # its own transform is not applied
            ("g", (2, 4, 60, 56)),               # rect scaled by 2, circle 40..60 on both axes
            ("path", (0, 0, 30, 40)),
            ("triangle", (0, 0, 30, 40)),
            ("rounded", (0, 0, 20, 10)),
        ]
        for element_id, expected in cases:
            with self.subTest(element=element_id):
                for got, want in zip(self.box(self.get(element_id, G)), expected):
                    self.assertAlmostEqual(got, want, places=4)

    def test_matrices_to_the_viewport_and_the_screen(self):
        rect = self.get("rect", svg.SVGRectElement)
        m = rect.get_ctm()
        # viewBox 100x50 onto 200x100 scales by 2; then translate(10 20), then scale(2)
        self.assertEqual((m.a, m.b, m.c, m.d, m.e, m.f), (4, 0, 0, 4, 20, 40))
        deep = self.get("deep", svg.SVGRectElement)
        ctm = deep.get_ctm()  # inner viewBox 20x20 onto 10x10 halves, after translate(1 1)
        self.assertEqual((ctm.a, ctm.e, ctm.f), (0.5, 0.5, 0.5))
        screen = deep.get_screen_ctm()  # then placed at (5, 6) and scaled by 2 by the outer view box
        self.assertEqual((screen.a, screen.e, screen.f), (1.0, 11.0, 13.0))
        self.assertEqual(deep.nearest_viewport_element.id, "inner")
        self.assertEqual(deep.farthest_viewport_element.id, "")

    def test_lengths_and_points(self):
        G = svg.SVGGeometryElement
        # rounded: 20x10 with radius 5 is two straight runs of 10 and two half circles of radius 5
        cases = [("path", 70.0), ("line", 5.0), ("triangle", 120.0), ("circle", 2 * math.pi * 10),
                 ("rounded", 2 * 10 + 2 * math.pi * 5)]
        for element_id, expected in cases:
            with self.subTest(element=element_id):
                self.assertAlmostEqual(self.get(element_id, G).get_total_length(), expected, places=3)
        path = self.get("path", G)
        for distance, point in [(0.0, (0, 0)), (35.0, (30, 5)), (500.0, (30, 40)), (-5.0, (0, 0))]:
            p = path.get_point_at_length(distance)
            self.assertEqual((p.x, p.y), point)
        circle = self.get("circle", G)
        quarter = circle.get_point_at_length(float(math.pi * 10 / 2))  # a quarter turn from (60, 50)
        self.assertAlmostEqual(quarter.x, 50.0, places=3)
        self.assertAlmostEqual(quarter.y, 60.0, places=3)

    def test_equivalent_paths_are_as_drawn(self):
        letters = lambda lst: "".join(s.path_seg_type_as_letter for s in lst)
        G = svg.SVGGeometryElement
        self.assertEqual(letters(self.get("circle", G).get_equivalent_path()), "MAAAAz")
        self.assertEqual(letters(self.get("triangle", G).get_equivalent_path()), "MLLz")
        self.assertEqual(letters(self.get("path", G).get_equivalent_path()), "Mhv")

    def test_combine(self):
        doc = svg.SVGDocument('<svg xmlns="http://www.w3.org/2000/svg"><rect width="10" height="10"/>'
                              '<rect x="5" y="5" width="10" height="10"/></svg>', ".")
        a = svg.SVGRectElement._cast_to(doc.root_element.first_element_child).value
        b = svg.SVGRectElement._cast_to(doc.root_element.last_element_child).value
        areas = {}
        for op in (Op.UNION, Op.INTERSECTION, Op.DIFFERENCE, Op.EXCLUSION):
            result = a.combine(b, op)
            doc.root_element.append_child(result)
            areas[op] = self.box(result)
        self.assertEqual(areas[Op.UNION], (0, 0, 15, 15))
        self.assertEqual(areas[Op.INTERSECTION], (5, 5, 5, 5))
        self.assertEqual(areas[Op.DIFFERENCE], (0, 0, 10, 10))
        self.assertEqual(areas[Op.EXCLUSION], (0, 0, 15, 15))
        lengths = {op: svg.SVGPathElement._cast_to(a.combine(b, op)).value.get_total_length() for op in areas}
        self.assertAlmostEqual(lengths[Op.UNION], 60.0, places=3)
        self.assertAlmostEqual(lengths[Op.INTERSECTION], 20.0, places=3)
        self.assertAlmostEqual(lengths[Op.DIFFERENCE], 40.0, places=3)
        with self.assertRaises(RuntimeError):
            a.combine(None, Op.UNION)

    def test_combine_outlines_that_share_edges(self):
        # The 5 by 5 square at the origin with another square beside it, overlapping it or on top of it.
        cases = [("5", Op.UNION, (0, 0, 10, 5)), ("5", Op.INTERSECTION, None), ("5", Op.DIFFERENCE, (0, 0, 5, 5)),
                 ("5", Op.EXCLUSION, (0, 0, 10, 5)), ("2", Op.UNION, (0, 0, 7, 5)),
                 ("2", Op.INTERSECTION, (2, 0, 3, 5)), ("2", Op.DIFFERENCE, (0, 0, 2, 5)),
                 ("0", Op.UNION, (0, 0, 5, 5)), ("0", Op.INTERSECTION, (0, 0, 5, 5)), ("0", Op.DIFFERENCE, None),
                 ("0", Op.EXCLUSION, None)]
        for x, op, box in cases:
            with self.subTest(x=x, op=op):
                doc = svg.SVGDocument('<svg xmlns="http://www.w3.org/2000/svg"><rect width="5" height="5"/>'
                                      '<rect x="%s" width="5" height="5"/></svg>' % x, ".")
                a = svg.SVGRectElement._cast_to(doc.root_element.first_element_child).value
                result = a.combine(svg.SVGRectElement._cast_to(doc.root_element.last_element_child).value, op)
                doc.root_element.append_child(result)
                if box is None:
                    self.assertEqual(result.get_attribute("d"), "")
                else:
                    self.assertEqual(self.box(result), box)

    def test_combined_curves_keep_their_outline(self):
        doc = svg.SVGDocument('<svg xmlns="http://www.w3.org/2000/svg"><circle r="10"/><circle cx="30" r="10"/>'
                              '</svg>', ".")
        a, b = (svg.SVGCircleElement._cast_to(e).value for e in doc.root_element.children)
        union = svg.SVGPathElement._cast_to(a.combine(b, Op.UNION)).value
        doc.root_element.append_child(union)
        self.assertEqual(self.box(union), (-10, -10, 50, 20))
        self.assertAlmostEqual(union.get_total_length(), 2 * 2 * math.pi * 10, delta=0.01)

    def test_text_advance_in_a_monospaced_font(self):
        text = self.get("text", svg.SVGTextElement)
        # "Hello world" once the line break and indent collapse to one space: 11 glyphs of 1233/2048 em
        self.assertAlmostEqual(text.get_computed_text_length(), 11 * 1233 / 2048 * 20, places=3)
        x, y, width, height = self.box(text)
        self.assertEqual((x, width), (10.0, text.get_computed_text_length()))
        self.assertLess(y, 20.0)

    def test_text_length_at_any_size_and_length(self):
        # A glyph of DejaVu Sans Mono is 1233/2048 em wide, at every size; long text measures in pieces.
        advance = 1233 / 2048
        for size, text in [(1e-6, "ab"), (20, "ab"), (5000, "ab"), (1e10, "ab"), (1e30, "ab"),
                           (20, "word " * 40000)]:
            with self.subTest(size=size, characters=len(text)):
                doc = svg.SVGDocument('<svg xmlns="http://www.w3.org/2000/svg"><text font-size="%g" '
                                      'font-family="DejaVu Sans Mono">%s</text></svg>' % (size, text), ".")
                element = svg.SVGTextElement._cast_to(doc.root_element.first_element_child).value
                expected = len(text.strip()) * advance * size
                self.assertAlmostEqual(element.get_computed_text_length(), expected, delta=expected * 1e-3)

    def test_a_use_measures_what_it_draws(self):
        # The referenced element, moved by the use's x and y; a circular reference draws nothing; uses of
        # uses multiply, and a measurement takes a bounded number of them.
        doc = svg.SVGDocument(
            '<svg xmlns="http://www.w3.org/2000/svg"><defs><rect id="r" x="1" y="2" width="10" height="20"/>'
            '<g id="g" transform="translate(5 5)"><circle r="1"/></g></defs>'
            '<use id="rect" href="#r" x="100"/><use id="group" href="#g" y="10" transform="scale(2)"/>'
            '<use id="use" href="#rect" y="1"/><use id="self" href="#self"/><use id="a" href="#b"/>'
            '<g id="b"><use href="#a"/></g><use id="nothing" href="#none"/></svg>', ".")
        cases = [("rect", (101, 2, 10, 20)), ("group", (4, 14, 2, 2)), ("use", (101, 3, 10, 20)),
                 ("self", (0, 0, 0, 0)), ("a", (0, 0, 0, 0)), ("b", (0, 0, 0, 0)), ("nothing", (0, 0, 0, 0))]
        for element_id, box in cases:
            with self.subTest(element_id):
                element = svg.SVGGraphicsElement._cast_to(doc.get_element_by_id(element_id)).value
                self.assertEqual(self.box(element), box)
        def levels(leaf):  # level k holds ten uses of level k - 1
            body = leaf + "".join('<g id="l%d">%s</g>' % (k, "".join('<use href="#l%d" x="%d"/>' % (k - 1, j)
                                                                     for j in range(10))) for k in range(1, 7))
            doc = svg.SVGDocument('<svg xmlns="http://www.w3.org/2000/svg">%s</svg>' % body, ".")
            return lambda k: svg.SVGGElement._cast_to(doc.get_element_by_id("l%d" % k)).value
        level = levels('<rect id="l0" width="1" height="1"/>')
        self.assertEqual(self.box(level(3)), (0, 0, 28, 1))
        with self.assertRaisesRegex(RuntimeError, "InvalidOperationException.*too many uses"):
            levels('<g id="l0"/>')(6).get_b_box()  # a million uses

    def test_characters_are_counted_and_measured_as_drawn(self):
        # By default line ends go, tabs are spaces, spaces collapse and none is left at the ends; with
        # xml:space="preserve" (on the element or an ancestor) line ends and tabs are spaces and all stay.
        advance = 1233 / 2048 * 10
        cases = [('<text>  a  b  </text>', 3), ('<text>\n\ta\tb\n</text>', 3),
                 ('<text>x<tspan> y </tspan> z</text>', 5), ('<text xml:space="preserve">  a  b  </text>', 8),
                 ('<text xml:space="preserve">\ta\nb</text>', 4), ('<g xml:space="preserve"><text> a </text></g>', 3),
                 ('<text>\U0001F600</text>', 2), ('<text>  </text>', 0)]
        for markup, count in cases:
            with self.subTest(markup):
                doc = svg.SVGDocument('<svg xmlns="http://www.w3.org/2000/svg" font-family="DejaVu Sans Mono" '
                                      'font-size="10">%s</svg>' % markup, ".")
                text = svg.SVGTextElement._cast_to(doc.root_element.get_elements_by_tag_name("text")[0]).value
                self.assertEqual(text.get_number_of_chars(), count)
                if "\U0001F600" not in markup:
                    self.assertAlmostEqual(text.get_computed_text_length(), count * advance, places=3)

    def test_no_geometry(self):
        doc = svg.SVGDocument('<svg xmlns="http://www.w3.org/2000/svg"><path/><g/></svg>', ".")
        path = svg.SVGPathElement._cast_to(doc.root_element.first_element_child).value
        self.assertEqual(path.get_total_length(), 0.0)
        self.assertEqual(self.box(path), (0, 0, 0, 0))
        with self.assertRaisesRegex(RuntimeError, "InvalidStateError"):
            path.get_point_at_length(1.0)

    def test_geometry_past_the_single_precision_range_is_refused(self):
        # As the value types refuse a result that is not finite; an outline out there is not handed on as
        # path data holding "inf" either (which read as unreadable path data).
        doc = svg.SVGDocument('<svg xmlns="http://www.w3.org/2000/svg">'
                              '<g id="apart"><rect x="-3e38" width="1" height="1"/><rect x="3e38" width="1" height="1"/></g>'
                              '<rect id="far" x="3e38in" width="1" height="1"/><circle id="huge" r="3e38"/>'
                              '<g id="scaled"><rect transform="scale(1e30)" width="1e10" height="1"/></g>'
                              '<line id="line" x2="3e38" y2="3e38"/></svg>', ".")
        get = lambda cls, element_id: cls._cast_to(doc.get_element_by_id(element_id)).value
        G, E = svg.SVGGraphicsElement, svg.SVGGeometryElement
        cases = [("apart", G, "get_b_box"), ("scaled", G, "get_b_box"), ("far", G, "get_b_box"),
                 ("far", E, "get_total_length"), ("far", E, "get_equivalent_path"), ("huge", E, "get_b_box"),
                 ("huge", E, "get_total_length"), ("line", E, "get_total_length")]
        for element_id, cls, member in cases:
            with self.subTest(element=element_id, member=member):
                with self.assertRaisesRegex(RuntimeError, r"ArgumentException\): The result is not a finite number"):
                    getattr(get(cls, element_id), member)()
        line = get(E, "line")  # its own box and points along it are finite
        self.assertAlmostEqual(line.get_b_box().width / 3e38, 1.0, places=6)
        self.assertEqual(line.get_point_at_length(0.0).x, 0.0)


def path_element(d):
    doc = svg.SVGDocument('<svg xmlns="http://www.w3.org/2000/svg"><path d="%s"/></svg>' % d, ".")
    return svg.SVGPathElement._cast_to(doc.root_element.first_element_child).value


class ArcTest(unittest.TestCase):
    """Arcs measure as SVG draws them: radii too small for the end points are scaled up, a zero radius is a
    line, and radii however uneven give an answer."""

    def test_arcs_measure_as_drawn(self):
        half_ellipse = 20 * 1.2110560275684594  # half the perimeter of a 10 x 5 ellipse: 2a E(m = 3/4)
        cases = [
            ("M0 0 A10 10 0 0 1 20 0", 10 * math.pi, (0, -10, 20, 10)),
            ("M0 0 A1 1 0 0 1 20 0", 10 * math.pi, (0, -10, 20, 10)),  # scaled up to radius 10
            ("M0 0 A10 5 90 0 1 0 20", half_ellipse, (0, 0, 5, 20)),  # turned: the long axis is vertical
            ("M0 0 A0 5 0 0 1 20 0", 20, (0, 0, 20, 0)),  # a line
            ("M0 0 A5 5 0 0 1 0 0", 0, (0, 0, 0, 0)),  # to its own start: left out
            ("M0 0 A10 10 0 1 0 20 0", 10 * math.pi, (0, 0, 20, 10)),
        ]
        for d, length, box in cases:
            with self.subTest(d=d):
                path = path_element(d)
                self.assertAlmostEqual(path.get_total_length(), length, delta=length * 1e-6)
                b = path.get_b_box()
                for got, want in zip((b.x, b.y, b.width, b.height), box):
                    self.assertAlmostEqual(got, want, delta=1e-4)

    def test_uneven_radii_give_an_answer(self):
        # Such arcs are half ellipses, the radii scaled up; these once ended the process.
        for d in ["M0 0 A0.0001 1000000 60 1 0 15932 0", "M0 0 A16802 3.333e-06 -38.458 1 1 0 -2145000"]:
            with self.subTest(d=d):
                path = path_element(d)
                length = path.get_total_length()
                self.assertTrue(math.isfinite(length) and length > 1e13, length)
                b = path.get_b_box()
                self.assertTrue(all(map(math.isfinite, (b.x, b.y, b.width, b.height))))

    def test_random_arcs_of_big_and_tiny_numbers(self):
        rng = random.Random(19)

        def number():
            return rng.choice(["%g" % rng.uniform(-1e6, 1e6), "%ge%d" % (rng.uniform(0, 10), rng.randint(-12, 12)),
                               "0", "-%ge%d" % (rng.uniform(0, 10), rng.randint(-30, 30))])

        for _ in range(500):
            d = "M%s %s A%s %s %s %d %d %s %s" % (number(), number(), number(), number(), number(),
                                                 rng.randint(0, 1), rng.randint(0, 1), number(), number())
            path = path_element(d)
            for measure in (path.get_total_length, path.get_b_box, lambda: path.get_point_at_length(10.0)):
                try:
                    measure()
                except RuntimeError as e:
                    self.assertNotRegex(str(e), r"\.(cpp|h|c)\b|2geom|gsl", d)


if __name__ == "__main__":
    unittest.main()
