"""What the fuzzers found, through the object model: any text gives a sheet and a declaration whose own text
reads back to the same, and any selector either matches or is a SyntaxError."""
import os
import unittest

from pexalo.svg import SVGDocument, SVGElement

CORPUS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fuzz", "corpus")
SVG_NS = "http://www.w3.org/2000/svg"


def cases(kind):
    folder = os.path.join(CORPUS, kind)
    for name in sorted(os.listdir(folder)):
        with open(os.path.join(folder, name), "rb") as f:
            yield name, f.read().decode("utf-8", "replace")


def sheet_text(text):
    doc = SVGDocument()
    style = doc.create_element_ns(SVG_NS, "style")
    style.text_content = text
    doc.document_element.append_child(style)
    return str(doc.style_sheets[0])


class FuzzCaseTest(unittest.TestCase):
    def test_sheet_and_declaration_text_read_back_the_same(self):
        rect = SVGElement._cast_to(SVGDocument().create_element_ns(SVG_NS, "rect")).value
        for name, text in cases("css"):
            with self.subTest(case=name):
                once = sheet_text(text)
                self.assertEqual(sheet_text(once), once)
                rect.style.css_text = text
                once = rect.style.css_text
                rect.style.css_text = once
                self.assertEqual(rect.style.css_text, once)

    def test_selectors_match_or_are_refused(self):
        doc = SVGDocument('<svg xmlns="%s"><g class="c"><rect id="r"/></g></svg>' % SVG_NS, "x")
        for name, text in cases("selectors"):
            with self.subTest(case=name):
                try:
                    doc.query_selector_all(text)
                except RuntimeError as e:
                    self.assertIn("SyntaxError", str(e))


if __name__ == "__main__":
    unittest.main()
