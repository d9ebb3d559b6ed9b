"""Namespace declarations in written markup: which prefixes a start tag declares, reuses or makes up, in
which order, and that this holds however many declarations are in scope."""
import os
import re
import tempfile
import unittest

from pexalo.svg import SVGDocument
from pexalo.svg.dom import Element

SVG_NS = "http://www.w3.org/2000/svg"
XML_NS = "http://www.w3.org/XML/1998/namespace"
XMLNS_NS = "http://www.w3.org/2000/xmlns/"


def element(node):
    return Element._cast_to(node).value


def parsed(text):
    return SVGDocument(text, "x").document_element


def first(root, name):
    return root.get_elements_by_tag_name(name)[0]


def reused():
    return parsed('<svg xmlns="%s" xmlns:a="urn:a"><g a:k="1"><a:x a:y="2"/></g></svg>' % SVG_NS)


def created():
    doc = SVGDocument()
    root = doc.document_element
    thing = root.append_child(doc.create_element_ns("urn:x", "x:thing"))
    element(thing).set_attribute_ns("urn:y", "y:flag", "1")
    element(thing).set_attribute_ns("urn:z", "plain", "2")
    thing.append_child(doc.create_element_ns(None, "bare"))
    root.append_child(doc.create_element_ns(SVG_NS, "s:rect"))
    return root


def one_namespace_many_prefixes():
    root = parsed('<svg xmlns="%s" xmlns:a="urn:u" xmlns:b="urn:u"><g xmlns:c="urn:u"/><h/></svg>' % SVG_NS)
    root.set_attribute_ns("urn:u", "z:j", "1")
    first(root, "g").set_attribute_ns("urn:u", "k", "2")
    first(root, "h").set_attribute_ns("urn:u", "a:k", "3")
    return root


def rebound_prefixes():
    root = parsed('<svg xmlns="%s" xmlns:b="urn:u" xmlns:a="urn:u"><g xmlns:a="urn:v"><h xmlns:b="urn:w"/></g>'
                  '<i/></svg>' % SVG_NS)
    first(root, "g").set_attribute_ns("urn:u", "k", "1")
    first(root, "h").set_attribute_ns("urn:u", "a:k", "2")
    first(root, "h").set_attribute_ns("urn:u", "j", "3")
    first(root, "i").set_attribute_ns("urn:u", "k", "4")
    return root


def generated_prefixes():
    root = parsed('<svg xmlns="%s" xmlns:ns1="urn:one"><g/><g xmlns:ns3="urn:three"/></svg>' % SVG_NS)
    g1, g2 = root.get_elements_by_tag_name("g")
    g1.set_attribute_ns("urn:q", "k", "1")
    g2.set_attribute_ns("urn:r", "k", "2")
    g2.set_attribute_ns("urn:q", "j", "3")
    g2.set_attribute_ns("urn:one", "i", "4")
    g2.set_attribute_ns("urn:s", "ns1:h", "5")
    return root


def attribute_prefixes():
    root = parsed('<svg xmlns="%s"><g/></svg>' % SVG_NS)
    g = first(root, "g")
    g.set_attribute_ns("urn:q1", "q:k", "1")
    g.set_attribute_ns("urn:q2", "q:j", "2")
    g.set_attribute_ns("urn:q1", "r:i", "3")
    g.set_attribute_ns(XML_NS, "lang", "en")
    g.set_attribute_ns(XML_NS, "xml:space", "preserve")
    return root


def contradicting_declarations():
    doc = SVGDocument()
    root = doc.document_element
    thing = element(root.append_child(doc.create_element_ns("urn:x", "x:thing")))
    thing.set_attribute("xmlns:b", "urn:b")
    thing.set_attribute("xmlns:x", "urn:other")
    thing.set_attribute_ns(XMLNS_NS, "xmlns:b", "urn:b2")
    thing.set_attribute("xmlns", "urn:default")
    thing.set_attribute_ns("urn:b", "b:flag", "1")
    inner = element(thing.append_child(doc.create_element_ns(None, "inner")))
    inner.set_attribute_ns(XMLNS_NS, "xmlns", "urn:inner")
    inner.set_attribute("xmlns:b", "urn:b3")
    inner.set_attribute_ns("urn:b", "k", "2")
    return root


# Each case: the root whose markup is written, its outer markup and its inner markup.
CASES = [
    ("declared prefixes are reused", reused,
     '<svg xmlns="http://www.w3.org/2000/svg" xmlns:a="urn:a"><g a:k="1"><a:x a:y="2"/></g></svg>',
     '<g xmlns="http://www.w3.org/2000/svg" xmlns:a="urn:a" a:k="1"><a:x a:y="2"/></g>'),
    ("created names declare their namespaces", created,
     '<svg xmlns="http://www.w3.org/2000/svg"><x:thing xmlns:x="urn:x" xmlns:y="urn:y" xmlns:ns1="urn:z" y:flag="1" '
     'ns1:plain="2"><bare xmlns=""/></x:thing><s:rect xmlns:s="http://www.w3.org/2000/svg"/></svg>',
     '<x:thing xmlns:x="urn:x" xmlns:y="urn:y" xmlns:ns1="urn:z" y:flag="1" ns1:plain="2"><bare/></x:thing>'
     '<s:rect xmlns:s="http://www.w3.org/2000/svg"/>'),
    ("the innermost prefix of a namespace is taken", one_namespace_many_prefixes,
     '<svg xmlns="http://www.w3.org/2000/svg" xmlns:a="urn:u" xmlns:b="urn:u" b:j="1"><g xmlns:c="urn:u" c:k="2"/>'
     '<h a:k="3"/></svg>',
     '<g xmlns="http://www.w3.org/2000/svg" xmlns:c="urn:u" c:k="2"/>'
     '<h xmlns="http://www.w3.org/2000/svg" xmlns:a="urn:u" a:k="3"/>'),
    ("a prefix bound again elsewhere is not taken", rebound_prefixes,
     '<svg xmlns="http://www.w3.org/2000/svg" xmlns:b="urn:u" xmlns:a="urn:u"><g xmlns:a="urn:v" b:k="1">'
     '<h xmlns:ns1="urn:u" xmlns:b="urn:w" ns1:k="2" ns1:j="3"/></g><i a:k="4"/></svg>',
     '<g xmlns="http://www.w3.org/2000/svg" xmlns:ns1="urn:u" xmlns:a="urn:v" ns1:k="1">'
     '<h xmlns:b="urn:w" ns1:k="2" ns1:j="3"/></g><i xmlns="http://www.w3.org/2000/svg" xmlns:ns2="urn:u" ns2:k="4"/>'),
    ("made-up prefixes skip those in use", generated_prefixes,
     '<svg xmlns="http://www.w3.org/2000/svg" xmlns:ns1="urn:one"><g xmlns:ns2="urn:q" ns2:k="1"/>'
     '<g xmlns:ns4="urn:r" xmlns:ns5="urn:q" xmlns:ns6="urn:s" xmlns:ns3="urn:three" ns4:k="2" ns5:j="3" ns1:i="4" '
     'ns6:h="5"/></svg>',
     '<g xmlns="http://www.w3.org/2000/svg" xmlns:ns1="urn:q" ns1:k="1"/><g xmlns="http://www.w3.org/2000/svg" '
     'xmlns:ns2="urn:r" xmlns:ns4="urn:q" xmlns:ns5="urn:one" xmlns:ns1="urn:s" xmlns:ns3="urn:three" ns2:k="2" '
     'ns4:j="3" ns5:i="4" ns1:h="5"/>'),
    ("an attribute's own prefix is kept where it is free", attribute_prefixes,
     '<svg xmlns="http://www.w3.org/2000/svg"><g xmlns:q="urn:q1" xmlns:ns1="urn:q2" q:k="1" ns1:j="2" q:i="3" '
     'xml:lang="en" xml:space="preserve"/></svg>',
     '<g xmlns="http://www.w3.org/2000/svg" xmlns:q="urn:q1" xmlns:ns1="urn:q2" q:k="1" ns1:j="2" q:i="3" '
     'xml:lang="en" xml:space="preserve"/>'),
    ("declarations that contradict the names are left out", contradicting_declarations,
     '<svg xmlns="http://www.w3.org/2000/svg"><x:thing xmlns:x="urn:x" xmlns:b="urn:b" xmlns="urn:default" '
     'b:flag="1"><inner xmlns="" xmlns:ns1="urn:b" xmlns:b="urn:b3" ns1:k="2"/></x:thing></svg>',
     '<x:thing xmlns:x="urn:x" xmlns:b="urn:b" xmlns="urn:default" b:flag="1"><inner xmlns="" xmlns:ns1="urn:b" '
     'xmlns:b="urn:b3" ns1:k="2"/></x:thing>'),
]

def colon_names(*steps):
    """An element whose attributes are set in the order given: (None, name) for one of no namespace, (uri,
    name) for one in a namespace."""
    def make():
        root = parsed('<svg xmlns="%s"><g xmlns:a="urn:a"/></svg>' % SVG_NS)
        g = first(root, "g")
        for uri, name in steps:
            if uri is None:
                g.set_attribute(name, "0")
            else:
                g.set_attribute_ns(uri, name, "1")
        return g
    return make


# Each case: a start tag whose names of no namespace hold a colon beside attributes whose prefix the markup
# chooses, its outer markup, and whether it reads back with the same names (a prefix in scope gives such a
# name its namespace whatever is written). No binding the start tag adds is one that such a name seems to
# use, and no two attributes are written with one name, whichever is set first.
COLON_CASES = [
    ("a made-up prefix, the name after it", colon_names(("urn:x", "k"), (None, "ns1:k")),
     '<g xmlns="http://www.w3.org/2000/svg" xmlns:ns2="urn:x" xmlns:a="urn:a" ns2:k="1" ns1:k="0"/>', True),
    ("a made-up prefix, the name before it", colon_names((None, "ns1:k"), ("urn:x", "k")),
     '<g xmlns="http://www.w3.org/2000/svg" xmlns:ns2="urn:x" xmlns:a="urn:a" ns1:k="0" ns2:k="1"/>', True),
    ("a made-up prefix, another local name", colon_names((None, "ns1:j"), ("urn:x", "k")),
     '<g xmlns="http://www.w3.org/2000/svg" xmlns:ns2="urn:x" xmlns:a="urn:a" ns1:j="0" ns2:k="1"/>', True),
    ("made-up prefixes skip every such name",
     colon_names((None, "ns2:k"), ("urn:x", "k"), (None, "ns1:k"), ("urn:y", "k"), (None, "ns4:j")),
     '<g xmlns="http://www.w3.org/2000/svg" xmlns:ns3="urn:x" xmlns:ns5="urn:y" xmlns:a="urn:a" ns2:k="0" ns3:k="1" ns1:k="0" '
     'ns5:k="1" ns4:j="0"/>', True),
    ("the attribute's own prefix, not in scope", colon_names(("urn:x", "q:k"), (None, "q:j")),
     '<g xmlns="http://www.w3.org/2000/svg" xmlns:ns1="urn:x" xmlns:a="urn:a" ns1:k="1" q:j="0"/>', True),
    ("the attribute's own prefix and local name", colon_names((None, "q:k"), ("urn:x", "q:k")),
     '<g xmlns="http://www.w3.org/2000/svg" xmlns:ns1="urn:x" xmlns:a="urn:a" q:k="0" ns1:k="1"/>', True),
    ("the attribute's own prefix in scope, the same local name", colon_names((None, "a:k"), ("urn:a", "a:k")),
     '<g xmlns="http://www.w3.org/2000/svg" xmlns:ns1="urn:a" xmlns:a="urn:a" a:k="0" ns1:k="1"/>', False),
    ("a prefix in scope for the namespace, the same local name", colon_names(("urn:a", "k"), (None, "a:k")),
     '<g xmlns="http://www.w3.org/2000/svg" xmlns:ns1="urn:a" xmlns:a="urn:a" ns1:k="1" a:k="0"/>', False),
    ("a prefix in scope, another local name", colon_names((None, "a:j"), ("urn:a", "k")),
     '<g xmlns="http://www.w3.org/2000/svg" xmlns:a="urn:a" a:j="0" a:k="1"/>', False),
    ("the xml prefix", colon_names((None, "xml:base"), (XML_NS, "lang")),
     '<g xmlns="http://www.w3.org/2000/svg" xmlns:a="urn:a" xml:base="0" xml:lang="1"/>', False),
]


def colon_element():
    doc = SVGDocument('<svg xmlns="%s"/>' % SVG_NS, "x")
    e = element(doc.document_element.append_child(doc.create_element("a:b")))
    e.set_attribute_ns("urn:x", "a:k", "1")
    return e


# Enough declarations on the root that every name below it is looked up among many.
PADDING = 64


def pad(root):
    for i in range(PADDING):
        root.set_attribute_ns(XMLNS_NS, "xmlns:pad%d" % i, "urn:pad:%d" % i)
    return "".join(' xmlns:pad%d="urn:pad:%d"' % (i, i) for i in range(PADDING))


def saved(doc):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "out.svg")
        doc.save(path)
        with open(path, encoding="utf-8") as f:
            return f.read()


def names(root):
    """Each element's name and its attributes' names and values, declarations aside."""
    return [(e.namespace_uri, e.local_name,
             sorted((a.namespace_uri or "", a.local_name, a.value) for a in element(e).attributes
                    if a.namespace_uri != XMLNS_NS and not a.name.startswith("xmlns")))
            for e in [root] + list(root.get_elements_by_tag_name("*"))]


def values(e):
    return [a.value for a in element(e).attributes if a.value in ("0", "1")]


class WrittenDeclarationsTest(unittest.TestCase):
    def test_cases(self):
        for name, make, outer, inner in CASES:
            with self.subTest(name):
                root = make()
                self.assertEqual(root.outer_html, outer)
                self.assertEqual(root.inner_html, inner)
                doc = SVGDocument._cast_to(root.owner_document).value
                self.assertEqual(saved(doc), '<?xml version="1.0" encoding="UTF-8"?>\n' + outer + "\n")

    def test_chosen_prefixes_beside_names_with_a_colon(self):
        for name, make, outer, same_names in COLON_CASES:
            with self.subTest(name):
                g = make()
                self.assertEqual(g.outer_html, outer)
                self.assertEqual(element(g.parent_node).inner_html, outer)
                doc = SVGDocument._cast_to(g.owner_document).value
                written = saved(doc)
                self.assertIn(outer.replace(' xmlns="http://www.w3.org/2000/svg"', ""), written)
                again = SVGDocument(written, "x").document_element
                # None lost, none written twice.
                self.assertEqual(values(first(again, "g")), values(g))
                if same_names:
                    self.assertEqual(names(again), names(doc.document_element))
        with self.subTest("an element name with a colon"):
            e = colon_element()
            self.assertEqual(e.outer_html, '<a:b xmlns="http://www.w3.org/2000/svg" xmlns:ns1="urn:x" ns1:k="1"/>')

    def test_cases_among_many_declarations(self):
        # The same prefixes are declared, reused and made up when the scope holds many other bindings.
        for name, make, outer, _ in CASES:
            with self.subTest(name):
                root = make()
                padding = pad(root)
                self.assertEqual(root.outer_html, re.sub(r"/?>", lambda m: padding + m.group(), outer, count=1))

    def test_many_declarations_round_trip(self):
        count = 3000
        wide = parsed('<svg xmlns="%s"><g %s/></svg>' % (SVG_NS, " ".join(
            'xmlns:p%d="urn:%d" p%d:a="v"' % (i, i, i) for i in range(count))))
        # Many prefixes of one namespace, made-up prefixes in use already, and a child that binds them all
        # again elsewhere, so that its names need new ones.
        shared = parsed('<svg xmlns="%s" %s %s><g/><h %s/></svg>' % (
            SVG_NS, " ".join('xmlns:u%d="urn:u"' % i for i in range(count)),
            " ".join('xmlns:ns%d="urn:ns%d"' % (i, i) for i in range(1, count, 2)),
            " ".join('xmlns:u%d="urn:other"' % i for i in range(count))))
        for child in (first(shared, "g"), first(shared, "h")):
            for i in range(count):
                child.set_attribute_ns("urn:g%d" % i, "a%d" % i, "v")
                child.set_attribute_ns("urn:u", "b%d" % i, "w")
        # A chain whose every level declares a prefix and uses the namespaces of the levels above.
        depth = 200
        deep = parsed('<svg xmlns="%s">%s%s</svg>' % (SVG_NS, "".join(
            '<g xmlns:d%d="urn:d%d" d%d:a="v">' % (i, i, i) for i in range(depth)), "</g>" * depth))
        for i, g in enumerate(deep.get_elements_by_tag_name("g")):
            g.set_attribute_ns("urn:d%d" % (i // 2), "b", "w")
            g.set_attribute_ns("urn:d%d" % i, "x%d:c" % i, "w")
        for name, root in (("one element", wide), ("one namespace", shared), ("deep", deep)):
            with self.subTest(name):
                doc = SVGDocument._cast_to(root.owner_document).value
                again = SVGDocument(saved(doc), "x").document_element
                self.assertEqual(names(again), names(root))
                self.assertEqual(names(parsed(root.outer_html)), names(root))


if __name__ == "__main__":
    unittest.main()
