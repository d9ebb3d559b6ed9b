"""Node iterators and tree walkers: masks, filters, and iterators that follow removals."""
import gc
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

    def test_iterators_kept_follow_removals_while_many_come_and_go(self):
        # Every third of 600 iterators is kept, each stepped onto c; the others go, in an order that leaves
        # gaps among those kept. A removal of b then moves every kept iterator, and only those.
        doc = load()
        made = []
        for i in range(600):
            it = doc.create_node_iterator(doc.document_element, NodeFilter.SHOW_ELEMENT)
            for _ in range(3):
                it.next_node()
            made.append(it)
        kept = made[::3]
        for i in list(range(1, 600, 3)) + list(range(599, 0, -3)):
            made[i] = None
        del made, it
        gc.collect()
        b = find(doc, "b")
        b.parent_node.remove_child(b)
        self.assertEqual([it.reference_node.node_name for it in kept], ["a"] * 200)
        self.assertEqual([names(it.next_node) for it in kept[:3]], [["e", "f", "g"]] * 3)

    def test_a_removed_root_leaves_the_iterator_alone(self):
        doc = load()
        b = find(doc, "b")
        it = doc.create_node_iterator(b, NodeFilter.SHOW_ELEMENT)
        it.next_node()
        b.parent_node.remove_child(b)
        self.assertEqual(names(it.next_node), ["c", "d"])

    def test_a_removal_moves_the_reference_only_when_it_takes_it_below_the_root(self):
        # (root, steps forward then back, removed, reference after, pointer before it) in a(b(c, d), e(f), g)
        cases = [
            ("a", 4, 0, "f", "d", False),  # a leaf elsewhere
            ("a", 4, 0, "e", "d", False),  # a subtree elsewhere
            ("a", 6, 0, "f", "e", False),  # the reference, a leaf: to the node before it
            ("a", 7, 2, "e", "g", True),  # the subtree that holds it, the pointer before it: to the node after it
            ("a", 4, 0, "b", "a", False),  # the subtree that holds it: to the node before the subtree
            ("b", 2, 0, "a", "c", False),  # an ancestor of the root holds the root's subtree as it was
            ("e", 2, 0, "a", "f", False),
        ]
        for root, forward, back, removed, reference, before in cases:
            with self.subTest(root=root, removed=removed, reference=reference):
                doc = load()
                it = doc.create_node_iterator(find(doc, root), NodeFilter.SHOW_ELEMENT)
                for _ in range(forward):
                    it.next_node()
                for _ in range(back):
                    it.previous_node()
                node = doc.document_element if removed == "a" else find(doc, removed)
                node.parent_node.remove_child(node)
                self.assertEqual((it.reference_node.node_name, it.pointer_before_reference_node), (reference, before))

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


# Hostile edits: each takes the node a walk keeps (a walker's current node, an iterator's reference or
# root) out of where it was while the walk alone holds it, then lets go of everything else. The walk is
# handed back with the step to take; the nodes it keeps must still have their ancestors, siblings and
# document.
def doc(marker, body):
    return SVGDocument('<svg xmlns="%s" id="%s">%s</svg>' % (SVG_NS, marker, body), ".")


def made(document, name, *children):
    e = Element._cast_to(document.create_element(name)).value
    for c in children:
        e.append_child(c)
    return e


def walker_at(document, steps):
    w = document.create_tree_walker(document, NodeFilter.SHOW_ELEMENT)
    for _ in range(steps):
        w.next_node()
    return w


def current_moved_under_a_new_tree():
    a = doc("A", '<g id="g"><rect/></g>')
    w = walker_at(a, 3)  # rect
    made(a, "p", made(a, "q")).first_child.append_child(w.current_node)
    return w, w.parent_node


def current_moved_to_another_document():
    a, b = doc("A", '<g id="g"><rect/></g>'), doc("B", "<k/>")
    w = walker_at(a, 2)  # g
    b.document_element.append_child(w.current_node)
    return w, w.parent_node


def current_removed_with_its_ancestors(steps, step):
    a = doc("A", '<g id="g"><h><rect/></h><k/></g>')
    w = walker_at(a, steps)
    a.document_element.remove_child(a.get_element_by_id("g"))
    return w, getattr(w, step)


def iterator_over(document, root_id, steps):
    it = document.create_node_iterator(document.get_element_by_id(root_id), NodeFilter.SHOW_ELEMENT)
    for _ in range(steps):
        it.next_node()
    return it


def ancestor_of_the_root_removed():
    a = doc("A", '<g id="g"><h id="h"><rect/></h></g><z/>')
    it = iterator_over(a, "h", 2)  # after rect
    a.document_element.remove_child(a.get_element_by_id("g"))
    return it, it.previous_node


def root_moved_to_another_document_then_edited():
    a, b = doc("A", '<g id="g"><h/><rect/></g>'), doc("B", "")
    it = iterator_over(a, "g", 2)  # after h
    g = b.document_element.append_child(it.root)
    g.remove_child(g.first_child)  # h, reported to B
    return it, it.next_node


WALKS = [
    # (case, its arguments, the names its step gives, the document of the node kept at the end)
    (current_moved_under_a_new_tree, (), ["q", "p"], "A"),
    (current_moved_to_another_document, (), ["svg"], "B"),
    (current_removed_with_its_ancestors, (4, "parent_node"), ["h", "g"], "A"),  # from rect
    (current_removed_with_its_ancestors, (4, "next_node"), ["k"], "A"),
    (current_removed_with_its_ancestors, (5, "previous_sibling"), ["h"], "A"),  # from k
    (ancestor_of_the_root_removed, (), ["rect", "h"], "A"),
    (root_moved_to_another_document_then_edited, (), ["rect"], "B"),
]


class KeptNodesTest(unittest.TestCase):
    def test_a_walk_keeps_the_trees_of_its_nodes(self):
        for case, args, expected, marker in WALKS:
            with self.subTest(case=case.__name__, args=args):
                walk, step = case(*args)
                gc.collect()
                self.assertEqual(names(step), expected)
                kept = walk.current_node if hasattr(walk, "current_node") else walk.reference_node
                self.assertEqual(kept.owner_document.document_element.get_attribute("id"), marker)
                del walk, step, kept
                gc.collect()
                self.assertEqual(testctl.pinned_trees(), 0)


if __name__ == "__main__":
    unittest.main()
