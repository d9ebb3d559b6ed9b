"""What the fuzzers found in the optimizer's number lists, through the object model: cleaning a polygon's
points (each case's text after its first byte, which picks a precision for the fuzzer) leaves as many
points as the attribute had, none when it was in error."""
import os
import unittest

import pexalo.svg
from pexalo.svg import SVGPolygonElement
from pexalo.svg.toolkit.optimizers import SVGOptimizationOptions, SVGOptimizer

CORPUS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fuzz", "corpus", "toolkit_numbers")


def lists_only():
    options = SVGOptimizationOptions()
    for name in dir(options):
        if not name.startswith("_") and isinstance(getattr(options, name), bool):
            setattr(options, name, name == "clean_list_of_values")
    options.path_optimization_options = None
    return options


class NumberListCaseTest(unittest.TestCase):
    def test_cleaning_keeps_the_points(self):
        for name in sorted(os.listdir(CORPUS)):
            with open(os.path.join(CORPUS, name), "rb") as f:
                text = f.read()[1:].decode("utf-8", "replace")
            with self.subTest(case=name):
                doc = pexalo.svg.SVGDocument('<svg xmlns="http://www.w3.org/2000/svg"><polygon/></svg>', ".")
                polygon = SVGPolygonElement._cast_to(doc.document_element.first_element_child).value
                polygon.set_attribute("points", text)
                before = polygon.points.number_of_items
                SVGOptimizer.optimize(doc, lists_only())
                self.assertEqual(polygon.points.number_of_items, before, polygon.get_attribute("points"))


if __name__ == "__main__":
    unittest.main()
