"""What is kept beside a document or an element (its window's state, its browsing context, its configuration,
its style sheet, the value holders of its attributes): found again however many others come and go, and
never handed to a new object made where a gone one stood."""
import gc
import unittest

from pexalo.svg import Configuration, Sandbox, SVGDocument, SVGRectElement

SVG_NS = "http://www.w3.org/2000/svg"
SHEET = '<svg xmlns="%s"><style>rect { fill: red }</style></svg>' % SVG_NS
KEPT = 300
CHURN = 1500  # past several sweeps of a table that holds the kept ones


def rect(doc):
    return SVGRectElement._cast_to(doc.document_element.append_child(doc.create_element_ns(SVG_NS, "rect"))).value


def configured(i):
    # Each document its own configuration, and every other one another security than the last.
    configuration = Configuration()
    configuration.security = Sandbox.SCRIPTS if i % 2 else Sandbox.IMAGES
    return SVGDocument('<svg xmlns="%s"/>' % SVG_NS, "x", configuration)


# Per table: make object i and give it state; read back what it holds: `first(i)` before it was given any
# (never what a gone one had), `state(i)` after.
CASES = [
    ("window", lambda i: SVGDocument(), lambda d, i: setattr(d.default_view, "name", "w%d" % i),
     lambda d: d.default_view.name, lambda i: "", lambda i: "w%d" % i),
    ("location", lambda i: SVGDocument(), lambda d, i: None, lambda d: d.default_view.location.href,
     lambda i: "about:blank", lambda i: "about:blank"),
    ("configuration", configured, lambda d, i: None, lambda d: d.context.security,
     lambda i: Sandbox.SCRIPTS if i % 2 else Sandbox.IMAGES, lambda i: Sandbox.SCRIPTS if i % 2 else Sandbox.IMAGES),
    ("browsing context", lambda i: SVGDocument(), lambda d, i: None, lambda d: d.context.active_document == d,
     lambda i: True, lambda i: True),
]


class KeptStateTest(unittest.TestCase):
    def test_state_is_found_after_sweeps_and_never_passes_to_a_new_object(self):
        for name, make, give, read, first, state in CASES:
            with self.subTest(name):
                kept = []
                for i in range(KEPT):
                    obj = make(i)
                    give(obj, i)
                    read(obj)
                    kept.append(obj)
                for i in range(CHURN):  # each made, given state and dropped: new ones may stand where they were
                    obj = make(KEPT + i)
                    self.assertEqual(read(obj), first(KEPT + i))
                    give(obj, KEPT + i)
                    read(obj)
                    del obj
                    if i % 100 == 0:
                        gc.collect()
                self.assertEqual([read(obj) for obj in kept], [state(i) for i in range(KEPT)])

    def test_objects_kept_beside_are_the_same_while_held(self):
        # A sheet by its style element, a context by its document, a value holder by its element and
        # attribute: the one made first, as long as anything holds it, while as many others come and go.
        cases = [
            ("style sheet", lambda: SVGDocument(SHEET, "x"), lambda d: d.style_sheets[0]),
            ("browsing context", SVGDocument, lambda d: d.context),
            ("window", SVGDocument, lambda d: d.default_view),
            ("animated length", lambda: rect(SVGDocument()), lambda r: r.x),
        ]
        for name, make, get in cases:
            with self.subTest(name):
                owners = [make() for _ in range(KEPT)]
                held = [get(owner) for owner in owners]
                for _ in range(CHURN):
                    get(make())
                self.assertTrue(all(get(owner) == first for owner, first in zip(owners, held)))

    def test_a_sheet_edited_is_the_one_read_back(self):
        docs = [SVGDocument(SHEET, "x") for _ in range(KEPT)]
        for i, doc in enumerate(docs):
            doc.style_sheets[0].insert_rule("circle { fill: c%d }" % i, 0)
        for _ in range(CHURN):
            SVGDocument(SHEET, "x").style_sheets[0]
        self.assertEqual([doc.style_sheets[0].css_rules.length for doc in docs], [2] * KEPT)
        self.assertEqual([doc.style_sheets[0].css_rules[0].css_text for doc in docs],
                         ["circle { fill: c%d; }" % i for i in range(KEPT)])


if __name__ == "__main__":
    unittest.main()
