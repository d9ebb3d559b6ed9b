"""Selector queries: query_selector(_all), matches and closest over one small document."""
import os
import unittest

from pexalo.svg import SVGDocument
from pexalo.svg.dom import Element

FIXTURE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "css", "tree.svg")


def ids(nodes):
    return [Element._cast_to(n).value.get_attribute("id") for n in nodes]


class QueryTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.doc = SVGDocument(FIXTURE)

    def test_selectors_find_elements_in_tree_order(self):
        cases = [
            ("rect", ["r1", "r2", "r3"]),
            ("*|rect", ["r1", "r2", "r3"]),
            ("#c1", ["c1"]),
            (".box", ["r1", "r2"]),  # class names are case-sensitive
            (".box.wide", ["r2"]),
            ("g > rect", ["r1", "r2"]),
            ("g rect", ["r1", "r2", "r3"]),
            ("rect + circle", ["c1"]),
            ("#r1 ~ rect", ["r2"]),
            ("[width]", ["r1", "r2"]),
            ("[width='20']", ["r2"]),
            ("[class~=wide]", ["r2"]),
            ("[data-kind|=shape]", ["r1"]),
            ("[data-kind^=sha][data-kind$=a]", ["r1"]),
            ("[data-kind*=pe-]", ["r1"]),
            ("[class=box i]", ["r1", "r3"]),
            ("[*|href]", ["a1"]),
            (":root", ["root"]),
            ("g:first-child", ["g1"]),
            ("g > :last-child", ["r2", "a1"]),
            ("a > :only-child", ["r3"]),
            ("rect:nth-child(odd)", ["r1", "r2", "r3"]),
            ("g > :nth-child(2n)", ["c1", "t2"]),
            ("g > :nth-last-child(1)", ["r2", "a1"]),
            ("rect:nth-of-type(2)", ["r2"]),
            ("text:first-of-type", ["t1"]),
            (":nth-child(-n+2 of .box)", ["r1", "r2"]),
            ("text:empty", ["t2"]),
            ("rect:not(.box)", ["r3"]),
            ("g :is(circle, text)", ["c1", "t1", "t2"]),
            ("g :where(#t1)", ["t1"]),
            (":lang(en)", ["r2"]),
            (":lang(fr) > text", ["t1", "t2"]),
            ("rect, circle", ["r1", "c1", "r2", "r3"]),
            ("g:has(> circle)", ["g1"]),
            ("g:has(text:empty, .BOX)", ["g2"]),
            ("*:has(> a > rect)", ["g2"]),
            ("rect:has(+ circle)", ["r1"]),
            ("circle:has(~ .wide)", ["c1"]),
            ("svg:has(a rect):not(:has(ellipse))", ["root"]),
            ("rect::before", []),
            ("rect:hover", []),
        ]
        for selector, expected in cases:
            with self.subTest(selector=selector):
                self.assertEqual(ids(self.doc.query_selector_all(selector)), expected)

    def test_query_selector_gives_the_first_match_or_none(self):
        self.assertEqual(self.doc.query_selector("g rect").get_attribute("id"), "r1")
        self.assertIsNone(self.doc.query_selector("ellipse"))
        self.assertEqual(self.doc.query_selector_all("ellipse").length, 0)

    def test_element_queries_look_below_the_element_only(self):
        g2 = self.doc.query_selector("#g2")
        self.assertEqual(ids(g2.query_selector_all("rect")), ["r3"])
        # the whole selector still matches against the whole document
        self.assertEqual(ids(g2.query_selector_all("svg g a rect")), ["r3"])
        self.assertEqual(ids(g2.query_selector_all(":scope > text")), ["t1", "t2"])
        self.assertIsNone(g2.query_selector("#g2"))

    def test_matches_and_closest(self):
        r3 = self.doc.query_selector("#r3")
        self.assertTrue(r3.matches("a > rect"))
        self.assertFalse(r3.matches("g > rect"))
        self.assertEqual(r3.closest("g").get_attribute("id"), "g2")
        self.assertEqual(r3.closest("rect").get_attribute("id"), "r3")
        self.assertIsNone(r3.closest("circle"))

    def test_node_list_is_indexed_and_iterated(self):
        found = self.doc.query_selector_all("text")
        self.assertEqual(found.length, 2)
        self.assertEqual(ids([found[0], found[1]]), ["t1", "t2"])
        with self.assertRaises(IndexError):
            found[2]
        self.assertEqual(ids(found), ["t1", "t2"])

    def test_bad_selectors_raise_syntax_error_and_change_nothing(self):
        r1 = self.doc.query_selector("#r1")
        before = self.doc.document_element.outer_html
        for selector in ["", "   ", "rect >", "> rect", "rect,", "[width=]", "#1a", ".", "a::b::c",
                         ":no-such-class", ":nth-child(2n+)", "svg|rect", "rect{}", ":not(", "a ! b",
                         ":has()", ":has(:has(a))", ":has(::before)", ":has(a,)",
                         ":not(" * 200 + "a" + ")" * 200]:
            for call in (self.doc.query_selector, self.doc.query_selector_all, r1.matches, r1.closest):
                with self.subTest(selector=selector[:30], call=call.__name__):
                    with self.assertRaisesRegex(RuntimeError, r"Proxy error\(DOMException\): SyntaxError"):
                        call(selector)
        self.assertEqual(self.doc.document_element.outer_html, before)

    def test_a_null_selector_is_refused(self):
        with self.assertRaisesRegex(RuntimeError, "ArgumentNullException"):
            self.doc.query_selector(None)


if __name__ == "__main__":
    unittest.main()
