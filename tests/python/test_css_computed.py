"""Computed style through the document's view: presentation attributes, specificity, !important,
inheritance, initial values and override styles."""
import unittest

from pexalo.svg import SVGDocument, SVGElement, SVGRectElement
from pexalo.svg.dom.css import IViewCSS

SVG_NS = "http://www.w3.org/2000/svg"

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
    <text id="t" style="font: italic bold 12px/2 'A B', serif; border: 2px solid; border-left: red;
                        outline: thick dotted"/>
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
            ("fill", "rgb(0, 128, 0)"),  # a rule beats the presentation attribute
            ("stroke", "rgb(255, 0, 0)"),  # the most specific rule wins
            ("stroke-width", "3px"),    # !important beats the inline style
            ("opacity", "0.5"),         # not inherited
            ("margin-left", "2px"),     # shorthands give their longhands
            ("stroke-linecap", "butt"),  # the initial value
            ("color", "rgb(0, 0, 0)"),
        ]
        for name, expected in cases:
            with self.subTest(name=name):
                self.assertEqual(style.get_property_value(name), expected)

    def test_shorthands_set_every_longhand(self):
        style = self.view.get_computed_style(self.doc.query_selector("#t"))
        cases = [("font-style", "italic"), ("font-weight", "700"), ("font-variant", "normal"),
                 ("font-size", "12px"), ("line-height", "2"), ("font-family", '"A B", serif'),
                 ("border-top-width", "2px"), ("border-top-style", "solid"), ("border-top-color", "rgb(0, 0, 0)"),
                 ("border-left-color", "rgb(255, 0, 0)"), ("border-left-style", "none"),
                 ("border-left-width", "0px"),  # no line: no width
                 ("border-right-width", "2px"), ("outline-width", "5px")]
        for name, expected in cases:
            with self.subTest(name=name):
                self.assertEqual(style.get_property_value(name), expected)

    def test_inheritance(self):
        style = self.view.get_computed_style(self.c)
        self.assertEqual(style.get_property_value("fill"), "rgb(0, 0, 255)")
        self.assertEqual(style.get_property_value("stroke-width"), "7px")
        self.assertEqual(style.get_property_value("stroke"), "rgb(0, 128, 128)")
        self.assertEqual(style.get_property_value("opacity"), "0.2")

    def test_computed_style_is_live_and_read_only(self):
        style = self.view.get_computed_style(self.r)
        self.r.set_attribute("style", "stroke: lime !important")
        self.assertEqual(style.get_property_value("stroke"), "rgb(0, 255, 0)")
        self.doc.style_sheets[0].disabled = True
        self.assertEqual(style.get_property_value("fill"), "rgb(255, 255, 0)")
        with self.assertRaisesRegex(RuntimeError, "NoModificationAllowedError"):
            style.set_property("fill", "red")
        self.assertGreater(style.length, 100)

    def test_a_walk_lists_every_property_through_changes_of_values(self):
        style = self.view.get_computed_style(self.r)
        names = []
        for name in style:
            if not names:
                self.r.set_attribute("style", "stroke: lime")  # values change, the names stay
            names.append(name)
        self.assertEqual(names, [style[i] for i in range(style.length)])
        self.assertEqual(list(self.view.get_computed_style(self.c)), names)
        self.assertEqual(style.get_property_value("stroke"), "rgb(0, 255, 0)")

    def test_override_style_comes_last(self):
        override = self.doc.get_override_style(self.r, None)
        override.set_property("fill", "silver")
        self.assertEqual(self.doc.get_override_style(self.r, None), override)
        self.assertEqual(self.view.get_computed_style(self.r).get_property_value("fill"), "rgb(192, 192, 192)")

    def test_pseudo_elements(self):
        self.doc.get_override_style(self.r, "::after").set_property("fill", "gold")
        self.assertEqual(self.view.get_computed_style(self.r, ":after").get_property_value("fill"), "rgb(255, 215, 0)")
        self.assertEqual(self.view.get_computed_style(self.r, "::before").get_property_value("fill"),
                         "rgb(255, 192, 203)")
        self.assertEqual(self.view.get_computed_style(self.r, "::before").get_property_value("stroke-width"), "3px")
        unknown = self.view.get_computed_style(self.r, "::nothing")  # no such pseudo-element: no style
        self.assertEqual((unknown.length, unknown.get_property_value("fill")), (0, ""))

    def test_styles_of_a_deep_tree_follow_every_edit(self):
        # 300 nested groups, deeper than the levels of ancestors the cascade keeps apart between edits: each
        # group's fill is that of the nearest one setting it, read down the tree and then up, after each edit.
        doc = SVGDocument('<svg xmlns="http://www.w3.org/2000/svg"><style/></svg>', "x")
        view = IViewCSS._cast_to(doc.default_view).value
        groups, node = [], doc.document_element
        for _ in range(300):
            node = SVGElement._cast_to(node.append_child(doc.create_element_ns(SVG_NS, "g"))).value
            groups.append(node)
        names = {"rgb(0, 0, 0)": "black", "rgb(255, 0, 0)": "red", "rgb(0, 0, 255)": "blue", "rgb(0, 255, 0)": "lime"}

        def fills(order):
            return [names[view.get_computed_style(groups[i]).get_property_value("fill")] for i in order]

        def check(*spans):  # (first depth, colour) from the top
            expected = [next(c for first, c in reversed(spans) if i >= first) for i in range(300)]
            self.assertEqual(fills(range(300)), expected)
            self.assertEqual(fills(reversed(range(300))), expected[::-1])

        check((0, "black"))
        groups[10].set_attribute("fill", "red")
        check((0, "black"), (10, "red"))
        groups[200].set_attribute("fill", "blue")
        check((0, "black"), (10, "red"), (200, "blue"))
        doc.style_sheets[0].insert_rule(".x { fill: lime }", 0)
        groups[250].set_attribute("class", "x")
        check((0, "black"), (10, "red"), (200, "blue"), (250, "lime"))
        doc.document_element.append_child(groups[150])  # its subtree leaves the red group
        check((0, "black"), (10, "red"), (150, "black"), (200, "blue"), (250, "lime"))
        doc.style_sheets[0].delete_rule(0)
        check((0, "black"), (10, "red"), (150, "black"), (200, "blue"))

    def test_view_knows_its_document(self):
        self.assertEqual(self.view.document, self.doc)
        with self.assertRaisesRegex(RuntimeError, "ArgumentNullException"):
            self.view.get_computed_style(None)


RELATIVE = """<svg xmlns="http://www.w3.org/2000/svg" style="font-size: 20px">
  <g id="g" style="font-size: 150%; line-height: 120%; margin: 1em 10% 0.5EM calc(1em + 2px)">
    <text id="t" style="font-size: 2em; stroke-width: .5em; vertical-align: 50%; font-family: Emblem"/>
    <text id="k" style="font-size: large; letter-spacing: 1em; line-height: 1.5; vertical-align: 10%;
                         word-spacing: 1in; stroke-width: 2"/>
    <text id="n" style="font-size: 2ex; letter-spacing: 1em; line-height: 0; vertical-align: 10%"/>
  </g>
</svg>"""


class RelativeLengthTest(unittest.TestCase):
    def style(self, doc, selector):
        view = IViewCSS._cast_to(doc.default_view).value
        return view.get_computed_style(doc.query_selector(selector))

    def test_em_and_font_percentages_become_pixels(self):
        doc = SVGDocument(RELATIVE, "x")
        cases = [
            ("#g", "font-size", "30px"),        # 150% of the parent's 20px
            ("#g", "line-height", "36px"),      # 120% of its own font size
            ("#g", "margin-top", "30px"),
            ("#g", "margin-right", "10%"),      # a box's percentage stays as specified
            ("#g", "margin-bottom", "15px"),
            ("#g", "margin-left", "calc(30px + 2px)"),
            ("#k", "text-indent", "0px"),       # absolute lengths are in pixels
            ("#k", "word-spacing", "96px"),
            ("#k", "stroke-width", "2px"),      # a number of user units
            ("#n", "line-height", "0"),         # a number, not a length
            ("#t", "font-size", "60px"),        # em of the parent's font size
            ("#t", "stroke-width", "30px"),     # em of its own
            ("#t", "line-height", "36px"),      # inherited as the parent computed it
            ("#t", "vertical-align", "18px"),   # of the line height
            ("#t", "font-family", "Emblem"),
            ("#k", "font-size", "18px"),        # a keyword computes to its size
            ("#k", "letter-spacing", "18px"),   # of the keyword's size
            ("#k", "vertical-align", "2.7px"),  # of 1.5 times the font size
            ("#n", "font-size", "2ex"),         # no font metrics: as specified,
            ("#n", "letter-spacing", "1em"),    # and so is what depends on it
            ("#n", "vertical-align", "10%"),
        ]
        for selector, name, expected in cases:
            with self.subTest(selector=selector, name=name):
                self.assertEqual(self.style(doc, selector).get_property_value(name), expected)

    def test_unitless_attribute_lengths_are_pixels_and_larger_steps(self):
        doc = SVGDocument('<svg xmlns="http://www.w3.org/2000/svg" font-size="10" letter-spacing="2">'
                          '<g id="g" font-size="2em"><g id="l" font-size="larger"><g id="s" style="font-size: smaller">'
                          '<rect id="a" width="1em"/></g></g></g></svg>', "x")
        cases = [("svg", "font-size", "10px"), ("svg", "letter-spacing", "2px"), ("#g", "font-size", "20px"),
                 ("#l", "font-size", "24px"), ("#s", "font-size", "20px")]
        for selector, name, expected in cases:
            with self.subTest(selector=selector, name=name):
                self.assertEqual(self.style(doc, selector).get_property_value(name), expected)
        self.assertEqual(SVGRectElement._cast_to(doc.get_element_by_id("a")).value.width.base_val.value, 20.0)

    def test_font_weights_compute_to_numbers(self):
        doc = SVGDocument('<svg xmlns="http://www.w3.org/2000/svg"><g id="a" font-weight="bold"><g id="b" '
                          'font-weight="bolder"><g id="c" font-weight="lighter"><g id="d" font-weight="lighter"/>'
                          '</g></g></g><g id="e" font-weight="300"><g id="f" font-weight="bolder"/></g></svg>', "x")
        cases = [("svg", "400"), ("#a", "700"), ("#b", "900"), ("#c", "700"), ("#d", "400"), ("#e", "300"),
                 ("#f", "400")]
        for selector, expected in cases:
            with self.subTest(selector=selector):
                self.assertEqual(self.style(doc, selector).get_property_value("font-weight"), expected)

    def test_root_em_is_of_the_initial_size(self):
        doc = SVGDocument('<svg xmlns="http://www.w3.org/2000/svg" style="font-size: 2em; stroke-width: 1em"/>', "x")
        style = self.style(doc, "svg")
        self.assertEqual((style.get_property_value("font-size"), style.get_property_value("stroke-width")),
                         ("32px", "32px"))


SHORTHANDS = """<svg xmlns="http://www.w3.org/2000/svg">
  <style>
    #a { background: url(p.png) no-repeat #fc0 right 5px fixed }
    #b { background: red; background-repeat: repeat-y }
    #c { background: inherit }
    #d { background: red blue }
    #e { list-style: square inside }
    #f { list-style: none url(m.png) }
    #g { list-style: none }
    #h { list-style: none disc none }
  </style>
  <g id="c" style="background-color: lime"><g id="a"/><g id="b"/><g id="d"/></g>
  <g id="e"/><g id="f"/><g id="g"/><g id="h"/>
</svg>"""


class BackgroundAndListStyleTest(unittest.TestCase):
    def test_shorthands_expand(self):
        doc = SVGDocument(SHORTHANDS, "x")
        view = IViewCSS._cast_to(doc.default_view).value
        background = ["background-color", "background-image", "background-repeat", "background-attachment",
                      "background-position"]
        list_style = ["list-style-type", "list-style-position", "list-style-image"]
        cases = [
            ("#a", background, ["rgb(255, 204, 0)", 'url("p.png")', "no-repeat", "fixed", "right 5px"]),
            # the rest reset, then overridden
            ("#b", background, ["rgb(255, 0, 0)", "none", "repeat-y", "scroll", "0% 0%"]),
            ("#c", background[:2], ["rgb(0, 255, 0)", "none"]),
            ("#d", background[:1], ["rgba(0, 0, 0, 0)"]),  # two colours: not a background, ignored
            ("#e", list_style, ["square", "inside", "none"]),
            ("#f", list_style, ["none", "outside", 'url("m.png")']),
            ("#g", list_style, ["none", "outside", "none"]),
            ("#h", list_style, ["disc", "outside", "none"]),  # three nones: ignored
        ]
        for selector, names, expected in cases:
            with self.subTest(selector=selector):
                style = view.get_computed_style(doc.query_selector(selector))
                self.assertEqual([style.get_property_value(n) for n in names], expected)


COLOURS = """<svg xmlns="http://www.w3.org/2000/svg" color="#00F8">
  <g id="g" style="color: hsl(120 100% 25% / 50%)">
    <rect id="r" style="fill: currentColor; stroke: RED; stop-color: #ABC; flood-color: rgb(10%, 20%, 30%, 0.25);
                        lighting-color: transparent; border-top-color: rgba(1, 2, 3, 1); outline-color: invert;
                        text-shadow: 1px 1px #fff, 2px 2px blue; background-color: rgb(300, -5, 2.5)"/>
    <circle id="c" style="color: currentcolor; fill: url(#x) red"/>
  </g>
</svg>"""


class ComputedColourTest(unittest.TestCase):
    def test_colours_resolve_to_rgb(self):
        doc = SVGDocument(COLOURS, "x")
        view = IViewCSS._cast_to(doc.default_view).value
        cases = [
            ("svg", "color", "rgba(0, 0, 255, 0.533)"),      # 0x88: two decimals would read back as 0x87
            ("svg", "fill", "rgb(0, 0, 0)"),                 # the initial value
            ("svg", "border-top-color", "rgba(0, 0, 255, 0.533)"),  # currentcolor of the initial value
            ("svg", "background-color", "rgba(0, 0, 0, 0)"),
            ("#g", "color", "rgba(0, 128, 0, 0.5)"),
            ("#r", "fill", "rgba(0, 128, 0, 0.5)"),          # currentcolor is the inherited colour
            ("#r", "stroke", "rgb(255, 0, 0)"),
            ("#r", "stop-color", "rgb(170, 187, 204)"),
            ("#r", "flood-color", "rgba(26, 51, 77, 0.25)"),
            ("#r", "lighting-color", "rgba(0, 0, 0, 0)"),
            ("#r", "border-top-color", "rgb(1, 2, 3)"),
            ("#r", "outline-color", "invert"),               # no colour: as specified
            ("#r", "text-shadow", "1px 1px rgb(255, 255, 255), 2px 2px rgb(0, 0, 255)"),
            ("#r", "background-color", "rgb(255, 0, 3)"),    # channels clamped and rounded
            ("#c", "color", "rgba(0, 128, 0, 0.5)"),         # currentcolor in color inherits
            ("#c", "fill", 'url("#x") rgb(255, 0, 0)'),
            ("#c", "stroke", "none"),
        ]
        for selector, name, expected in cases:
            with self.subTest(selector=selector, name=name):
                style = view.get_computed_style(doc.query_selector(selector))
                self.assertEqual(style.get_property_value(name), expected)


class SupportsTest(unittest.TestCase):
    def test_rules_of_an_at_supports_apply_when_its_condition_holds(self):
        cases = [  # (condition, applies)
            ("(display: grid)", True), ("(FILL: red)", True), ("(--x: 1)", True), ("((fill: red))", True),
            ("(foo: bar)", False), ("not (foo: bar)", True), ("(fill: red) and (stroke: blue)", True),
            ("(fill: red) and (foo: 1)", False), ("(fill: red) or (foo: 1)", True), ("selector(a > b)", True),
            ("selector(a >)", False), ("(fill: )", False), ("foo(bar)", False), ("(fill: red ! important)", True),
            ("(fill: red) and (stroke: 1) or (x: 1)", False),  # and mixed with or: no condition
        ]
        for condition, applies in cases:
            with self.subTest(condition=condition):
                doc = SVGDocument('<svg xmlns="http://www.w3.org/2000/svg"><style>@supports %s { rect { fill: lime } }'
                                  '</style><rect/></svg>' % condition, "x")
                style = IViewCSS._cast_to(doc.default_view).value.get_computed_style(doc.query_selector("rect"))
                self.assertEqual(style.get_property_value("fill"), "rgb(0, 255, 0)" if applies else "rgb(0, 0, 0)")


    def computed(self, markup, name, selector="#x"):
        doc = SVGDocument('<svg xmlns="http://www.w3.org/2000/svg">%s</svg>' % markup, "x")
        return IViewCSS._cast_to(doc.default_view).value.get_computed_style(doc.query_selector(selector))

    def test_values_a_property_refuses_are_dropped(self):
        # An invalid declaration counts as not written: the property takes the inherited or initial value.
        cases = [  # (markup, property, computed value)
            ('<g stroke-width="3"><rect id="x" style="stroke-width: -1"/></g>', "stroke-width", "3px"),
            ('<g stroke-width="3"><rect id="x" stroke-width="-2"/></g>', "stroke-width", "3px"),
            ('<rect id="x" style="width: -5px"/>', "width", "auto"),
            ('<rect id="x" style="stroke-miterlimit: 0.5"/>', "stroke-miterlimit", "4"),
            ('<rect id="x" style="stroke-dasharray: 1 -2"/>', "stroke-dasharray", "none"),
            ('<style>rect { font-size: 20px } #x { font-size: -1em }</style><rect id="x"/>', "font-size", "20px"),
            ('<rect id="x" style="padding-left: -1px"/>', "padding-left", "0px"),
            # what the property takes stays, at its least too
            ('<rect id="x" style="stroke-width: 0"/>', "stroke-width", "0px"),
            ('<rect id="x" style="stroke-miterlimit: 1"/>', "stroke-miterlimit", "1"),
            ('<rect id="x" style="letter-spacing: -1px"/>', "letter-spacing", "-1px"),
            ('<rect id="x" style="margin-left: -3px"/>', "margin-left", "-3px"),
        ]
        for markup, name, expected in cases:
            with self.subTest(markup=markup):
                self.assertEqual(self.computed(markup, name).get_property_value(name), expected)

    def test_text_of_a_computed_style_is_empty(self):
        # CSSOM reads a computed declaration block's text as empty; its declarations are read one by one.
        style = self.computed('<rect id="x" style="stroke-width: 3"/>', "stroke-width")
        self.assertEqual((style.css_text, str(style)), ("", ""))
        self.assertEqual(style.get_property_value("stroke-width"), "3px")
        self.assertIn("voice-family", list(style))

    def test_sheets_imported_from_data_addresses_apply(self):
        # A data: address holds its sheet itself, so any document's sheet may import one, as the drawing does;
        # embedded sheets of a saved document are such imports.
        cases = [
            ('@import url("data:text/css,rect%7Bfill:lime%7D");', "rgb(0, 255, 0)"),
            ('@import "data:text/css;base64,cmVjdCB7IGZpbGw6IGxpbWUgfQ==";', "rgb(0, 255, 0)"),
            ('@import "data:text/css,@import%20%22data:text/css,rect%257Bfill:lime%257D%22;";', "rgb(0, 255, 0)"),
            ('@import "data:text/css;base64,!!";', "rgb(0, 0, 0)"),  # no valid data address
            ('@import "data:,rect%7Bfill:lime%7D";', "rgb(0, 0, 0)"),  # text/plain: no sheet
        ]
        for sheet, fill in cases:
            with self.subTest(sheet=sheet):
                style = self.computed("<style>%s</style><rect id=\"x\"/>" % sheet, "fill")
                self.assertEqual(style.get_property_value("fill"), fill)

if __name__ == "__main__":
    unittest.main()
