"""Computed style through the document's view: presentation attributes, specificity, !important,
inheritance, initial values and override styles."""
import unittest

from pexalo.svg import SVGDocument, SVGElement
from pexalo.svg.dom.css import IViewCSS

SVG = """<svg xmlns="http://www.w3.org/2000/svg" fill="blue">
  <style>
    rect { fill: green; stroke: black }
    #r.a { stroke: red }
    .a { stroke: orange; stroke-width: 3 !important }
    g rect { opacity: 0.5 }
    @media print { rect { fill: purple } }
    @media not print and (color) { circle { stroke: teal } }
    rect::before { fill: pink }
  </style>
  <g stroke-width="7" opacity="0.2">
    <rect id="r" class="a" fill="yellow" style="stroke-width: 9; margin: 1px 2px"/>
    <circle id="c" style="fill: inherit; opacity: inherit"/>
    <text id="t" style="font: italic bold 12px/2 'A B', serif; border: 2px solid; border-left: red"/>
  </g>
</svg>"""


class ComputedStyleTest(unittest.TestCase):
    def setUp(self):
        self.doc = SVGDocument(SVG, "x")
        self.view = IViewCSS._cast_to(self.doc.default_view).value
        self.r = SVGElement._cast_to(self.doc.query_selector("#r")).value
        self.c = SVGElement._cast_to(self.doc.query_selector("#c")).value

    def test_cascade_order(self):
        style = self.view.get_computed_style(self.r)
        cases = [
            ("fill", "green"),          # a rule beats the presentation attribute
            ("stroke", "red"),          # the most specific rule wins
            ("stroke-width", "3"),      # !important beats the inline style
            ("opacity", "0.5"),         # not inherited
            ("margin-left", "2px"),     # shorthands give their longhands
            ("stroke-linecap", "butt"),  # the initial value
            ("color", "black"),
        ]
        for name, expected in cases:
            with self.subTest(name=name):
                self.assertEqual(style.get_property_value(name), expected)

    def test_shorthands_set_every_longhand(self):
        style = self.view.get_computed_style(self.doc.query_selector("#t"))
        cases = [("font-style", "italic"), ("font-weight", "bold"), ("font-variant", "normal"),
                 ("font-size", "12px"), ("line-height", "2"), ("font-family", "'A B', serif"),
                 ("border-top-width", "2px"), ("border-top-style", "solid"), ("border-top-color", "currentcolor"),
                 ("border-left-color", "red"), ("border-left-style", "none"), ("border-left-width", "medium")]
        for name, expected in cases:
            with self.subTest(name=name):
                self.assertEqual(style.get_property_value(name), expected)

    def test_inheritance(self):
        style = self.view.get_computed_style(self.c)
        self.assertEqual(style.get_property_value("fill"), "blue")
        self.assertEqual(style.get_property_value("stroke-width"), "7")
        self.assertEqual(style.get_property_value("stroke"), "teal")
        self.assertEqual(style.get_property_value("opacity"), "0.2")

    def test_computed_style_is_live_and_read_only(self):
        style = self.view.get_computed_style(self.r)
        self.r.set_attribute("style", "stroke: lime !important")
        self.assertEqual(style.get_property_value("stroke"), "lime")
        self.doc.style_sheets[0].disabled = True
        self.assertEqual(style.get_property_value("fill"), "yellow")
        with self.assertRaisesRegex(RuntimeError, "NoModificationAllowedError"):
            style.set_property("fill", "red")
        self.assertGreater(style.length, 100)

    def test_override_style_comes_last(self):
        override = self.doc.get_override_style(self.r, None)
        override.set_property("fill", "silver")
        self.assertEqual(self.doc.get_override_style(self.r, None), override)
        self.assertEqual(self.view.get_computed_style(self.r).get_property_value("fill"), "silver")

    def test_pseudo_elements(self):
        self.doc.get_override_style(self.r, "::after").set_property("fill", "gold")
        self.assertEqual(self.view.get_computed_style(self.r, ":after").get_property_value("fill"), "gold")
        self.assertEqual(self.view.get_computed_style(self.r, "::before").get_property_value("fill"), "pink")
        self.assertEqual(self.view.get_computed_style(self.r, "::before").get_property_value("stroke-width"), "3")

    def test_view_knows_its_document(self):
        self.assertEqual(self.view.document, self.doc)
        with self.assertRaisesRegex(RuntimeError, "ArgumentNullException"):
            self.view.get_computed_style(None)


if __name__ == "__main__":
    unittest.main()
