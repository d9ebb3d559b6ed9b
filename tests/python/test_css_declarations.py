"""Inline style declarations: live with the style attribute, in order and with priorities, and their values
as typed CSS values."""
import os
import tempfile
import unittest

import _pexalo_testctl as testctl

from pexalo.svg import SVGDocument, SVGElement
from pexalo.svg.dom import Element
from pexalo.svg.dom.css import CSSPrimitiveValue, CSSValue, CSSValueList, ICSSValueList, IViewCSS
from pexalo.svg.dom.xpath import XPathResultType
from pexalo.svg.dom.mutations import MutationObserver, MutationObserverInit

SVG = "<svg xmlns='http://www.w3.org/2000/svg'><rect id='r' style='%s'/></svg>"
P = CSSPrimitiveValue


def rect(style=""):
    doc = SVGDocument(SVG % style, "x")
    return doc, SVGElement._cast_to(doc.query_selector("#r")).value


class InlineStyleTest(unittest.TestCase):
    def test_edits_show_in_the_attribute_and_keep_order_and_priority(self):
        doc, r = rect("fill: red; stroke: blue")
        style = r.style
        style.set_property("opacity", "0.5", "important")
        style.set_property("FILL", "green")
        self.assertEqual(r.get_attribute("style"), "fill: green; stroke: blue; opacity: 0.5 !important;")
        self.assertEqual((style.length, list(style), style[2]), (3, ["fill", "stroke", "opacity"], "opacity"))
        self.assertEqual(style.get_property_priority("opacity"), "important")
        self.assertEqual(style.remove_property("stroke"), "blue")
        self.assertEqual(style.remove_property("stroke"), "")
        self.assertIn('fill: green; opacity: 0.5 !important;', doc.document_element.outer_html)

    def test_names_that_need_escapes_stay_one_name(self):
        _, r = rect()
        r.style.set_property("a;b", "1")
        r.style.set_property("--x y", "{2}")
        self.assertEqual(r.get_attribute("style"), "a\\;b: 1; --x\\ y: {2};")
        self.assertEqual((r.style.get_property_value("a;b"), r.style.length), ("1", 2))

    def test_a_walk_goes_on_through_edits_that_keep_the_names(self):
        edits = [("nothing", lambda r, style: None),
                 ("a value", lambda r, style: style.set_property("fill", "blue")),
                 ("a priority", lambda r, style: style.set_property("stroke", "red", "important")),
                 ("another attribute", lambda r, style: r.set_attribute("x", "1")),
                 ("the same text", lambda r, style: r.set_attribute("style", r.get_attribute("style")))]
        for name, edit in edits:
            with self.subTest(edit=name):
                _, r = rect("fill: red; stroke: blue; --x: 1")
                walked = []
                for n in r.style:
                    edit(r, r.style)
                    walked.append(n)
                self.assertEqual(walked, ["fill", "stroke", "--x"])
        for name, edit in [("a property added", lambda style: style.set_property("width", "1px")),
                           ("a property removed", lambda style: style.remove_property("stroke")),
                           ("the text", lambda style: setattr(style, "css_text", "width: 1px"))]:
            with self.subTest(edit=name):
                _, r = rect("fill: red; stroke: blue; --x: 1")
                style = r.style
                with self.assertRaisesRegex(RuntimeError, "Collection was modified"):
                    for _ in style:
                        edit(style)

    def test_declaration_follows_attribute_changes(self):
        _, r = rect("fill: red")
        style = r.style
        r.set_attribute("style", "stroke: black")
        self.assertEqual((style.css_text, style.get_property_value("fill")), ("stroke: black;", ""))
        self.assertEqual(r.style, style)

    def test_css2_properties_read_and_write_by_name(self):
        _, r = rect()
        style = r.style
        style.font_size = "12px"
        style.z_index = "3"
        style.border_top_width = "thin"
        self.assertEqual(style.get_property_value("font-size"), "12px")
        self.assertEqual((style.z_index, style.border_top_width, style.azimuth), ("3", "thin", ""))
        style.font_size = None
        self.assertEqual(r.get_attribute("style"), "z-index: 3; border-top-width: thin;")

    def test_shorthands_stand_for_their_longhands(self):
        # (text, css_text, {property: (value, priority)})
        cases = [
            ("margin: 1px 2px", "margin: 1px 2px;", {"margin-top": ("1px", ""), "margin-left": ("2px", "")}),
            ("margin: 1px 2px; margin-top: 5px", "margin: 5px 2px 1px;", {"margin": ("5px 2px 1px", "")}),
            ("margin-top: 1px; margin-right: 1px; margin-bottom: 1px; margin-left: 1px", "margin: 1px;", {}),
            ("margin: 1px !important; margin-top: 2px", "margin: 1px !important;", {"margin": ("1px", "important")}),
            ("margin: 1px; margin-top: 2px !important",
             "margin-top: 2px !important; margin-right: 1px; margin-bottom: 1px; margin-left: 1px;",
             {"margin": ("", ""), "margin-right": ("1px", "")}),
            ("margin: inherit", "margin: inherit;", {"margin-bottom": ("inherit", "")}),
            ("border: 1px solid red", "border: 1px solid red;",
             {"border-top": ("1px solid red", ""), "border-color": ("red", ""), "border-left-style": ("solid", "")}),
            ("border: 1px solid red; border-left-color: blue",
             "border-width: 1px; border-style: solid; border-color: red red red blue;",
             {"border": ("", ""), "border-left": ("1px solid blue", "")}),
            ("border-top: thin dashed", "border-top: thin dashed;", {"border-top-color": ("currentcolor", "")}),
            ("font: italic bold 12px/1.5 'A B', serif", 'font: italic bold 12px/1.5 "A B", serif;',
             {"font-weight": ("bold", ""), "line-height": ("1.5", ""), "font-variant": ("normal", "")}),
            ("font: 12px serif; font-variant: all-small-caps",  # that the shorthand cannot say
             "font-style: normal; font-variant: all-small-caps; font-weight: normal; font-stretch: normal; "
             "font-size: 12px; line-height: normal; font-family: serif;", {"font": ("", "")}),
            ("background: red url(a.png) no-repeat", 'background: red url("a.png") no-repeat;',
             {"background-repeat": ("no-repeat", ""), "background-position": ("0% 0%", "")}),
            ("list-style: none", "list-style: none;", {"list-style-type": ("none", "")}),
            ("marker: url(#m); marker-end: none", 'marker-start: url("#m"); marker-mid: url("#m"); marker-end: none;',
             {"marker": ("", "")}),
            ("margin: var(--x); margin-top: 1px", "margin: var(--x); margin-top: 1px;",  # known once computed
             {"margin": ("var(--x)", ""), "margin-left": ("", "")}),
            ("padding: 1px 2px 3px 4px 5px", "padding: 1px 2px 3px 4px 5px;", {"padding-top": ("", "")}),
        ]
        for text, written, reads in cases:
            with self.subTest(text=text):
                _, r = rect()
                r.style.css_text = text
                self.assertEqual(r.style.css_text, written)
                for name, (value, priority) in reads.items():
                    self.assertEqual((r.style.get_property_value(name), r.style.get_property_priority(name)),
                                     (value, priority), name)

    def test_a_shorthand_is_set_and_removed_as_its_longhands(self):
        _, r = rect("fill: red")
        style = r.style
        style.margin = "1px 2px"
        self.assertEqual((style.length, list(style)[1:3], style.margin_left),
                         (5, ["margin-top", "margin-right"], "2px"))
        self.assertEqual([style.get_property_css_value(n) is None for n in ["margin", "MARGIN", "margin-left"]],
                         [True, True, False])  # a shorthand is text alone
        style.set_property("border", "2px solid", "important")
        self.assertEqual((style.get_property_priority("border"), style.border_top_width), ("important", "2px"))
        style.border_top = "1px solid blue"
        self.assertEqual(r.get_attribute("style"),
                         "fill: red; margin: 1px 2px; border-top: 1px solid blue; border-right: 2px solid !important; "
                         "border-bottom: 2px solid !important; border-left: 2px solid !important;")
        self.assertEqual(style.remove_property("MARGIN"), "1px 2px")
        self.assertEqual(style.remove_property("border-top"), "1px solid blue")
        self.assertEqual(style.css_text, "fill: red; border-right: 2px solid !important; "
                                         "border-bottom: 2px solid !important; border-left: 2px solid !important;")

    def test_a_longhand_that_refers_to_a_variable_keeps_its_shorthand_as_longhands(self):
        # (style, longhand set to a var(), the attribute's text after it)
        cases = [
            ("padding: 1px 2px", "padding-top", "var(--x)",
             "padding-top: var(--x); padding-right: 2px; padding-bottom: 1px; padding-left: 2px;"),
            ("margin: 1px", "margin-left", "var(--m, 2px)",
             "margin-top: 1px; margin-right: 1px; margin-bottom: 1px; margin-left: var(--m, 2px);"),
            ("marker: url(#a)", "marker-mid", "var(--k)",
             'marker-start: url("#a"); marker-mid: var(--k); marker-end: url("#a");'),
            ("font: 12px serif", "font-family", "var(--f)",
             "font-style: normal; font-variant: normal; font-weight: normal; font-stretch: normal; font-size: 12px; "
             "line-height: normal; font-family: var(--f);"),
            ("border: 1px solid", "border-left-width", "var(--w)",
             "border-top: 1px solid; border-right: 1px solid; border-bottom: 1px solid; border-left-width: var(--w); "
             "border-left-style: solid; border-left-color: currentcolor;"),
        ]
        for style, longhand, value, text in cases:
            with self.subTest(style=style):
                _, r = rect(style)
                count = r.style.length
                r.style.set_property(longhand, value)
                self.assertEqual(r.get_attribute("style"), text)
                shorthand = style.split(":")[0]
                self.assertEqual((r.style.length, r.style.get_property_value(shorthand),
                                  r.style.get_property_value(longhand)), (count, "", value))

    def test_each_edit_keeps_the_attribute_as_the_block_writes_it(self):
        # Edits in turn on one style: (set or remove, name, value, priority, the attribute's text after it).
        steps = [
            ("set", "--a", "1", "", "fill: red; stroke: blue; --a: 1;"),
            ("set", "fill", "green", "important", "fill: green !important; stroke: blue; --a: 1;"),
            ("remove", "fill", "", "", "stroke: blue; --a: 1;"),
            ("remove", "stroke", "", "", "--a: 1;"),
            ("set", "margin-top", "1px", "", "--a: 1; margin-top: 1px;"),
            ("set", "margin", "2px", "", "--a: 1; margin: 2px;"),
            ("set", "opacity", "0.5", "", "--a: 1; margin: 2px; opacity: 0.5;"),
            ("set", "margin-left", "3px", "important", "--a: 1; margin-top: 2px; margin-right: 2px; "
                                                       "margin-bottom: 2px; margin-left: 3px !important; opacity: 0.5;"),
            ("set", "--a", "22", "", "--a: 22; margin-top: 2px; margin-right: 2px; margin-bottom: 2px; "
                                     "margin-left: 3px !important; opacity: 0.5;"),
            ("remove", "margin", "", "", "--a: 22; opacity: 0.5;"),
            ("set", "font", "12px serif", "important", "--a: 22; opacity: 0.5; font: 12px serif !important;"),
            ("remove", "--a", "", "", "opacity: 0.5; font: 12px serif !important;"),
            ("set", "opacity", "1", "", "opacity: 1; font: 12px serif !important;"),
            ("remove", "font", "", "", "opacity: 1;"),
            ("remove", "opacity", "", "", ""),
            ("set", "x", "1", "", "x: 1;"),
        ]
        doc, r = rect("fill: red; stroke: blue")
        fresh = SVGElement._cast_to(doc.create_element_ns("http://www.w3.org/2000/svg", "rect")).value
        obs = testctl.make("mutation_observer", "", MutationObserver)
        init = MutationObserverInit()
        init.attributes = init.attribute_old_value = True
        obs.observe(r, init)
        style = r.style
        before = r.get_attribute("style")
        for kind, name, value, priority, text in steps:
            with self.subTest(step=(kind, name, value)):
                if kind == "set":
                    style.set_property(name, value, priority)
                else:
                    style.remove_property(name)
                self.assertEqual(r.get_attribute("style"), text)
                self.assertIn('style="%s"' % text, doc.document_element.outer_html)
                fresh.set_attribute("style", text)  # the text as a block read from it writes it whole
                self.assertEqual(fresh.style.css_text, text)
                self.assertEqual(style.css_text, text)
                records = list(obs.take_records())
                self.assertEqual([(m.attribute_name, m.old_value) for m in records], [("style", before)])
                before = text
        r.set_attribute("style", "fill: red; --a: 1")  # undone by setting the attribute: edits go on from it
        style.set_property("--a", "2")
        style.remove_property("fill")
        self.assertEqual((r.get_attribute("style"), style.length), ("--a: 2;", 1))

    def test_many_edits_write_what_a_whole_writing_writes(self):
        doc, r = rect("; ".join("--p%d: %d" % (i, i) for i in range(60)) + "; margin: 1px; fill: red")
        fresh = SVGElement._cast_to(doc.create_element_ns("http://www.w3.org/2000/svg", "rect")).value
        style = r.style
        for i in range(200):
            k = (i * 37) % 70
            name = "--p%d" % k if k < 60 else ["margin-left", "fill", "stroke", "margin"][k % 4]
            if i % 3 == 0:
                style.remove_property(name)
            else:
                style.set_property(name, "%dpx" % i, "important" if i % 5 == 0 else "")
            text = r.get_attribute("style")
            fresh.set_attribute("style", text)
            self.assertEqual((text, style.length), (fresh.style.css_text, fresh.style.length), i)
            self.assertEqual(sorted(style), sorted(fresh.style), i)  # a shorthand's longhands read back in its order

    def test_edits_between_reads_write_what_a_whole_writing_writes(self):
        # The attribute's text is made when read: after one edit, a few, or more than are written one by one.
        for every in (1, 2, 5, 17, 40):
            with self.subTest(read_every=every):
                doc, r = rect("; ".join("--p%d: %d" % (i, i) for i in range(30)) + "; fill: red")
                fresh = SVGElement._cast_to(doc.create_element_ns("http://www.w3.org/2000/svg", "rect")).value
                style = r.style
                for i in range(120):
                    k = (i * 7) % 36
                    name = "--p%d" % k if k < 33 else ["fill", "--new", "margin-top"][k - 33]
                    if i % 3 == 0:
                        style.remove_property(name)
                    else:
                        style.set_property(name, "%d" % i if name.startswith("--") else "%dpx" % i)
                    if i % every == every - 1:
                        text = r.get_attribute("style")
                        fresh.set_attribute("style", text)
                        self.assertEqual(text, fresh.style.css_text, i)


class LazyStyleTextTest(unittest.TestCase):
    """The style attribute's text is made from the declarations when it is read, not at each edit: every
    reader sees the text that writing it at each edit would have given."""
    EXPECTED = "stroke: blue; --a: 3; opacity: 0.5 !important;"

    def edited(self, style="fill: red; stroke: blue"):
        doc, r = rect(style)
        style = r.style
        style.set_property("--a", "1")
        style.set_property("--a", "3")
        style.remove_property("fill")
        style.set_property("opacity", "0.5", "important")
        return doc, r, style

    def test_every_reader_sees_the_text(self):
        def saved(doc, r):
            with tempfile.TemporaryDirectory() as folder:
                path = os.path.join(folder, "d.svg")
                doc.save(path)
                with open(path, encoding="utf-8") as f:
                    text = f.read()
            return text.split('style="')[1].split('"')[0]

        def xpath(doc, r):
            return doc.evaluate("string(//*[@id='r']/@style)", doc, None, XPathResultType.STRING, None).string_value

        def adopted(doc, r):
            other = SVGDocument()
            other.document_element.append_child(r)
            return Element._cast_to(other.document_element.first_child).value.get_attribute("style")

        readers = [
            ("get_attribute", lambda doc, r: r.get_attribute("style")),
            ("get_attribute_ns", lambda doc, r: r.get_attribute_ns(None, "style")),
            ("Attr node", lambda doc, r: r.get_attribute_node("style").value),
            ("attributes", lambda doc, r: r.attributes.get_named_item("style").value),
            ("outer_html", lambda doc, r: r.outer_html.split('style="')[1].split('"')[0]),
            ("save", saved),
            ("XPath", xpath),
            ("selector", lambda doc, r: self.EXPECTED if doc.query_selector(
                '[style="%s"]' % self.EXPECTED) is not None else "no match"),
            ("clone", lambda doc, r: Element._cast_to(r.clone_node(False)).value.get_attribute("style")),
            ("adopted", adopted),
            ("a new style", lambda doc, r: r.style.css_text),
        ]
        for name, read in readers:
            with self.subTest(reader=name):
                doc, r, _ = self.edited()
                self.assertEqual(read(doc, r), self.EXPECTED)

    def test_the_cascade_and_a_held_attribute_node_see_each_edit(self):
        doc, r = rect("fill: red")
        view = IViewCSS._cast_to(doc.default_view).value
        attr = r.get_attribute_node("style")
        for value in ("green", "blue"):
            r.style.set_property("fill", value)
            self.assertEqual(view.get_computed_style(r).get_property_value("fill"),
                             {"green": "rgb(0, 128, 0)", "blue": "rgb(0, 0, 255)"}[value])
            self.assertEqual(attr.value, "fill: %s;" % value)
        r.style.set_property("fill", "red")
        r.remove_attribute("style")  # the node leaves with the text it had
        self.assertEqual((attr.value, r.get_attribute("style"), r.style.length), ("fill: red;", None, 0))
        r.style.set_property("fill", "blue")
        replacement = doc.create_attribute("style")
        replacement.value = "stroke: red"
        self.assertEqual(r.set_attribute_node(replacement).value, "fill: blue;")
        self.assertEqual(r.style.css_text, "stroke: red;")

    def test_observers_get_each_old_value_only_when_they_ask(self):
        for old_values in (True, False):
            with self.subTest(old_values=old_values):
                doc, r = rect("fill: red")
                obs = testctl.make("mutation_observer", "", MutationObserver)
                init = MutationObserverInit()
                init.attributes = True
                init.attribute_old_value = old_values
                obs.observe(r, init)
                style = r.style
                style.set_property("--a", "1")
                style.set_property("--b", "2")
                style.remove_property("fill")
                r.set_attribute("style", "x: 1")
                style.set_property("y", "2")
                olds = ["fill: red", "fill: red; --a: 1;", "fill: red; --a: 1; --b: 2;", "--a: 1; --b: 2;", "x: 1"]
                self.assertEqual([(m.attribute_name, m.old_value) for m in obs.take_records()],
                                 [("style", o if old_values else None) for o in olds])
                self.assertEqual(r.get_attribute("style"), "x: 1; y: 2;")

    def test_an_observer_of_another_node_or_attribute_leaves_the_text_unmade(self):
        # Its records are as they were; an observer that asks for old values elsewhere sees none of these.
        doc, r = rect("fill: red")
        other = testctl.make("mutation_observer", "", MutationObserver)
        init = MutationObserverInit()
        init.attributes = init.attribute_old_value = True
        other.observe(doc.document_element, init)
        filtered = testctl.make("mutation_observer", "", MutationObserver)
        init.attribute_filter = ["x"]
        init.subtree = True
        filtered.observe(doc.document_element, init)
        for i in range(3):
            r.style.set_property("--a", str(i))
        r.set_attribute("x", "1")
        self.assertEqual(list(other.take_records()), [])
        self.assertEqual([(m.attribute_name, m.old_value) for m in filtered.take_records()], [("x", None)])
        self.assertEqual(r.get_attribute("style"), "fill: red; --a: 2;")

    def test_a_style_attribute_of_another_namespace_is_left_alone(self):
        doc, _ = rect()
        e = SVGElement._cast_to(doc.create_element_ns("http://www.w3.org/2000/svg", "rect")).value
        e.set_attribute_ns("urn:x", "style", "keep")
        e.style.set_property("fill", "red")
        self.assertEqual((e.get_attribute_ns("urn:x", "style"), e.get_attribute_ns(None, "style"), e.style.length),
                         ("keep", "fill: red;", 1))

    def test_two_styles_of_one_element_and_other_attributes_between_edits(self):
        doc, r = rect("fill: red")
        first, second = r.style, r.style
        first.set_property("--a", "1")
        second.set_property("--b", "2")  # reads the first's text, then writes its own
        r.set_attribute("x", "1")
        first.set_property("--c", "3")
        self.assertEqual(r.get_attribute("style"), "fill: red; --a: 1; --b: 2; --c: 3;")
        self.assertEqual((second.length, second.css_text), (4, "fill: red; --a: 1; --b: 2; --c: 3;"))
        r.style.css_text = ""
        self.assertEqual(r.get_attribute("style"), "")
        bare = SVGElement._cast_to(doc.create_element_ns("http://www.w3.org/2000/svg", "rect")).value
        bare.style.css_text = ""  # nothing to write: no attribute is made
        self.assertFalse(bare.has_attribute("style"))

    def test_text_recovers_as_css_says_and_is_written_as_cssom_writes_it(self):
        cases = [
            ("color: red; foo; width: 1px); height: 3px", "color: red; height: 3px;"),
            ("color: red; width: {; height: 3px", "color: red;"),  # the block runs to the end
            ("a: 1; a: 2", "a: 2;"),
            ("a: 1 !important; a: 2", "a: 1 !important;"),
            ("fill: url(a.svg#g) ! IMPORTANT", 'fill: url("a.svg#g") !important;'),
            ("font-family: 'unclosed", 'font-family: "unclosed";'),
            ("x: f(a, [b {c}]); y: 1", "x: f(a, [b {c}]); y: 1;"),
            ("color: red /* note */ ; /* ; */ top: 1px", "color: red; top: 1px;"),
            ("--Custom: {a;b}; COLOR: Red", "--Custom: {a;b}; color: Red;"),
            ("@media x { a: b } left: 2px", "left: 2px;"),
            (": x; 5px: y; opacity: .5", "opacity: 0.5;"),
            ("x: a/* keeps */b/**/c d", "x: a/**/b/**/c d;"),
            ("width: 1e400px; x: f(1, [-1e999]); --c: 1E309; height: 1e-400px", "height: 0px;"),
            # values as CSSOM writes them
            ("opacity: .50; width: 1E3PX; height: +01.0px; top: -0",
             "opacity: 0.5; width: 1000px; height: 1px; top: 0;"),
            ("x: 1.23456789 0.0000001 12.5% 3Q 2KHZ 1e2foo", "x: 1.234568 0 12.5% 3q 2khz 100foo;"),
            # units that begin with an e but are no exponent
            ("width: .50em; height: 1.0EX; x: 2e1em -.5Em 1.0e 1.0e- 5E",
             "width: 0.5em; height: 1ex; x: 20em -0.5em 1e 1e- 5E;"),
            ("x: 0.000001px 1.5e14px 1e20px -1E-6",
             "x: 0.000001px 150000000000000px 100000000000000000000px -0.000001;"),  # digits, never an exponent
            ("font-family: 'a\"b', \"c'd\", f\\6f o", 'font-family: "a\\"b", "c\'d", foo;'),
            ("fill: url( a.svg#g ) URL('b')", 'fill: url("a.svg#g") URL("b");'),
            ("clip: rect(1px,2px , 3px,/**/4px); x: a ,b,", "clip: rect(1px, 2px, 3px, 4px); x: a, b,;"),
            # as written where another form would read otherwise
            ("z-index: 99999999999999999999; x: 1.0.5 U+0025-00FF 2.0\\65 3",
             "z-index: 99999999999999999999; x: 1.0.5 U+0025-00FF 2.0\\65 3;"),
            # custom properties keep their text from the first token to the last, but what was left open
            ("--c: .50 'a'", "--c: .50 'a';"),
            ("--c:  a  b\t/* x */ c  !important; --d: f( 1  , 2 )",
             "--c: a  b\t/* x */ c !important; --d: f( 1  , 2 );"),
            ("--c: {a  b", "--c: {a b};"),
            ("--c: 'a  b", "--c: 'a  b';"),
            ("color: RED; fill: #ABC", "color: RED; fill: #ABC;"),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                _, r = rect()
                r.style.css_text = text
                self.assertEqual(r.style.css_text, expected)
                r.style.css_text = expected  # and reads back the same
                self.assertEqual(r.style.css_text, expected)

    def test_invalid_values_and_priorities_change_nothing(self):
        _, r = rect("fill: red")
        for value, priority in [("blue;", ""), ("a)", ""), ("blue !important", ""), ("blue", "high"),
                                ("'bad\nstring'", ""), ("f(" * 300, ""), ("1e400", ""), ("rgb(0, 1e309, 0)", "")]:
            with self.subTest(value=value[:20]):
                r.style.set_property("fill", value, priority)
                self.assertEqual(r.get_attribute("style"), "fill: red")
        r.style.set_property("fill", "")
        self.assertEqual(r.get_attribute("style"), "")

    def test_typed_values_convert_units(self):
        _, r = rect("width: 1in; rotate: 0.5turn; angle: 180deg; time: 1.5s; f: 2kHz")
        width = P._cast_to(r.style.get_property_css_value("width")).value
        self.assertEqual((width.css_value_type, width.primitive_type), (CSSValue.CSS_PRIMITIVE_VALUE, P.CSS_IN))
        for unit, expected in [(P.CSS_IN, 1), (P.CSS_PX, 96), (P.CSS_CM, 2.54), (P.CSS_MM, 25.4), (P.CSS_PT, 72),
                               (P.CSS_PC, 6)]:
            with self.subTest(unit=unit):
                self.assertAlmostEqual(width.get_float_value(unit), expected, places=4)
        angle = P._cast_to(r.style.get_property_css_value("angle")).value
        self.assertAlmostEqual(angle.get_float_value(P.CSS_RAD), 3.14159265, places=5)
        self.assertAlmostEqual(angle.get_float_value(P.CSS_GRAD), 200, places=4)
        time = P._cast_to(r.style.get_property_css_value("time")).value
        self.assertEqual(time.get_float_value(P.CSS_MS), 1500)
        self.assertEqual(P._cast_to(r.style.get_property_css_value("f")).value.get_float_value(P.CSS_HZ), 2000)
        for bad in (P.CSS_DEG, P.CSS_PERCENTAGE, P.CSS_EMS, P.CSS_STRING):
            with self.assertRaisesRegex(RuntimeError, "InvalidAccessError"):
                width.get_float_value(bad)
        self.assertEqual(P._cast_to(r.style.get_property_css_value("rotate")).value.primitive_type, P.CSS_DIMENSION)

    def test_changing_a_value_writes_the_declaration(self):
        _, r = rect("stroke-width: 2px !important; fill: red")
        v = P._cast_to(r.style.get_property_css_value("stroke-width")).value
        v.set_float_value(P.CSS_MM, 3.5)
        self.assertEqual(r.get_attribute("style"), "stroke-width: 3.5mm !important; fill: red;")
        f = P._cast_to(r.style.get_property_css_value("fill")).value
        f.set_string_value(P.CSS_URI, "#paint")
        self.assertEqual(r.style.get_property_value("fill"), 'url("#paint")')
        with self.assertRaisesRegex(RuntimeError, "InvalidAccessError"):
            f.set_float_value(P.CSS_STRING, 1.0)
        v.css_text = "2em"
        self.assertEqual((v.primitive_type, r.style.get_property_value("stroke-width")), (P.CSS_EMS, "2em"))
        for text, error in [("1px 2px", "InvalidModificationError"), ("1px;", "SyntaxError"),
                            ("1e400px", "SyntaxError")]:
            with self.assertRaisesRegex(RuntimeError, error):
                v.css_text = text
        self.assertEqual(r.style.get_property_value("stroke-width"), "2em")

    def test_values_of_each_kind(self):
        _, r = rect('a: inherit; b: "s"; c: attr(x); d: counter(n, roman); e: counters(n, ".");'
                    " f: rect(1px, 2px, auto, 4px); g: #0f08; h: rgb(10%, 20, 30); i: hsl(120, 100%, 50%);"
                    " j: red; k: 1px 2px 3px; l: a, b c;"
                    " n: rgb(1e30, -1e30, 50); o: rgba(0, 0, 0, 1e30); q: rgb(1e30%, 0, 0)")
        style = r.style
        value = style.get_property_css_value
        self.assertEqual(value("a").css_value_type, CSSValue.CSS_INHERIT)
        self.assertEqual(P._cast_to(value("b")).value.get_string_value(), "s")
        self.assertEqual(P._cast_to(value("c")).value.primitive_type, P.CSS_ATTR)
        counter = P._cast_to(value("d")).value.get_counter_value()
        self.assertEqual((counter.identifier, counter.list_style, counter.separator), ("n", "roman", ""))
        self.assertEqual(P._cast_to(value("e")).value.get_counter_value().separator, ".")
        box = P._cast_to(value("f")).value.get_rect_value()
        self.assertEqual([box.top.css_text, box.right.css_text, box.bottom.css_text, box.left.css_text],
                         ["1px", "2px", "auto", "4px"])
        self.assertEqual(box.bottom.primitive_type, P.CSS_IDENT)
        for name, rgba in [("g", (0, 255, 0, 136)), ("h", (26, 20, 30, 255)), ("i", (0, 255, 0, 255)),
                           ("j", (255, 0, 0, 255)), ("n", (255, 0, 50, 255)), ("o", (0, 0, 0, 255)),
                           ("q", (255, 0, 0, 255))]:  # channels far out of range are clamped
            with self.subTest(colour=name):
                c = P._cast_to(value(name)).value.get_rgb_color_value()
                native = c.to_native()
                self.assertEqual((native.r, native.g, native.b, native.a), rgba)
        self.assertEqual(P._cast_to(value("h")).value.get_rgb_color_value().red.primitive_type, P.CSS_PERCENTAGE)
        self.assertEqual(value("k").css_value_type, CSSValue.CSS_VALUE_LIST)
        style.set_property("m", "rgb(10deg, 2, 3)")  # only a hue may be an angle
        self.assertEqual(P._cast_to(value("m")).value.primitive_type, P.CSS_UNKNOWN)
        self.assertIsNone(value("missing"))

    def test_value_lists_end_with_status_2(self):
        _, r = rect("k: 1px 2px 3px; l: a, b c; n: 1px/2px, a")
        k = CSSValueList._cast_to(r.style.get_property_css_value("k")).value
        self.assertEqual((k.length, k.css_text), (3, "1px 2px 3px"))
        self.assertEqual([v.css_text for v in k], ["1px", "2px", "3px"])
        with self.assertRaises(IndexError):
            k[3]
        with self.assertRaises(IndexError):
            k[-1]
        view = ICSSValueList._cast_to(r.style.get_property_css_value("l")).value
        self.assertEqual([v.css_text for v in view], ["a", "b c"])  # sequence iteration stops
        inner = CSSValueList._cast_to(view[1]).value
        P._cast_to(inner[1]).value.set_string_value(P.CSS_IDENT, "d")
        self.assertEqual(r.style.get_property_value("l"), "a, b d")
        # Tokens that stand together are one item, written as they stood.
        n = CSSValueList._cast_to(r.style.get_property_css_value("n")).value
        self.assertEqual([v.css_text for v in n], ["1px/2px", "a"])
        self.assertEqual(CSSValueList._cast_to(n[0]).value.length, 3)

    def test_parts_write_back_whoever_holds_what(self):
        def primitive(r, name):
            return P._cast_to(r.style.get_property_css_value(name)).value

        def item(r, name, *path):
            value = r.style.get_property_css_value(name)
            for i in path:
                value = CSSValueList._cast_to(value).value[i]
            return P._cast_to(value).value

        cases = [
            ("clip", "rect(1px, 2px, 3px, 4px)",
             lambda r: primitive(r, "clip").get_rect_value().top.set_float_value(P.CSS_PX, 9.0),
             "rect(9px, 2px, 3px, 4px)"),
            ("clip", "rect(1px, 2px, 3px, 4px)",
             lambda r: primitive(r, "clip").get_rect_value().left.set_string_value(P.CSS_IDENT, "auto"),
             "rect(1px, 2px, 3px, auto)"),
            ("fill", "rgb(1, 2, 3)",
             lambda r: primitive(r, "fill").get_rgb_color_value().red.set_float_value(P.CSS_NUMBER, 9.0),
             "rgb(9, 2, 3)"),
            ("fill", "#010203",
             lambda r: primitive(r, "fill").get_rgb_color_value().blue.set_float_value(P.CSS_NUMBER, 9.0),
             "rgb(1, 2, 9)"),
            ("fill", "#01020380",  # the alpha byte in the fewest decimals that read back to it
             lambda r: primitive(r, "fill").get_rgb_color_value().blue.set_float_value(P.CSS_NUMBER, 9.0),
             "rgba(1, 2, 9, 0.5)"),
            ("stroke-dasharray", "1px 2px", lambda r: item(r, "stroke-dasharray", 1).set_float_value(P.CSS_PX, 5.0),
             "1px 5px"),
            ("font-family", "a, b c", lambda r: item(r, "font-family", 1, 0).set_string_value(P.CSS_IDENT, "d"),
             "a, d c"),
        ]
        for name, text, edit, edited in cases:
            with self.subTest(name=name, text=text):
                _, r = rect("%s: %s" % (name, text))
                edit(r)  # in one chain: only the part is held while it is changed
                self.assertEqual(r.style.get_property_value(name), edited)
        _, r = rect("clip: rect(1px, 2px, 3px, 4px)")
        box = primitive(r, "clip").get_rect_value()  # the rect is held, not the value it came from
        box.bottom.set_float_value(P.CSS_PX, 8.0)
        self.assertEqual(r.style.get_property_value("clip"), "rect(1px, 2px, 8px, 4px)")

    def test_colour_channels_stay_numbers_or_percentages(self):
        _, r = rect("fill: rgb(1, 2, 3)")
        red = P._cast_to(r.style.get_property_css_value("fill")).value.get_rgb_color_value().red
        for unit in (P.CSS_PX, P.CSS_EMS, P.CSS_DEG, P.CSS_S):
            with self.subTest(unit=unit):
                with self.assertRaisesRegex(RuntimeError, "InvalidAccessError: A colour channel is a number"):
                    red.set_float_value(unit, 5.0)
        for edit, error in [(lambda: red.set_string_value(P.CSS_IDENT, "x"), "InvalidAccessError"),
                            (lambda: setattr(red, "css_text", "5px"), "InvalidModificationError")]:
            with self.subTest(error=error):
                with self.assertRaisesRegex(RuntimeError, error):
                    edit()
        self.assertEqual(r.style.get_property_value("fill"), "rgb(1, 2, 3)")
        red.set_float_value(P.CSS_PERCENTAGE, 50.0)
        red.css_text = "7"
        self.assertEqual(r.style.get_property_value("fill"), "rgb(7, 2, 3)")

    def test_values_of_a_declaration_set_anew_or_removed_are_detached(self):
        def width(r):
            return P._cast_to(r.style.get_property_css_value("width")).value

        def top(r):
            return P._cast_to(r.style.get_property_css_value("clip")).value.get_rect_value().top

        def family(r):
            return P._cast_to(CSSValueList._cast_to(r.style.get_property_css_value("font-family")).value[0]).value

        style = "clip: rect(1px, 2px, 3px, 4px); width: 5px; font-family: a, b"
        edits = [
            ("set_property", lambda r, name: r.style.set_property(name, "auto")),
            ("remove_property", lambda r, name: r.style.remove_property(name)),
            ("attribute", lambda r, name: r.set_attribute("style", "%s: auto" % name)),
            ("css_text", lambda r, name: setattr(r.style, "css_text", "%s: inherit" % name)),
        ]
        for name, read in [("width", width), ("clip", top), ("font-family", family)]:
            for label, edit in edits:
                with self.subTest(name=name, edit=label):
                    _, r = rect(style)
                    part = read(r)
                    edit(r, name)
                    after = r.get_attribute("style")
                    if name == "font-family":
                        part.set_string_value(P.CSS_IDENT, "z")
                    else:
                        part.set_float_value(P.CSS_PX, 9.0)
                    self.assertEqual(r.get_attribute("style"), after)
                    r.style.set_property(name, "inherit")
                    r.style.set_property(name, "rect(1px, 2px, 3px, 4px)" if name == "clip" else "7px")
                    after = r.get_attribute("style")
                    part.css_text = "6px" if name == "width" else part.css_text
                    self.assertEqual(r.get_attribute("style"), after)  # detached for good
        _, r = rect(style)
        a, b = width(r), width(r)
        a.set_float_value(P.CSS_PX, 8.0)  # two reads of one declaration: the first write wins
        b.set_float_value(P.CSS_PX, 1.0)
        a.set_float_value(P.CSS_PX, 2.0)
        self.assertEqual(r.style.get_property_value("width"), "2px")

    def test_a_walk_of_a_value_list_goes_on_through_edits_of_its_items(self):
        _, r = rect("stroke-dasharray: 1px 2px 3px")
        dashes = CSSValueList._cast_to(r.style.get_property_css_value("stroke-dasharray")).value
        for i, v in enumerate(dashes):
            P._cast_to(v).value.set_float_value(P.CSS_PX, 10.0 + i)
        self.assertEqual(r.style.get_property_value("stroke-dasharray"), "10px 11px 12px")
        with self.assertRaisesRegex(RuntimeError, "Collection was modified"):
            for v in dashes:
                dashes.css_text = "1px 2px"

    def test_value_lists_from_python(self):
        empty = CSSValueList()
        self.assertEqual((empty.length, empty.css_text, list(empty)), (0, "", []))
        _, r = rect("k: 1px 2px; m: red")
        k = CSSValueList._cast_to(r.style.get_property_css_value("k")).value
        made = CSSValueList([k[1], r.style.get_property_css_value("m")])
        self.assertEqual(made.css_text, "2px red")
        self.assertEqual(CSSValueList([k, made, k[0]]).css_text, "1px 2px 2px red 1px")
        P._cast_to(made[0]).value.set_float_value(P.CSS_PX, 5.0)  # a copy: the declaration stays
        self.assertEqual((made.css_text, r.style.get_property_value("k")), ("5px red", "1px 2px"))
        self.assertEqual(CSSValueList(iter([])).length, 0)
        with self.assertRaisesRegex(TypeError, "^can't build CSSValue value from 'str'$"):
            CSSValueList([k[0], "2px"])


if __name__ == "__main__":
    unittest.main()
