"""The SVG optimizer: each switch makes its own change, and the picture drawn before and after is the
same."""
import os
import shutil
import tempfile
import unittest

import pexalo.svg
from pexalo.svg.converters import Converter
from pexalo.svg.saving import ImageSaveOptions
from pexalo.svg.toolkit.optimizers import SVGOptimizationOptions, SVGOptimizer, SVGPathOptimizationOptions

import render_support

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "toolkit")
SWITCHES = ["collapse_groups", "remove_descriptions", "remove_empty_attributes", "remove_empty_containers",
            "remove_empty_text", "remove_hidden_elements", "remove_metadata", "remove_unused_namespaces",
            "remove_unused_defs", "remove_useless_stroke_and_fill", "clean_list_of_values",
            "remove_indents_and_line_breaks"]


def fixture(name):
    return os.path.join(FIXTURES, name)


def only(switch):
    """Options with one switch on; the path options only for "paths"."""
    o = SVGOptimizationOptions()
    for name in SWITCHES:
        setattr(o, name, name == switch)
    if switch != "paths":
        o.path_optimization_options = None
    return o


def markup(doc):
    return doc.document_element.outer_html


class OptimizerTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)

    def picture(self, source, name):
        out = os.path.join(self.folder, name)
        Converter.convert_svg(source, ImageSaveOptions(), out)
        with open(out, "rb") as f:
            return render_support.read_png(f.read())

    def assert_same_picture(self, path, doc):
        w0, h0, before = self.picture(path, "before.png")
        w1, h1, after = self.picture(doc, "after.png")
        self.assertEqual((w0, h0), (w1, h1))
        differing = sum(1 for y in range(h0) for x in range(w0)
                        if max(abs(a - b) for a, b in zip(before[y][x], after[y][x])) > 8)
        self.assertLessEqual(differing, w0 * h0 // 200, "%d pixels differ" % differing)

    def optimised(self, name, options):
        doc = pexalo.svg.SVGDocument(fixture(name))
        self.assertIsNone(SVGOptimizer.optimize(doc, options))
        return doc

    def test_each_switch_does_what_it_says(self):
        cases = [
            ("metadata.svg", "remove_metadata", ["<metadata"], ["<desc", "<title"]),
            ("metadata.svg", "remove_descriptions", ["<desc"], ["<title", "<metadata"]),
            ("hidden.svg", "remove_hidden_elements", ['class="gone"'], ['id="kept"', 'fill="orange"']),
            ("defs.svg", "remove_unused_defs", ['id="unused"', 'id="chain"'], ['id="base"', 'id="used"', 'id="clip"']),
            ("empty.svg", "remove_empty_containers", ['<g class="gone"', "<defs"], ['id="named"', "<text"]),
            ("empty.svg", "remove_empty_text", ["<text"], ['<g class="gone"']),
            ("empty.svg", "remove_empty_attributes", ['stroke=""', 'class=""'], ['class="gone"']),
            ("groups.svg", "collapse_groups", ['<g transform', '<g fill="green"', "<g>"],
             ['transform="translate(10 0) scale(2)"', '<circle fill="green"', '<g opacity="0.5"', '<g fill="blue"']),
            ("strokes.svg", "remove_useless_stroke_and_fill", ["stroke-linejoin", "fill-rule", "fill-opacity", 'stroke="none"'],
             ['stroke-width="2"', 'stroke-width="3"']),
            ("lists.svg", "clean_list_of_values", [],
             ['viewBox="0 0 20 20"', 'points="1 1 10.5 1 10.5 10.5 1 10.5"', 'stroke-dasharray="1 1"']),
            ("namespaces.svg", "remove_unused_namespaces", ["xmlns:unused"], ["xmlns:xlink", "xmlns:editor"]),
            ("groups.svg", "remove_indents_and_line_breaks", ["\n"], []),
        ]
        for name, switch, absent, present in cases:
            with self.subTest(fixture=name, switch=switch):
                doc = self.optimised(name, only(switch))
                text = markup(doc)
                for part in absent:
                    self.assertNotIn(part, text)
                for part in present:
                    self.assertIn(part, text)
                self.assert_same_picture(fixture(name), doc)

    def test_path_data(self):
        doc = self.optimised("paths.svg", only("paths"))
        paths = doc.get_elements_by_tag_name("path")
        d = [paths[i].get_attribute("d") for i in range(paths.length)]
        self.assertEqual(d[0], "M5 5H15.123V15.5z")
        # A transform without a stroke to scale is baked into the coordinates.
        self.assertIsNone(paths[1].get_attribute("transform"))
        self.assertEqual(d[1], "M30 0v10H20V0z")
        self.assertEqual(d[2], "M10 30a5 5 0 1020 0 5 5 0 00-10 0z")
        self.assertEqual(d[3], "M25 25a5 5 0 0010 0z")  # two quarter circles become arcs
        self.assertEqual(paths[4].get_attribute("transform"), "scale(2)")  # its stroke would scale
        self.assert_same_picture(fixture("paths.svg"), doc)

    def test_path_options(self):
        p = SVGPathOptimizationOptions()
        self.assertEqual((p.remove_space_after_flags, p.apply_transforms, p.float_precision), (True, True, 3))
        p.float_precision = 0
        p.remove_space_after_flags = False
        p.apply_transforms = False
        p.arc_building_tolerance = 0.0
        o = only("paths")
        o.path_optimization_options = p
        doc = self.optimised("paths.svg", o)
        paths = doc.get_elements_by_tag_name("path")
        self.assertEqual(paths[0].get_attribute("d"), "M5 5H15V16z")
        self.assertEqual(paths[1].get_attribute("transform"), "translate(20 0) rotate(90 5 5)")
        self.assertEqual(paths[2].get_attribute("d"), "M10 30a5 5 0 1 0 10 0 5 5 0 0 0-10 0z")
        self.assertIn("c", paths[3].get_attribute("d"))
        for name, value in [("float_precision", 9), ("float_precision", -1), ("arc_building_threshold", -1.0),
                            ("arc_building_tolerance", float("nan"))]:
            with self.subTest(name=name, value=value):
                with self.assertRaisesRegex(RuntimeError, r"Proxy error\(ArgumentOutOfRangeException\)"):
                    setattr(p, name, value)

    def test_everything_at_once_keeps_every_picture(self):
        for name in sorted(os.listdir(FIXTURES)):
            with self.subTest(fixture=name):
                before = pexalo.svg.SVGDocument(fixture(name))
                size = len(markup(before))
                doc = pexalo.svg.SVGDocument(fixture(name))
                SVGOptimizer.optimize(doc)
                self.assertLess(len(markup(doc)), size)
                self.assert_same_picture(fixture(name), doc)
                again = markup(doc)
                SVGOptimizer.optimize(doc, SVGOptimizationOptions())
                self.assertEqual(markup(doc), again)  # a second pass finds nothing more

    def test_what_is_kept(self):
        doc = self.optimised("text.svg", SVGOptimizationOptions())
        text = markup(doc)
        self.assertIn("a <tspan", text)  # white space inside text is content
        self.assertIn('xml:space="preserve">  </g>', text)

    def test_defaults_and_bad_calls(self):
        o = SVGOptimizationOptions()
        self.assertTrue(all(getattr(o, name) for name in SWITCHES))
        self.assertIsInstance(o.path_optimization_options, SVGPathOptimizationOptions)
        with self.assertRaisesRegex(RuntimeError, r"Proxy error\(ArgumentNullException\)"):
            SVGOptimizer.optimize(None)
        doc = pexalo.svg.SVGDocument(fixture("metadata.svg"))
        SVGOptimizer.optimize(doc, None)  # the defaults
        self.assertNotIn("<metadata", markup(doc))


if __name__ == "__main__":
    unittest.main()
