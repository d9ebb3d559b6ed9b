"""What is held keeps the tree it is in: a held node keeps its ancestors, its tree's root and its node
document, wherever tree edits moved it, and an attribute or a shadow root keeps its element. Once nothing
is held, the tree is freed."""
import gc
import unittest

import _pexalo_testctl as testctl
from pexalo.svg import SVGDocument
from pexalo.svg.dom import Element, ShadowRoot, ShadowRootMode
from pexalo.svg.dom.xpath import XPathResultType

SVG_NS = "http://www.w3.org/2000/svg"


def element(node):
    return Element._cast_to(node).value


def doc(marker, body=""):
    return SVGDocument('<svg xmlns="%s" id="%s">%s</svg>' % (SVG_NS, marker, body), ".")


def made(document, name, *children):
    e = element(document.create_element(name))
    for c in children:
        e.append_child(c)
    return e


def keeper(node):
    """What a node hangs from: an attribute's element, a shadow root's host, or else its parent."""
    for name in ("owner_element", "host"):
        up = getattr(node, name, None)
        if up is not None:
            return up
    return node.parent_node


def path(node):
    names = []
    while node is not None:
        names.append(node.node_name)
        last, node = node, keeper(node)
    return names, last


def shape(node):
    """The subtree as text: name(children, ...)."""
    children, child = [], node.first_child
    while child is not None:
        children.append(shape(child))
        child = child.next_sibling
    return node.node_name + ("(%s)" % ",".join(children) if children else "")


# Each case leaves only one thing held, and says how to reach the node from it, the node's path up to
# its root, the shape of that root's tree, and which document the node is in.
def moved_by_append():
    a, b = doc("A", '<g id="g"><rect/></g>'), doc("B", "<q/>")
    g = a.get_element_by_id("g")  # its handle was made while it was in a
    b.document_element.append_child(g)
    return g


def moved_by_insert_before():
    a, b = doc("A", '<g id="g"><rect/></g>'), doc("B", "<q/>")
    g = a.get_element_by_id("g")
    b.document_element.insert_before(g, b.document_element.first_child)
    return g


def moved_by_replace_child():
    a, b = doc("A", '<g id="g"><rect/></g>'), doc("B", "<q/><r/>")
    g = a.get_element_by_id("g")
    b.document_element.replace_child(g, b.document_element.first_child)
    return g


def adopted_subtree_held_by_its_child():
    a, b = doc("A", '<g id="g"><rect/></g>'), doc("B")
    rect = a.get_element_by_id("g").first_child
    b.document_element.append_child(a.get_element_by_id("g"))
    b.document_element.remove_child(b.document_element.first_child)
    return rect


def imported_copy_held_by_its_child():
    a, b = doc("A", '<g id="g"><rect/></g>'), doc("B")
    return b.import_node(a.get_element_by_id("g"), True).first_child


def leaf_of_created_subtree():
    d = doc("A")
    p = made(d, "p")
    c = p.append_child(d.create_element("c"))
    p.append_child(d.create_element("s"))
    return c


def removed_subtree_held_by_grandchild():
    a = doc("A", '<g id="g"><h><rect/></h><k/></g>')
    rect = a.get_element_by_id("g").first_child.first_child
    a.document_element.remove_child(a.get_element_by_id("g"))
    return rect


def text_of_created_subtree():
    d = doc("A")
    p = made(d, "p", d.create_text_node("hi"), d.create_element("s"))
    return p.first_child


def fragment_children_after_append():
    d = doc("A")
    fragment = d.create_document_fragment()
    x = fragment.append_child(d.create_element("x"))
    fragment.append_child(d.create_element("y"))
    made(d, "q", made(d, "p", fragment))
    return x


def attribute_of_created_element():
    d = doc("A")
    e = made(d, "e", d.create_element("f"))
    e.set_attribute("k", "v")
    return e.get_attribute_node("k")


def attribute_moved_to_another_element():
    a, b = doc("A"), doc("B")
    e1 = made(a, "e1")
    e1.set_attribute("k", "v")
    attr = e1.get_attribute_node("k")
    e1.remove_attribute_node(attr)
    e2 = made(b, "e2")
    made(b, "p", e2)
    e2.set_attribute_node(attr)
    return attr


def shadow_root_of_created_element():
    d = doc("A")
    host = made(d, "h")
    made(d, "p", host)
    shadow = host.attach_shadow(ShadowRootMode.OPEN)
    shadow.append_child(d.create_element("in"))
    return shadow


def shadow_tree_of_a_host_moved_to_another_document():
    a, b = doc("A"), doc("B")
    host = made(a, "h")
    shadow = host.attach_shadow(ShadowRootMode.OPEN)
    inner = shadow.append_child(made(a, "in", made(a, "in2"))).first_child
    b.document_element.append_child(host)
    return inner


def child_list_of_created_element():
    d = doc("A")
    p = made(d, "p", d.create_element("c"))
    made(d, "q", p)
    return p.child_nodes


def query_result_of_created_subtree():
    d = doc("A")
    return made(d, "q", made(d, "p", d.create_element("c"))).query_selector_all("c")


def xpath_snapshot_of_removed_subtree():
    d = doc("A", "<q><p><c/></p></q>")
    found = d.evaluate("//*[local-name() = 'c']", d, None, XPathResultType.ORDERED_NODE_SNAPSHOT, None)
    d.document_element.remove_child(d.document_element.first_child)
    return found


CASES = [
    # (case, node from the held thing, path, shape of the root, document)
    (moved_by_append, None, ["g", "svg", "#document"], "#document(svg(q,g(rect)))", "B"),
    (moved_by_insert_before, None, ["g", "svg", "#document"], "#document(svg(g(rect),q))", "B"),
    (moved_by_replace_child, None, ["g", "svg", "#document"], "#document(svg(g(rect),r))", "B"),
    (adopted_subtree_held_by_its_child, None, ["rect", "g"], "g(rect)", "B"),
    (imported_copy_held_by_its_child, None, ["rect", "g"], "g(rect)", "B"),
    (leaf_of_created_subtree, None, ["c", "p"], "p(c,s)", "A"),
    (removed_subtree_held_by_grandchild, None, ["rect", "h", "g"], "g(h(rect),k)", "A"),
    (text_of_created_subtree, None, ["#text", "p"], "p(#text,s)", "A"),
    (fragment_children_after_append, None, ["x", "p", "q"], "q(p(x,y))", "A"),
    (attribute_of_created_element, None, ["k", "e"], "e(f)", "A"),
    (attribute_moved_to_another_element, None, ["k", "e2", "p"], "p(e2)", "B"),
    (shadow_root_of_created_element, None, ["#document-fragment", "h", "p"], "p(h)", "A"),
    # (a shadow root reached as a parent reads as a plain node, which names no host)
    (shadow_tree_of_a_host_moved_to_another_document, None, ["in2", "in", "#document-fragment"],
     "#document-fragment(in(in2))", "B"),
    (child_list_of_created_element, lambda held: held[0], ["c", "p", "q"], "q(p(c))", "A"),
    (query_result_of_created_subtree, lambda held: held[0], ["c", "p", "q"], "q(p(c))", "A"),
    (xpath_snapshot_of_removed_subtree, lambda held: held.snapshot_item(0), ["c", "p", "q"], "q(p(c))", "A"),
]


class HeldNodeTest(unittest.TestCase):
    def test_a_held_node_keeps_its_tree_and_document(self):
        for case, reach, expected_path, expected_shape, marker in CASES:
            with self.subTest(case=case.__name__):
                held = case()
                gc.collect()
                node = reach(held) if reach else held
                names, root = path(node)
                self.assertEqual(names, expected_path)
                self.assertEqual(shape(root), expected_shape)
                self.assertEqual(node.owner_document.document_element.get_attribute("id"), marker)
                # What needs the document still works (a shadow root is never copied: its host is).
                copied = node.host if isinstance(node, ShadowRoot) else node
                self.assertEqual(copied.clone_node(True).node_name, copied.node_name)
                del held, node, root, copied
                gc.collect()
                self.assertEqual(testctl.pinned_trees(), 0)

    def test_a_walk_keeps_the_tree_of_its_list(self):
        # The walk is all that is left: the element's and the document's wrappers, and the list's, are gone
        # before its first step, as in a loop over a list taken from a temporary.
        body = '<g id="g" class="k" x="1"><rect id="r1" class="k"/><rect id="r2" class="k"/></g>'
        lists = {
            "children": (lambda g: g.children, ["r1", "r2"]),
            "child_nodes": (lambda g: g.child_nodes, ["r1", "r2"]),
            "by tag name": (lambda g: g.get_elements_by_tag_name("rect"), ["r1", "r2"]),
            "by namespace": (lambda g: g.get_elements_by_tag_name_ns(SVG_NS, "*"), ["r1", "r2"]),
            "by class": (lambda g: g.get_elements_by_class_name("k"), ["r1", "r2"]),
            "query_selector_all": (lambda g: g.query_selector_all("rect"), ["r1", "r2"]),
            "attributes": (lambda g: g.attributes, ["id", "class", "x"]),
        }
        for name, (make, expected) in lists.items():
            with self.subTest(name):
                d = doc("A", body)
                walk = iter(make(element(d.get_element_by_id("g"))))
                del d
                gc.collect()
                walked = []
                for node in walk:
                    self.assertEqual(node.owner_document.document_element.get_attribute("id"), "A")
                    self.assertEqual(node.clone_node(True).node_name, node.node_name)
                    walked.append(node.node_name if node.node_type == node.ATTRIBUTE_NODE else element(node).id)
                self.assertEqual(walked, expected)
                del walk, node
                gc.collect()
                self.assertEqual(testctl.pinned_trees(), 0)
        for g in doc("A", body).document_element.children:
            self.assertEqual(g.owner_document.document_element.get_attribute("id"), "A")

    def test_a_tree_is_freed_once_nothing_in_it_is_held(self):
        d = doc("A")
        p = made(d, "p", d.create_element("c"))
        c, a = p.first_child, d.create_attribute("k")
        element(c).set_attribute_node(a)
        self.assertEqual(testctl.pinned_trees(), 2)  # p's tree, and the document it pins
        del p, c
        gc.collect()
        self.assertEqual(testctl.pinned_trees(), 2)  # the attribute still holds the tree
        self.assertEqual(shape(path(a)[1]), "p(c)")
        del a
        gc.collect()
        self.assertEqual(testctl.pinned_trees(), 0)  # d is held still: a document's handle owns it

    def test_edits_move_what_a_held_node_keeps(self):
        # A node that changes trees keeps the new one only: the old one goes once nothing else holds it.
        a, b = doc("A"), doc("B")
        old = made(a, "old", made(a, "leaf"))
        leaf = old.first_child
        del old
        gc.collect()
        new = made(b, "new")
        new.append_child(leaf)
        del new
        gc.collect()
        self.assertEqual(path(leaf)[0], ["leaf", "new"])
        self.assertEqual(leaf.owner_document.document_element.get_attribute("id"), "B")
        del b
        gc.collect()
        self.assertEqual(leaf.owner_document.document_element.get_attribute("id"), "B")
        leaf.parent_node.remove_child(leaf)
        gc.collect()
        self.assertEqual(path(leaf)[0], ["leaf"])
        self.assertEqual(testctl.pinned_trees(), 2)  # the leaf alone, and document B
        back = made(a, "back")
        back.append_child(leaf)
        del back
        gc.collect()
        self.assertEqual(path(leaf)[0], ["leaf", "back"])
        self.assertEqual(leaf.owner_document.document_element.get_attribute("id"), "A")
        self.assertEqual(testctl.pinned_trees(), 2)  # back's tree and document A: B is let go
        del leaf
        gc.collect()
        self.assertEqual(testctl.pinned_trees(), 0)

    def test_a_deep_chain_held_by_its_leaf_is_freed_without_recursion(self):
        # Built from the leaf up, so that no edit walks the chain.
        d = doc("A")
        leaf = top = d.create_element("g")
        for _ in range(1000000):
            top = made(d, "g", top)
        del top
        gc.collect()
        node, depth = leaf, 0
        while node.parent_node is not None:
            node, depth = node.parent_node, depth + 1
        self.assertEqual(depth, 1000000)
        del node, leaf
        gc.collect()
        self.assertEqual(testctl.pinned_trees(), 0)

if __name__ == "__main__":
    unittest.main()
