"""Node iterators and tree walkers: masks, filters, and iterators that follow removals."""
import unittest

import _pexalo_testctl as testctl
from pexalo.svg import SVGDocument
from pexalo.svg.dom import Element
from pexalo.svg.dom.traversal.filters import NodeFilter

SVG_NS = "http://www.w3.org/2000/svg"
# a(b(c, d), e(f), g) with a comment and text inside b
MARKUP = '<a xmlns="%s"><b><c/><!--x-->t<d/></b><e><f/></e><g/></a>' % SVG_NS


def load():
    return SVGDocument(MARKUP, "http://example.test/")


def names(step):
    out = []
    node = step()
    while node is not None:
        out.append(node.node_name)
        node = step()
    return out


def node_filter(spec):
    return testctl.make("node_filter", spec, NodeFilter)


def find(doc, name):
    return doc.get_elements_by_tag_name(name)[0]


class NodeIteratorTest(unittest.TestCase):
    def test_masks_in_both_directions(self):
        doc = load()
        cases = [
            (NodeFilter.SHOW_ELEMENT, ["a", "b", "c", "d", "e", "f", "g"]),
            (NodeFilter.SHOW_TEXT | NodeFilter.SHOW_COMMENT, ["#comment", "#text"]),
            (NodeFilter.SHOW_ALL, ["#document", "a", "b", "c", "#comment", "#text", "d", "e", "f", "g"]),
            (0, []),
        ]
        for mask, expected in cases:
            with self.subTest(mask=mask):
                it = doc.create_node_iterator(doc, mask)
                self.assertEqual(names(it.next_node), expected)
                self.assertEqual(names(it.previous_node), expected[::-1])
                self.assertEqual(it.what_to_show, mask)

    def test_rejected_and_skipped_nodes_are_both_left_out(self):
        doc = load()
        it = doc.create_node_iterator(doc.document_element, NodeFilter.SHOW_ELEMENT, node_filter("reject:b,skip:e"))
        self.assertEqual(names(it.next_node), ["a", "c", "d", "f", "g"])
        self.assertIs(type(it.filter), NodeFilter)

    def test_removals_move_the_reference(self):
        doc = load()
        it = doc.create_node_iterator(doc.document_element, NodeFilter.SHOW_ELEMENT)
        for _ in range(3):
            it.next_node()  # a, b, c: the pointer is after c
        b = find(doc, "b")
        b.parent_node.remove_child(b)
        self.assertEqual(it.reference_node.node_name, "a")
        self.assertEqual(names(it.next_node), ["e", "f", "g"])
        # pointer before the reference: the reference moves on to the next node
        it = doc.create_node_iterator(doc.document_element, NodeFilter.SHOW_ELEMENT)
        it.next_node()
        it.next_node()
        it.previous_node()  # before e
        self.assertTrue(it.pointer_before_reference_node)
        e = find(doc, "e")
        e.parent_node.remove_child(e)
        self.assertEqual(it.reference_node.node_name, "g")
        self.assertEqual(names(it.next_node), ["g"])

    def test_a_removed_root_leaves_the_iterator_alone(self):
        doc = load()
        b = find(doc, "b")
        it = doc.create_node_iterator(b, NodeFilter.SHOW_ELEMENT)
        it.next_node()
        b.parent_node.remove_child(b)
        self.assertEqual(names(it.next_node), ["c", "d"])

    def test_arguments(self):
        doc = load()
        with self.assertRaisesRegex(RuntimeError, "NotSupportedError"):
            doc.create_node_iterator(None)
        self.assertEqual(doc.create_tree_walker(doc, -1).what_to_show, -1)
        with self.assertRaisesRegex(RuntimeError, "ArgumentException"):
            node_filter("maybe:b")


class TreeWalkerTest(unittest.TestCase):
    def test_walking_moves_the_current_node(self):
        doc = load()
        w = doc.create_tree_walker(doc.document_element, NodeFilter.SHOW_ELEMENT)
        steps = [(w.first_child, "b"), (w.last_child, "d"), (w.previous_sibling, "c"),
                 (w.previous_sibling, None), (w.parent_node, "b"), (w.next_sibling, "e"), (w.next_node, "f"),
                 (w.next_node, "g"), (w.next_node, None), (w.previous_node, "f"), (w.parent_node, "e"),
                 (w.parent_node, "a"), (w.parent_node, None)]
        for step, expected in steps:
            node = step()
            self.assertEqual(None if node is None else node.node_name, expected, step.__name__)
        self.assertEqual(w.current_node.node_name, "a")

    def test_reject_drops_a_subtree_and_skip_keeps_its_children(self):
        doc = load()
        cases = [("reject:b", ["a", "e", "f", "g"]), ("skip:b", ["a", "c", "d", "e", "f", "g"]),
                 ("skip:*,accept:f", ["f"])]
        for spec, expected in cases:
            with self.subTest(spec=spec):
                w = doc.create_tree_walker(doc, NodeFilter.SHOW_ELEMENT, node_filter(spec))
                self.assertEqual(names(w.next_node), expected)
                self.assertEqual(names(w.previous_node), expected[-2::-1] if expected else [])

    def test_children_through_skipped_nodes(self):
        doc = load()
        w = doc.create_tree_walker(doc.document_element, NodeFilter.SHOW_ELEMENT, node_filter("skip:b,skip:e"))
        self.assertEqual(w.first_child().node_name, "c")
        w.current_node = doc.document_element
        self.assertEqual(w.last_child().node_name, "g")
        self.assertEqual(w.previous_sibling().node_name, "f")

    def test_current_node_may_leave_the_root(self):
        doc = load()
        b = find(doc, "b")
        w = doc.create_tree_walker(b, NodeFilter.SHOW_ELEMENT)
        w.current_node = find(doc, "g")
        self.assertIsNone(w.next_node())
        self.assertEqual(w.parent_node().node_name, "a")
        self.assertEqual(Element._cast_to(w.root).value.tag_name, "b")


if __name__ == "__main__":
    unittest.main()
