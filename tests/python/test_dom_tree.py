"""The node tree: edits and their errors, attributes and names, lists, copies and character data."""
import unittest

import _pexalo_testctl as testctl
import pexalo.svg as svg
from pexalo.svg import SVGDocument
from pexalo.svg.dom import (CharacterData, DOMException, Document, Element, Entity, Notation, QualifiedName,
                            ShadowRootMode, Text, TypeInfo)
from pexalo.svg.filters import SVGFEGaussianBlurElement

SVG_NS = "http://www.w3.org/2000/svg"
XMLNS_NS = "http://www.w3.org/2000/xmlns/"


def element(node):
    return Element._cast_to(node).value


def load(body, extra=""):
    return SVGDocument('<svg xmlns="%s"%s>%s</svg>' % (SVG_NS, extra, body), "http://example.test/")


def elements_below(root, descendants=True):
    """The elements under `root` in tree order (its children only unless `descendants`), found by hand."""
    found, node = [], root.first_child
    while node is not None:
        if node.node_type == 1:
            found.append(element(node))
        if descendants and node.first_child is not None:
            node = node.first_child
            continue
        while node is not None and node.next_sibling is None and not node.is_same_node(root):
            node = node.parent_node
        node = None if node is None or node.is_same_node(root) else node.next_sibling
    return found


def dom_error(name):
    return r"^Proxy error\(DOMException\): %s: " % name


class ElementClassTest(unittest.TestCase):
    def test_runtime_class_follows_namespace_and_tag(self):
        doc = SVGDocument()
        cases = [
            (SVG_NS, "rect", svg.SVGRectElement), (SVG_NS, "linearGradient", svg.SVGLinearGradientElement),
            (SVG_NS, "feGaussianBlur", SVGFEGaussianBlurElement), (SVG_NS, "tspan", svg.SVGTSpanElement),
            (SVG_NS, "a", svg.SVGAElement), (SVG_NS, "svg", svg.SVGSVGElement),
            (SVG_NS, "unknownThing", svg.SVGElement), ("urn:other", "rect", Element), (None, "rect", Element),
        ]
        for ns, tag, cls in cases:
            with self.subTest(ns=ns, tag=tag):
                node = doc.create_element_ns(ns, tag)
                self.assertTrue(cls._cast_as(node).ok)
                self.assertIn("." + cls.__name__ + ">", repr(node.get_type()))
        self.assertFalse(svg.SVGCircleElement._cast_as(doc.create_element_ns(SVG_NS, "rect")).ok)
        # An element made by local name alone is in the SVG namespace of an SVG document.
        self.assertEqual(doc.create_element("circle").namespace_uri, SVG_NS)


class TreeEditTest(unittest.TestCase):
    def test_strings_and_nodes_by_position_whatever_their_class(self):
        # An exact str or a wrapper of the parameter's class goes the straight way, a subclass of str the general
        # way; both reach the same call.
        Name = type("Name", (str,), {})
        doc = load("")
        root = doc.document_element
        for namespace, name in [(SVG_NS, "g"), (Name(SVG_NS), "g"), (SVG_NS, Name("g"))]:
            with self.subTest(namespace=type(namespace), name=type(name)):
                made = doc.create_element_ns(namespace, name)
                self.assertEqual((made.namespace_uri, made.local_name), (SVG_NS, "g"))
                self.assertEqual(root.append_child(made), made)  # a subclass of the parameter's class, Node
                self.assertEqual(root.last_child, made)
        self.assertIsNone(doc.create_element_ns(None, "g").namespace_uri)
        for call, message in [(lambda: doc.create_element_ns(SVG_NS, 1), "can't build String from 'int'"),
                              (lambda: doc.create_element_ns(b"ns", "g"), "can't build String from 'bytes'"),
                              (lambda: root.append_child("g"), "can't build Node value from 'str'")]:
            with self.subTest(message), self.assertRaises(TypeError) as caught:
                call()
            self.assertEqual(str(caught.exception), message)

    def test_edits(self):
        doc = load("<a/><b/><c/>")
        root = doc.document_element
        a, b, c = root.first_child, root.first_child.next_sibling, root.last_child
        root.insert_before(c, a)
        self.assertEqual([n.node_name for n in root.child_nodes], ["c", "a", "b"])
        root.replace_child(doc.create_element("d"), a)
        self.assertEqual([n.node_name for n in root.child_nodes], ["c", "d", "b"])
        self.assertIsNone(a.parent_node)
        root.remove_child(b)
        root.append_child(b)
        root.insert_before(b, None)
        self.assertEqual([n.node_name for n in root.child_nodes], ["c", "d", "b"])
        fragment = doc.create_document_fragment()
        fragment.append_child(doc.create_element("x"))
        fragment.append_child(doc.create_element("y"))
        root.insert_before(fragment, root.first_child)
        self.assertEqual([n.node_name for n in root.child_nodes], ["x", "y", "c", "d", "b"])
        self.assertIsNone(fragment.first_child)
        element(root.first_child).remove()
        self.assertEqual(root.first_child.node_name, "y")

    def test_hierarchy_errors(self):
        doc = load("<g><rect/></g>")
        root = doc.document_element
        g = root.first_child
        rect = g.first_child
        text = doc.create_text_node("t")
        cases = [
            (lambda: g.append_child(root), "HierarchyRequestError"),
            (lambda: rect.append_child(root), "HierarchyRequestError"),  # a grandparent, into its grandchild
            (lambda: g.append_child(g), "HierarchyRequestError"),
            (lambda: rect.append_child(rect), "HierarchyRequestError"),  # one without children
            (lambda: doc.append_child(doc.create_element("second")), "HierarchyRequestError"),
            (lambda: doc.append_child(text), "HierarchyRequestError"),
            (lambda: text.append_child(doc.create_element("x")), "HierarchyRequestError"),
            (lambda: root.append_child(doc.create_attribute("x")), "HierarchyRequestError"),
            (lambda: root.append_child(doc.create_document_type("svg", "", "", "")), "HierarchyRequestError"),
            (lambda: doc.insert_before(doc.create_document_type("svg", "", "", ""), None), "HierarchyRequestError"),
            (lambda: root.remove_child(rect), "NotFoundError"),
            (lambda: root.insert_before(doc.create_element("x"), rect), "NotFoundError"),
            (lambda: root.replace_child(doc.create_element("x"), rect), "NotFoundError"),
            # The parent's kind and the ancestry come before the reference child, the node's kind after it.
            (lambda: text.replace_child(doc.create_element("x"), rect), "HierarchyRequestError"),
            (lambda: rect.replace_child(g, root), "HierarchyRequestError"),
            (lambda: g.replace_child(g, root), "HierarchyRequestError"),
            (lambda: g.replace_child(doc.create_attribute("a"), root), "NotFoundError"),
            (lambda: g.insert_before(doc.create_document_type("d", "", "", ""), root), "NotFoundError"),
        ]
        for edit, name in cases:
            with self.subTest(name):
                with self.assertRaisesRegex(RuntimeError, dom_error(name)):
                    edit()
        self.assertEqual(root.outer_html, '<svg xmlns="%s"><g><rect/></g></svg>' % SVG_NS)
        with self.assertRaisesRegex(RuntimeError, r"ArgumentNullException"):
            root.append_child(None)

    def test_a_document_holds_no_entity_reference(self):
        doc = SVGDocument('<!DOCTYPE svg [<!ENTITY e "x">]><svg xmlns="%s"/>' % SVG_NS, "http://example.test/")
        fragment = doc.create_document_fragment()
        fragment.append_child(doc.create_entity_reference("e"))
        for name, edit in (("append", lambda: doc.append_child(doc.create_entity_reference("e"))),
                           ("insert", lambda: doc.insert_before(doc.create_entity_reference("e"), doc.doctype)),
                           ("replace", lambda: doc.replace_child(doc.create_entity_reference("e"), doc.doctype)),
                           ("fragment", lambda: doc.append_child(fragment))):
            with self.subTest(name):
                with self.assertRaisesRegex(RuntimeError, dom_error("HierarchyRequestError")):
                    edit()
        self.assertEqual([n.node_type for n in doc.child_nodes], [10, 1])
        self.assertEqual(fragment.child_nodes.length, 1)
        doc.document_element.append_child(fragment)  # an element holds one
        self.assertEqual(doc.document_element.first_child.node_name, "e")

    def test_a_host_never_goes_into_its_own_shadow_tree(self):
        # A host is an ancestor of what its shadow tree holds, with or without children of its own.
        doc = load("<g><h/></g>")
        g = doc.document_element.first_child
        host = element(g.first_child)
        shadow = host.attach_shadow(ShadowRootMode.OPEN)
        inner = shadow.append_child(doc.create_element("i"))
        cases = {
            "the host into its shadow root": lambda: shadow.append_child(host),
            "the host below it": lambda: inner.append_child(host),
            "the host's parent below it": lambda: inner.insert_before(g, None),
            "the document element in place of a shadow child": lambda: shadow.replace_child(
                doc.document_element, inner),
        }
        for name, edit in cases.items():
            with self.subTest(name):
                with self.assertRaisesRegex(RuntimeError, dom_error("HierarchyRequestError")):
                    edit()
        self.assertTrue(host.parent_node.is_same_node(g))
        self.assertEqual(doc.document_element.outer_html, '<svg xmlns="%s"><g><h/></g></svg>' % SVG_NS)
        self.assertEqual(shadow.inner_html, '<i xmlns="%s"/>' % SVG_NS)

    def test_nodes_move_between_documents(self):
        one, two = load("<g/>"), SVGDocument()
        g = one.document_element.first_child
        two.document_element.append_child(g)
        self.assertIsNone(one.document_element.first_child)
        self.assertTrue(g.owner_document.is_same_node(two))
        self.assertEqual(two.document_element.inner_html, '<g xmlns="%s"/>' % SVG_NS)

    def test_an_insertion_adopts_a_fragments_children_not_the_fragment(self):
        # A fragment, or a shadow root, inserted into another document stays in its own; its children move.
        one, two = SVGDocument(), SVGDocument()
        fragment = one.create_document_fragment()
        host = one.create_element("g")
        shadow = host.attach_shadow(ShadowRootMode.OPEN)
        for source, insert in [(fragment, lambda f: two.document_element.append_child(f)),
                               (shadow, lambda f: two.document_element.insert_before(f, None)),
                               (fragment, lambda f: two.document_element.replace_child(
                                   f, two.document_element.append_child(two.create_element("old"))))]:
            with self.subTest(source=source.get_type()):
                child = source.append_child(one.create_element("c"))
                insert(source)
                self.assertTrue(child.owner_document.is_same_node(two))
                self.assertTrue(source.owner_document.is_same_node(one))
                # What the source takes in later is adopted into its own document again.
                later = source.append_child(two.create_element("d"))
                self.assertTrue(later.owner_document.is_same_node(one))
                source.remove_child(later)

    def test_text_content(self):
        doc = load("<g>a<![CDATA[b]]><!--no--><t>c</t></g>")
        g = element(doc.document_element.first_child)
        self.assertEqual(g.text_content, "abc")
        self.assertIsNone(doc.text_content)
        g.text_content = "new"
        self.assertEqual(g.inner_html, "new")
        g.text_content = ""
        self.assertIsNone(g.first_child)


class AttributeTest(unittest.TestCase):
    def test_attributes_and_namespaces(self):
        doc = load('<g id="a" xlink:href="#x" class="one"/>', ' xmlns:xlink="http://www.w3.org/1999/xlink"')
        g = element(doc.document_element.first_child)
        self.assertEqual(g.get_attribute("xlink:href"), "#x")
        self.assertEqual(g.get_attribute_ns("http://www.w3.org/1999/xlink", "href"), "#x")
        self.assertIsNone(g.get_attribute_ns(None, "href"))
        self.assertEqual((g.id, g.class_name), ("a", "one"))
        g.set_attribute_ns("http://www.w3.org/1999/xlink", "xl:href", "#y")
        self.assertEqual(g.get_attribute("xlink:href"), "#y")
        self.assertTrue(g.has_attribute_ns("http://www.w3.org/1999/xlink", "href"))
        g.remove_attribute_ns("http://www.w3.org/1999/xlink", "href")
        g.remove_attribute("id")
        g.remove_attribute("absent")
        self.assertEqual(list(g.get_attribute_names()), ["class"])
        self.assertTrue(g.toggle_attribute("hidden"))
        self.assertFalse(g.toggle_attribute("hidden"))
        self.assertTrue(g.toggle_attribute("hidden", True))
        self.assertTrue(g.has_attribute("hidden"))

    def test_attribute_names_of_each_width(self):
        # Names are matched as text whatever width Python stores them at: one byte (ASCII and not), two,
        # four; in no namespace and in one.
        doc = load("<g/>")
        g = element(doc.document_element.first_child)
        for name in ["id", "caf\u00e9", "\u00c0\u00ff", "x\u20ac", "a\U0001F600"]:
            with self.subTest(name=name):
                g.set_attribute(name, "v " + name)
                g.set_attribute_ns("urn:n", "p:" + name, "ns " + name)
                self.assertEqual((g.get_attribute(name), g.get_attribute("p:" + name)), ("v " + name, "ns " + name))
                self.assertEqual(g.get_attribute_ns("urn:n", name), "ns " + name)
                self.assertTrue(g.has_attribute(name) and g.has_attribute_ns("urn:n", name))
                self.assertIsNone(g.get_attribute(name + "x"))
                g.remove_attribute(name)
                g.remove_attribute_ns("urn:n", name)
                self.assertFalse(g.has_attribute(name) or g.has_attribute_ns("urn:n", name))
        self.assertEqual(list(g.get_attribute_names()), [])
        refused = [(lambda: g.get_attribute(None), "ArgumentNullException"),
                   (lambda: g.has_attribute_ns(None, None), "ArgumentNullException"),
                   (lambda: g.get_attribute("a\ud800"), "lone surrogate"),
                   (lambda: g.remove_attribute("\udc00"), "lone surrogate")]
        for call, error in refused:
            with self.subTest(error=error):
                with self.assertRaisesRegex(RuntimeError, error):
                    call()

    def test_name_errors(self):
        doc = SVGDocument()
        root = doc.document_element
        cases = [
            (lambda: root.set_attribute("1bad", "v"), "InvalidCharacterError"),
            (lambda: root.set_attribute("", "v"), "InvalidCharacterError"),
            (lambda: doc.create_element("a b"), "InvalidCharacterError"),
            (lambda: doc.create_element_ns(SVG_NS, "a:b:c"), "InvalidCharacterError"),
            (lambda: root.set_attribute_ns(None, "p:x", "v"), "NamespaceError"),
            (lambda: root.set_attribute_ns("urn:x", "xml:x", "v"), "NamespaceError"),
            (lambda: root.set_attribute_ns("urn:x", "xmlns", "v"), "NamespaceError"),
            (lambda: root.set_attribute_ns("http://www.w3.org/2000/xmlns/", "x", "v"), "NamespaceError"),
            (lambda: doc.create_processing_instruction("pi", "a?>b"), "InvalidCharacterError"),
            (lambda: doc.create_cdata_section("a]]>b"), "InvalidCharacterError"),
        ]
        for call, name in cases:
            with self.subTest(name):
                with self.assertRaisesRegex(RuntimeError, dom_error(name)):
                    call()
        root.set_attribute("\u00e9l\u00e8ve", "ok")
        self.assertEqual(root.get_attribute("\u00e9l\u00e8ve"), "ok")
        # Text of each width Python stores goes into the tree and back as it was.
        for value in ["", "plain", "caf\u00e9 \u00ff\u0080", "\u20ac and caf\u00e9", "a\U0001F600b\u00e9"]:
            with self.subTest(value=value):
                root.set_attribute("v", value)
                self.assertEqual((root.get_attribute("v"), root.get_attribute_node("v").value), (value, value))
        with self.assertRaisesRegex(RuntimeError, "lone surrogate"):
            root.set_attribute("v", "a\ud800")

    def test_attribute_nodes(self):
        doc = load('<g a="1" b="2"/><h/>')
        g = element(doc.document_element.first_child)
        h = element(doc.document_element.last_child)
        attrs = g.attributes
        self.assertEqual([(a.name, a.value) for a in attrs], [("a", "1"), ("b", "2")])
        a = attrs.get_named_item("a")
        self.assertTrue(a.owner_element.is_same_node(g))
        a.value = "changed"
        self.assertEqual(g.get_attribute("a"), "changed")
        with self.assertRaisesRegex(RuntimeError, dom_error("InUseAttributeError")):
            h.set_attribute_node(a)
        removed = attrs.remove_named_item("a")
        self.assertIsNone(removed.owner_element)
        self.assertEqual(attrs.length, 1)
        self.assertIsNone(h.set_attribute_node(removed))
        self.assertEqual(h.get_attribute("a"), "changed")
        with self.assertRaisesRegex(RuntimeError, dom_error("NotFoundError")):
            attrs.remove_named_item("zzz")
        with self.assertRaises(IndexError):
            attrs[5]

    def test_attribute_node_follows_its_attribute(self):
        # An attribute's node is made when first asked for; it is the same node every time after, reads
        # the element's value while it belongs there, and keeps the last value once it leaves.
        doc = load('<g a="1" b="2" c="3"/>')
        g = element(doc.document_element.first_child)
        c = g.get_attribute_node("c")
        self.assertTrue(c.is_same_node(g.attributes[2]))
        g.set_attribute("c", "30")
        self.assertEqual(c.value, "30")
        g.remove_attribute("a")  # moves c to another place among the attributes
        c.value = "31"
        self.assertEqual((g.get_attribute("c"), g.attributes[1].value), ("31", "31"))
        b = g.get_attribute_node("b")
        replacement = doc.create_attribute("b")
        replacement.value = "new"
        self.assertTrue(g.set_attribute_node(replacement).is_same_node(b))
        self.assertEqual((b.value, b.owner_element, g.get_attribute("b")), ("2", None, "new"))
        doc.document_element.remove_child(g)
        del g  # c keeps its element, and the element its value
        self.assertEqual((c.value, c.owner_element.local_name), ("31", "g"))
        element(c.owner_element).remove_attribute_node(c)
        self.assertEqual((c.value, c.owner_element), ("31", None))
        c.value = "free"
        self.assertEqual(c.value, "free")

    def test_many_attributes_follow_every_edit(self):
        # An element of many attributes finds them by name through an index of its own, and one whose
        # attributes are removed keeps empty places until they are read in order. Random edits of every
        # kind, crossing the count from which the index is kept both ways, are checked after each one
        # against a plain list: order, lookups by qualified name (the first that bears it) and by namespace
        # and local name, the map, and copies of the element.
        import random
        spaces = [(None, None), ("urn:x", "p"), ("urn:y", "p"), ("urn:y", "q")]
        locals_ = ["a%d" % i for i in range(40)]
        xmlns = "http://www.w3.org/2000/xmlns/"
        parsed = [(None, None), ("urn:x", "p"), ("urn:y", "q")]
        model = [[xmlns, "xmlns", "p", "urn:x"], [xmlns, "xmlns", "q", "urn:y"]]  # namespace, prefix, local, value
        model += [list(parsed[i % 3]) + ["a%d" % i, str(i)] for i in range(30)]
        doc = load('<g %s/>' % " ".join('%s="%s"' % (m[2] if m[1] is None else m[1] + ":" + m[2], m[3])
                                        for m in model))
        g = element(doc.document_element.first_child)

        def qualified(m):
            return m[2] if m[1] is None else m[1] + ":" + m[2]

        def first(match):
            return next((m for m in model if match(m)), None)

        def check(target, step):
            attrs = target.attributes
            self.assertEqual([(a.namespace_uri, a.name, a.value) for a in attrs],
                             [(m[0], qualified(m), m[3]) for m in model], step)
            for ns, prefix in spaces:
                for local in locals_[::3]:
                    q = local if prefix is None else prefix + ":" + local
                    by_name = first(lambda m: qualified(m) == q)
                    self.assertEqual(target.get_attribute(q), by_name and by_name[3], (step, q))
                    node = attrs.get_named_item(q)
                    self.assertEqual(node and node.value, by_name and by_name[3], (step, q))
                    by_local = first(lambda m: (m[0], m[2]) == (ns, local))
                    self.assertEqual(target.get_attribute_ns(ns, local), by_local and by_local[3],
                                     (step, ns, local))
                    self.assertEqual(target.has_attribute_ns(ns, local), by_local is not None)

        rng = random.Random(16)
        held = []  # Attr nodes taken out
        for step in range(700):
            # The count swings between about 10 and 60 attributes.
            grow = (step // 120) % 2 == 0 if len(model) > 10 else True
            ns, prefix = rng.choice(spaces)
            local = rng.choice(locals_)
            q = local if prefix is None else prefix + ":" + local
            kind = rng.choice(["set", "set_ns", "set_node", "put_back"] if grow and len(model) < 60 else
                              ["remove", "remove_ns", "remove_node", "take_first", "set"])
            value = "v%d" % step
            if kind == "set":
                g.set_attribute(q, value)
                found = first(lambda m: qualified(m) == q)
                if found:
                    found[3] = value
                else:
                    model.append([None, None, q, value])
            elif kind == "set_ns":
                g.set_attribute_ns(ns, q, value)
                found = first(lambda m: (m[0], m[2]) == (ns, local))
                if found:
                    found[3] = value
                else:
                    model.append([ns, prefix, local, value])
            elif kind == "set_node":
                # The new node may bear another prefix than the one it replaces.
                attr = doc.create_attribute_ns(ns, q)
                attr.value = value
                g.set_attribute_node(attr)
                found = first(lambda m: (m[0], m[2]) == (ns, local))
                if found:
                    found[1], found[3] = prefix, value
                else:
                    model.append([ns, prefix, local, value])
            elif kind == "put_back" and held:
                attr = held.pop()
                g.set_attribute_node(attr)
                a_ns, a_local = attr.namespace_uri, attr.local_name
                a_prefix = attr.prefix
                found = first(lambda m: (m[0], m[2]) == (a_ns, a_local))
                if found:
                    found[1], found[3] = a_prefix, attr.value
                else:
                    model.append([a_ns, a_prefix, a_local, attr.value])
            elif kind == "remove":
                g.remove_attribute(q)
                found = first(lambda m: qualified(m) == q)
                if found:
                    model.remove(found)
            elif kind == "remove_ns":
                g.remove_attribute_ns(ns, local)
                found = first(lambda m: (m[0], m[2]) == (ns, local))
                if found:
                    model.remove(found)
            elif kind == "remove_node":
                node = g.get_attribute_node_ns(ns, local)
                found = first(lambda m: (m[0], m[2]) == (ns, local))
                if node is not None:
                    held.append(g.remove_attribute_node(node))
                    model.remove(found)
            elif kind == "take_first" and model:
                held.append(g.remove_attribute_node(g.attributes[0]))
                model.pop(0)
            check(g, step)
            if step % 100 == 0:
                # Copies have the attributes as they now are, and indexes of their own.
                for copy in (g.clone_node(False), SVGDocument().import_node(g, False)):
                    copy = element(copy)
                    check(copy, step)
                    self.assertTrue(copy.is_equal_node(g))
                    copy.remove_attribute(qualified(model[0]))
                    self.assertFalse(copy.is_equal_node(g))
                check(g, step)
        moved = SVGDocument()
        moved.document_element.append_child(g)
        check(g, "adopted")


class ListTest(unittest.TestCase):
    def test_child_nodes_are_live(self):
        doc = load("<a/><b/>")
        root = doc.document_element
        children = root.child_nodes
        self.assertEqual(children.length, 2)
        root.append_child(doc.create_element("c"))
        self.assertEqual((children.length, children[2].node_name), (3, "c"))
        self.assertEqual([n.node_name for n in children], ["a", "b", "c"])
        for bad in (3, -1):
            with self.assertRaises(IndexError):
                children[bad]
        with self.assertRaisesRegex(RuntimeError, r"InvalidOperationException"):
            for n in children:
                root.append_child(doc.create_element("d"))

    def test_a_walk_goes_on_through_edits_that_keep_its_members(self):
        class Tree:
            def __init__(self):
                self.doc = load('<g class="a"><rect class="a"/>t<circle/></g><defs/>')
                self.root = self.doc.document_element
                self.g, self.defs = element(self.root.first_child), element(self.root.last_child)
                self.rect, self.text = element(self.g.first_child), CharacterData._cast_to(self.g.child_nodes[1]).value

            def element(self):
                return self.doc.create_element_ns(SVG_NS, "x")

            def text_node(self):
                return self.doc.create_text_node("x")

        # The walk, its length, whether an element x added outside g leaves its members, and an edit of them.
        walks = [("child_nodes", lambda t: t.g.child_nodes, 3, True, lambda t: t.g.append_child(t.text_node())),
                 ("children", lambda t: t.g.children, 2, True, lambda t: t.g.insert_before(t.element(), t.rect)),
                 ("by tag", lambda t: t.doc.get_elements_by_tag_name("*"), 5, False,
                  lambda t: t.defs.append_child(t.element())),
                 ("by tag rect", lambda t: t.doc.get_elements_by_tag_name("rect"), 1, True,
                  lambda t: t.defs.append_child(t.doc.create_element_ns(SVG_NS, "rect"))),
                 ("by class", lambda t: t.doc.get_elements_by_class_name("a"), 2, True, lambda t: t.rect.remove()),
                 ("class_list", lambda t: t.rect.class_list, 1, True, lambda t: t.rect.set_attribute("class", "b"))]
        edits = [("attribute", lambda t, i: t.rect.set_attribute("data-n", str(i))),
                 ("other attribute", lambda t, i: t.root.set_attribute("id", "r%d" % i)),
                 ("text", lambda t, i: t.text.append_data("x")),
                 ("text node", lambda t, i: t.defs.append_child(t.text_node()))]
        outside = ("element outside", lambda t, i: t.defs.append_child(t.element()))
        for name, walked, count, rooted, change in walks:
            for edit_name, edit in edits + ([outside] if rooted else []):
                with self.subTest(walk=name, edit=edit_name):
                    t, seen = Tree(), 0
                    for i, _ in enumerate(walked(t)):
                        edit(t, i)
                        seen += 1
                    self.assertEqual(seen, count)
            with self.subTest(walk=name, edit="of its members"):
                t = Tree()
                with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(InvalidOperationException\): "
                                            "Collection was modified"):
                    for _ in walked(t):
                        change(t)

    def test_each_walk_tells_whether_its_members_changed(self):
        modified = r"^Proxy error\(InvalidOperationException\): Collection was modified"

        def tree():
            doc = load('<g><rect/><rect/></g><defs/>')
            root = doc.document_element
            return doc, root, element(root.first_child), element(root.last_child)

        def again(doc, root, g, defs, rects):  # a walk after an earlier one, through an edit elsewhere
            list(rects)
            for _ in rects:
                defs.append_child(doc.create_element_ns(SVG_NS, "x"))

        def nested(doc, root, g, defs, rects):  # an inner walk ends, the outer one goes on
            for _ in rects:
                for _ in rects:
                    pass
                defs.append_child(doc.create_element_ns(SVG_NS, "x"))

        def same_place(doc, root, g, defs, rects):  # a member taken out and put back where it was
            for r in rects:
                g.insert_before(r, r.next_sibling)

        def after_start(doc, root, g, defs, rects):  # an edit between the start of a walk and its first step
            walk = iter(rects)
            g.append_child(doc.create_element_ns(SVG_NS, "rect"))
            next(walk)

        def in_its_place(doc, root, g, defs, rects):  # another member freed, a new one where it was
            for r in rects:
                g.remove_child(g.last_child)
                g.append_child(doc.create_element_ns(SVG_NS, "rect"))

        def nested_edit(doc, root, g, defs, rects):  # an inner walk ends, an edit of the members follows
            for _ in rects:
                list(rects)
                g.append_child(doc.create_element_ns(SVG_NS, "rect"))

        for walk, goes_on in [(again, True), (nested, True), (same_place, True), (after_start, False),
                              (in_its_place, False), (nested_edit, False)]:
            for collection in ("by tag", "children"):
                with self.subTest(walk=walk.__name__, collection=collection):
                    doc, root, g, defs = tree()
                    rects = doc.get_elements_by_tag_name("rect") if collection == "by tag" else g.children
                    if goes_on:
                        walk(doc, root, g, defs, rects)
                        self.assertEqual(rects.length, 2)
                    else:
                        with self.assertRaisesRegex(RuntimeError, modified):
                            walk(doc, root, g, defs, rects)
        doc, root, g, defs = tree()
        rects = doc.get_elements_by_tag_name("rect")
        list(rects)
        g.append_child(doc.create_element_ns(SVG_NS, "rect"))  # between walks: the next one sees it
        self.assertEqual((len(list(rects)), rects.length, rects[2].parent_node.node_name), (3, 3, "g"))

    def test_collections_stay_exact_through_deep_edits(self):
        # Two chains of 40 groups, deeper than any short cut an edit takes; collections rooted at the
        # document, at the top of one chain and half way down it, and edits far below, beside, in another
        # document, moving nodes in and out of documents. Only some collections are read after each edit,
        # so that the others meet several edits at once, seen or not by the reads in between.
        depth = 40
        chain = "<g>" * depth + "%s" + "</g>" * depth
        doc = load('<g id="top">%s</g><defs id="side">%s</defs>' % (chain % '<g id="leaf"/>', chain % '<g id="far"/>'))
        other = load('<g id="o">%s</g>' % (chain % '<g id="oleaf"><rect/></g>'))
        top, leaf, far = (doc.get_element_by_id(i) for i in ("top", "leaf", "far"))
        oleaf = other.get_element_by_id("oleaf")
        mid = top
        for _ in range(depth // 2):
            mid = element(mid.first_child)

        def rect(owner=doc, cls=None):
            r = owner.create_element_ns(SVG_NS, "rect")
            if cls:
                r.set_attribute("class", cls)
            return r

        def rects_under(root):
            return [n for n in elements_below(root) if n.node_name == "rect"]

        def element_children(parent):
            return elements_below(parent, False)

        collections = [("doc rects", lambda: doc.get_elements_by_tag_name("rect"), lambda: rects_under(doc)),
                       ("top rects", lambda: top.get_elements_by_tag_name("rect"), lambda: rects_under(top)),
                       ("mid rects", lambda: mid.get_elements_by_tag_name_ns(SVG_NS, "rect"), lambda: rects_under(mid)),
                       ("far rects", lambda: far.get_elements_by_tag_name("rect"), lambda: rects_under(far)),
                       ("other rects", lambda: other.get_elements_by_tag_name("rect"), lambda: rects_under(other)),
                       ("class r", lambda: top.get_elements_by_class_name("r"),
                        lambda: [n for n in rects_under(top) if element(n).get_attribute("class") == "r"]),
                       ("leaf children", lambda: leaf.children, lambda: element_children(leaf)),
                       ("leaf child nodes", lambda: leaf.child_nodes, lambda: list(leaf.child_nodes))]
        made = [(name, make(), expected) for name, make, expected in collections]
        detached = rect()
        detached_g = doc.create_element_ns(SVG_NS, "g")
        edits = [("at the leaf", lambda: leaf.append_child(rect())),
                 ("beside, as deep", lambda: far.append_child(rect())),
                 ("at the leaf again", lambda: leaf.append_child(rect(cls="r"))),
                 ("in another document", lambda: oleaf.append_child(rect(other))),
                 ("a text node at the leaf", lambda: leaf.append_child(doc.create_text_node("t"))),
                 ("a detached tree built", lambda: (detached_g.append_child(detached), detached.append_child(rect()))),
                 ("the detached tree put at the leaf", lambda: leaf.append_child(detached_g)),
                 ("adopted into the leaf", lambda: leaf.append_child(oleaf.first_child)),
                 ("adopted out of the leaf", lambda: oleaf.append_child(leaf.first_child)),
                 ("a class changed", lambda: detached.set_attribute("class", "r")),
                 ("a deep copy", lambda: top.clone_node(True)),
                 ("moved from the leaf to beside", lambda: far.append_child(leaf.last_child)),
                 ("moved back", lambda: leaf.insert_before(far.last_child, leaf.first_child)),
                 ("removed at the leaf", lambda: leaf.remove_child(leaf.last_child)),
                 ("the chain cut half way", lambda: mid.parent_node.remove_child(mid)),
                 ("and put back under the other chain", lambda: far.append_child(mid)),
                 ("emptied below the middle", lambda: setattr(mid, "text_content", None))]

        def check(which, after):
            for name, live, expected in which:
                with self.subTest(collection=name, after=after):
                    want = expected()
                    self.assertEqual(live.length, len(want))
                    self.assertTrue(all(live[i].is_same_node(w) for i, w in enumerate(want)))
                    self.assertTrue(all(a.is_same_node(w) for a, w in zip(list(live), want)))

        check(made, "nothing")
        for k, (name, edit) in enumerate(edits):
            edit()
            check(made[k % 3::3], name)
        check(made, "all edits")
        check([(name, make(), expected) for name, make, expected in collections], "all edits, new collections")

    def test_walks_through_deep_edits(self):
        # A walk goes on through edits that keep its members, and refuses to once an edit changed them, however
        # far below its root or elsewhere the edit is made.
        depth = 60
        chain = "<g>" * depth + "%s" + "</g>" * depth
        modified = r"^Proxy error\(InvalidOperationException\): Collection was modified"
        cases = [("a rect deep below", lambda t: t["leaf"].append_child(t["rect"]()), False),
                 ("a group deep below", lambda t: t["leaf"].append_child(t["g"]()), True),
                 ("a rect as deep beside", lambda t: t["far"].append_child(t["rect"]()), True),
                 ("a rect in a deep detached tree", lambda t: t["loose"].append_child(t["rect"]()), True),
                 ("the rect deep below moved beside", lambda t: t["far"].append_child(t["leaf"].first_child), False)]
        for name, edit, goes_on in cases:
            with self.subTest(name):
                doc = load('<g id="top">%s</g>%s' % (chain % '<g id="leaf"><rect/></g>', chain % '<g id="far"/>'))
                loose = doc.document_element.clone_node(True)
                while loose.first_child is not None:
                    loose = loose.first_child
                t = {"leaf": doc.get_element_by_id("leaf"), "far": doc.get_element_by_id("far"), "loose": loose,
                     "rect": lambda: doc.create_element_ns(SVG_NS, "rect"),
                     "g": lambda: doc.create_element_ns(SVG_NS, "g")}
                rects = doc.get_element_by_id("top").get_elements_by_tag_name("rect")

                def walk():
                    seen = 0
                    for _ in rects:
                        if seen == 0:
                            edit(t)
                        seen += 1
                    return seen

                if goes_on:
                    self.assertEqual(walk(), 1)
                else:
                    with self.assertRaisesRegex(RuntimeError, modified):
                        walk()

    def test_collections_follow_names_and_classes_changed_in_place(self):
        # A new prefix changes an element's qualified name, and a class edit its classes, with no element
        # coming or going. Collections read before the change answer for the tree as it now stands, and a
        # walk in progress refuses to go on exactly when the change moved its members.
        modified = r"^Proxy error\(InvalidOperationException\): Collection was modified"
        deep = "<defs>" * 40 + '<g id="d"/>' + "</defs>" * 40
        body = '<s:g id="a" class="x"/><g id="b" class="x"><rect id="r"/></g><s:g id="c"/>' + deep

        # Each collection with where its members lie (the root's id, None for the document; below it or its
        # children only) and what they are.
        collections = [("s:g", lambda doc, e: doc.get_elements_by_tag_name("s:g"), (None, True),
                        lambda n: n.node_name == "s:g"),
                       ("g", lambda doc, e: doc.get_elements_by_tag_name("g"), (None, True),
                        lambda n: n.tag_name == "g"),
                       ("s:g of an element", lambda doc, e: e("top").get_elements_by_tag_name("s:g"),
                        ("top", True), lambda n: n.node_name == "s:g"),
                       ("children", lambda doc, e: e("b").children, ("b", False), lambda n: True),
                       ("*", lambda doc, e: doc.get_elements_by_tag_name("*"), (None, True), lambda n: True),
                       ("by namespace", lambda doc, e: doc.get_elements_by_tag_name_ns(SVG_NS, "g"), (None, True),
                        lambda n: n.local_name == "g"),
                       ("by class", lambda doc, e: doc.get_elements_by_class_name("x"), (None, True),
                        lambda n: "x" in (n.get_attribute("class") or "").split())]
        edits = [("prefixed", lambda e: setattr(e("b"), "prefix", "s")),
                 ("unprefixed", lambda e: setattr(e("a"), "prefix", None)),
                 ("another prefix", lambda e: setattr(e("c"), "prefix", "t")),
                 ("prefixed deep below", lambda e: setattr(e("d"), "prefix", "s")),
                 ("a child prefixed", lambda e: setattr(e("r"), "prefix", "s")),
                 ("the same prefix", lambda e: setattr(e("a"), "prefix", "s")),
                 ("a class dropped", lambda e: e("a").set_attribute("class", "y")),
                 ("a class added", lambda e: e("c").set_attribute("class", "x")),
                 ("classes that keep x", lambda e: e("b").set_attribute("class", "x z"))]

        def fixture(make, under, accepts):
            doc = load(body, ' id="top" xmlns:s="%s"' % SVG_NS)
            e = lambda i: element(doc.get_element_by_id(i))  # noqa: E731
            root = doc if under[0] is None else e(under[0])
            return e, make(doc, e), lambda: [n for n in elements_below(root, under[1]) if accepts(n)]

        def ids(nodes):
            return [element(n).id for n in nodes]

        for name, make, under, accepts in collections:
            for edit_name, edit in edits:
                with self.subTest(collection=name, edit=edit_name):
                    e, live, members = fixture(make, under, accepts)
                    before = ids(members())
                    self.assertEqual((live.length, ids(live)), (len(before), before))
                    edit(e)
                    after = ids(members())
                    self.assertEqual(live.length, len(after))
                    self.assertEqual(ids(live[i] for i in range(len(after))), after)
                    self.assertEqual(ids(live), after)
                    for i in set(before + after) - {""}:
                        found = live.named_item(i)
                        self.assertEqual(element(found).id if found else None, i if i in after else None)

                    e, live, _ = fixture(make, under, accepts)
                    seen = 0

                    def walk():
                        nonlocal seen
                        for _ in live:
                            if seen == 0:
                                edit(e)
                            seen += 1

                    if after != before:
                        with self.assertRaisesRegex(RuntimeError, modified):
                            walk()
                        self.assertEqual(seen, 1)
                    else:
                        walk()
                        self.assertEqual(seen, len(before))

    def test_a_collection_by_class_follows_its_root_to_another_document(self):
        # Class edits in the first document before the move and in the second after it; the collection is
        # read before the move and after the last edit only.
        doc = load('<g id="g"><rect id="r" class="x"/></g>')
        g, r = element(doc.get_element_by_id("g")), element(doc.get_element_by_id("r"))
        for i in range(3):
            doc.document_element.set_attribute("class", str(i))
        by_class = g.get_elements_by_class_name("x")
        self.assertEqual(by_class.length, 1)
        other = SVGDocument()
        other.document_element.append_child(g)
        for i in range(2):
            other.document_element.set_attribute("class", str(i))
        r.set_attribute("class", "y")
        self.assertEqual((by_class.length, list(by_class)), (0, []))

    def test_a_walk_by_class_through_class_edits_at_every_step(self):
        # Each edit is made at every step of a walk of the collection by class under "top": the walk goes
        # on exactly while the members stay as they were.
        modified = r"^Proxy error\(InvalidOperationException\): Collection was modified"
        deep = "<defs>" * 40 + '<g id="d"/>' + "</defs>" * 40
        body = '<g id="top"><g id="a" class="x"/><g id="b" class="x"/><g id="c"/>%s</g><g id="out"/>' % deep
        other = element(load('<g id="o"/>').get_element_by_id("o"))

        def moved_out_and_back(e, current):
            top = e("top")
            top.insert_before(top.remove_child(e("c")), e("a"))

        edits = {
            "its own classes, x kept": (lambda e, current: current.set_attribute("class", "x " + current.id), True),
            "a class in another document": (lambda e, current: other.set_attribute("class", current.id), True),
            "x outside the root": (lambda e, current: e("out").set_attribute("class", "x"), True),
            "x dropped and given back": (lambda e, current: [e("b").set_attribute("class", c) for c in "yx"], True),
            "a class token toggled": (lambda e, current: e("a").class_list.toggle("z"), True),
            "x in another namespace": (lambda e, current: e("c").set_attribute_ns("urn:x", "class", "x"), True),
            "an element moved, members kept": (moved_out_and_back, True),
            "x given to one ahead": (lambda e, current: e("c").set_attribute("class", "x"), False),
            "x given deep below": (lambda e, current: e("d").set_attribute("class", "x"), False),
            "x taken from one passed": (lambda e, current: e("a").remove_attribute("class"), False),
        }
        for name, (edit, goes_on) in edits.items():
            with self.subTest(name):
                doc = load(body)
                e = lambda i: element(doc.get_element_by_id(i))  # noqa: E731
                walked = []

                def walk():
                    for current in e("top").get_elements_by_class_name("x"):
                        walked.append(element(current).id)
                        edit(e, element(current))

                if goes_on:
                    walk()
                    self.assertEqual(walked, ["a", "b"])
                else:
                    with self.assertRaisesRegex(RuntimeError, modified):
                        walk()
                    self.assertEqual(walked, ["a"])
                classes = [(n.id, n.get_attribute_ns(None, "class") or "") for n in elements_below(e("top"))]
                expected = [i for i, c in classes if "x" in c.split()]
                self.assertEqual([element(n).id for n in e("top").get_elements_by_class_name("x")], expected)

    def test_walking_in_order_and_back(self):
        doc = SVGDocument()
        root = doc.document_element
        for i in range(300):
            root.append_child(doc.create_element("e%d" % i))
        children = root.child_nodes
        names = ["e%d" % i for i in range(300)]
        self.assertEqual([children[i].node_name for i in range(300)], names)
        self.assertEqual([children[i].node_name for i in reversed(range(300))], names[::-1])
        self.assertEqual(children[150].node_name, "e150")

    def test_walks_mixed_with_each_other_and_with_reads_by_index(self):
        doc = load("".join('<g id="g%d"><rect id="r%d"/>t</g>' % (i, i) for i in range(6)))
        expected = ["svg"] + [name for i in range(6) for name in ("g%d" % i, "r%d" % i)]

        def name(e):
            return e.id or e.local_name

        def ids(walked):
            return [name(e) for e in walked]

        cases = {
            "read by index first": lambda c: ([c[i].id for i in (5, 2)], ids(c)),
            "length first": lambda c: (c.length, ids(c)),
            "two walks in step": lambda c: [(name(a), name(b)) for a, b in zip(c, c)],
            "a walk inside a walk": lambda c: [(name(a), len(ids(c))) for a in c][:3],
            "reads by index during a walk": lambda c: [(name(a), c[12 - i].id) for i, a in enumerate(c)][:3],
            "a walk, then another": lambda c: (ids(c), ids(c)),
        }
        wanted = {
            "read by index first": (["g2", "r0"], expected),
            "length first": (13, expected),
            "two walks in step": [(e, e) for e in expected],
            "a walk inside a walk": [(e, 13) for e in expected[:3]],
            "reads by index during a walk": [("svg", "r5"), ("g0", "g5"), ("r0", "r4")],
            "a walk, then another": (expected, expected),
        }
        for case, run in cases.items():
            with self.subTest(case):
                self.assertEqual(run(doc.get_elements_by_tag_name("*")), wanted[case])
        # A walk through an edit that leaves the members, one that brings an element and takes it away.
        walked = []
        root = doc.document_element
        for e in doc.get_elements_by_tag_name("*"):
            walked.append(name(e))
            if e.id == "r2":
                root.remove_child(root.append_child(doc.create_element_ns(SVG_NS, "circle")))
        self.assertEqual(walked, expected)

    def test_element_collections(self):
        doc = load('<g class="a b"><rect class="b"/>text<circle/></g><rect class="a"/><x:rect xmlns:x="urn:x"/>')
        root = doc.document_element
        rects = doc.get_elements_by_tag_name("rect")
        self.assertEqual(rects.length, 2)
        self.assertEqual(doc.get_elements_by_tag_name("*").length, 6)
        self.assertEqual(doc.get_elements_by_tag_name_ns("urn:x", "rect").length, 1)
        self.assertEqual(doc.get_elements_by_tag_name_ns("*", "rect").length, 3)
        self.assertEqual(doc.get_elements_by_tag_name_ns(SVG_NS, "*").length, 5)
        self.assertEqual([e.node_name for e in doc.get_elements_by_class_name("b a")], ["g"])
        by_class = doc.get_elements_by_class_name("b")
        self.assertEqual((by_class.length, by_class[1].node_name), (2, "rect"))
        self.assertEqual([e.node_name for e in by_class], ["g", "rect"])  # a walk takes the members
        element(root.first_child).set_attribute("class", "a")  # a class edit, no element added or removed
        self.assertEqual((by_class.length, by_class[0].node_name), (1, "rect"))
        element(root.first_child).set_attribute("class", "a b")
        kids = element(root.first_child).children
        self.assertEqual([e.local_name for e in kids], ["rect", "circle"])
        self.assertEqual(len(list(rects)), 2)
        root.append_child(doc.create_element("rect"))
        self.assertEqual((rects.length, rects[2].node_name), (3, "rect"))
        self.assertEqual(rects[2].parent_node.node_name, "svg")
        element(root.first_child).id = "named"
        self.assertEqual(root.children.named_item("named").local_name, "g")
        self.assertIsNone(root.children.named_item("none"))

    def test_named_item_takes_the_first_member_by_id_or_html_name(self):
        doc = load('<g name="k"/><h:p xmlns:h="http://www.w3.org/1999/xhtml" name="k" id="m"/><rect id="k"/>'
                   '<h:a xmlns:h="http://www.w3.org/1999/xhtml" id="n"/><circle id="n"/>')
        children = doc.document_element.children
        for key, found in (("k", "h:p"),  # a name counts on HTML elements only, and before a later id
                           ("m", "h:p"), ("n", "h:a"), ("", None), ("K", None)):
            with self.subTest(key=key):
                item = children.named_item(key)
                self.assertEqual(None if item is None else item.node_name, found)

    def test_list_members_give_one_object(self):
        # While one is held, every read of a list member gives that same managed list, as the standard has it.
        doc = load('<g class="a"/>')
        root = doc.document_element
        fragment = doc.create_document_fragment()
        for owner, name in [(root, "child_nodes"), (root, "children"), (root, "attributes"), (root, "class_list"),
                            (doc, "children"), (doc, "child_nodes"), (fragment, "children")]:
            with self.subTest(owner=owner.node_name, member=name):
                first = getattr(owner, name)
                self.assertEqual(first, getattr(owner, name))
                self.assertEqual(hash(first), hash(getattr(owner, name)))
        self.assertNotEqual(root.child_nodes, root.first_child.child_nodes)
        self.assertNotEqual(root.children, doc.children)

    def test_token_list(self):
        doc = load('<g class="  a b  a "/>')
        g = element(doc.document_element.first_child)
        tokens = g.class_list
        self.assertEqual((tokens.length, list(tokens), tokens[1]), (2, ["a", "b"], "b"))
        tokens.add(["c", "a"])
        self.assertEqual(g.class_name, "a b c")
        tokens.remove(["a"])
        self.assertFalse(tokens.toggle("b"))
        self.assertTrue(tokens.toggle("d", True))
        self.assertTrue(tokens.replace("c", "e"))
        self.assertFalse(tokens.replace("zz", "y"))
        self.assertEqual(tokens.value, "e d")
        self.assertTrue(tokens.contains("e"))
        # Tokens are tested in order; replace() tests both for emptiness before either for white space.
        for call, name in [(lambda: tokens.add([""]), "SyntaxError"), (lambda: tokens.toggle("a b"), "InvalidCharacterError"),
                           (lambda: tokens.add(["a b", ""]), "InvalidCharacterError"),
                           (lambda: tokens.replace("a b", ""), "SyntaxError"),
                           (lambda: tokens.replace("", "a b"), "SyntaxError"),
                           (lambda: tokens.replace("e", "a b"), "InvalidCharacterError")]:
            with self.assertRaisesRegex(RuntimeError, dom_error(name)):
                call()
        self.assertEqual(tokens.value, "e d")
        with self.assertRaises(OverflowError):
            tokens[-1]
        with self.assertRaises(IndexError):
            tokens[2]

    def test_token_edits_leave_an_absent_attribute_absent_until_a_token_is_written(self):
        doc = SVGDocument()
        cases = [(lambda t: t.add([]), None), (lambda t: t.remove([]), None), (lambda t: t.remove(["a"]), None),
                 (lambda t: t.toggle("a", False), None), (lambda t: t.replace("a", "b"), None),
                 (lambda t: t.add(["a"]), "a"), (lambda t: t.toggle("a"), "a")]
        for index, (edit, after) in enumerate(cases):
            with self.subTest(case=index):
                g = doc.create_element_ns(SVG_NS, "g")
                edit(g.class_list)
                self.assertEqual((g.has_attribute("class"), g.get_attribute("class")), (after is not None, after))
        # A present attribute is written anew, an empty one too.
        g = doc.create_element_ns(SVG_NS, "g")
        g.set_attribute("class", " a ")
        g.class_list.remove(["a"])
        self.assertEqual(g.get_attribute("class"), "")
        g.set_attribute("class", "  ")
        g.class_list.add([])
        self.assertEqual(g.get_attribute("class"), "")

    def test_token_replace_keeps_the_first_place_of_either_token(self):
        doc = SVGDocument()
        for value, token, new_token, found, after in ((" a  b ", "a", "a", True, "a b"),
                                                      ("a b a", "b", "b", True, "a b"),
                                                      ("a b c", "c", "a", True, "a b"),
                                                      ("a b c", "a", "c", True, "c b"),
                                                      ("a b", "z", "a", False, "a b")):
            with self.subTest(value=value, token=token, new_token=new_token):
                g = doc.create_element("g")
                g.set_attribute("class", value)
                self.assertEqual(g.class_list.replace(token, new_token), found)
                self.assertEqual(g.get_attribute("class"), after if found else value)


class CopyTest(unittest.TestCase):
    def test_clone_import_and_equality(self):
        doc = load('<g a="1" b="2"><rect/>t<!--c--></g>')
        g = doc.document_element.first_child
        deep = g.clone_node(True)
        shallow = g.clone_node()
        self.assertIsNone(deep.parent_node)
        self.assertEqual(element(deep).outer_html, element(g).outer_html)
        self.assertIsNone(shallow.first_child)
        self.assertTrue(deep.is_equal_node(g))
        self.assertFalse(deep.is_same_node(g))
        self.assertFalse(shallow.is_equal_node(g))
        self.assertTrue(svg.SVGGElement._cast_as(deep).ok)
        other = SVGDocument()
        imported = other.import_node(g, True)
        self.assertTrue(imported.owner_document.is_same_node(other))
        self.assertTrue(imported.is_equal_node(g))
        reordered = load('<g b="2" a="1"><rect/>t<!--c--></g>').document_element.first_child
        self.assertTrue(reordered.is_equal_node(g))
        copy = doc.clone_node(True)
        self.assertEqual(element(Document._cast_to(copy).value.document_element).outer_html,
                         doc.document_element.outer_html)
        with self.assertRaisesRegex(RuntimeError, dom_error("NotSupportedError")):
            other.import_node(doc, True)

    def test_normalize(self):
        doc = SVGDocument()
        root = doc.document_element
        for part in ["a", "", "b"]:
            root.append_child(doc.create_text_node(part))
        root.append_child(doc.create_element("g"))
        root.append_child(doc.create_text_node(""))
        root.normalize()
        self.assertEqual([n.node_name for n in root.child_nodes], ["#text", "g"])
        self.assertEqual(root.first_child.node_value, "ab")

    def test_namespace_lookup(self):
        doc = load('<g xmlns:p="urn:p"><p:x/></g>')
        x = element(doc.document_element.first_child).first_child
        self.assertEqual(x.lookup_namespace_uri("p"), "urn:p")
        self.assertEqual(x.lookup_namespace_uri(None), SVG_NS)
        self.assertEqual(x.lookup_prefix("urn:p"), "p")
        self.assertIsNone(x.lookup_prefix(SVG_NS))
        self.assertTrue(x.parent_node.is_default_namespace(SVG_NS))
        self.assertEqual(x.lookup_namespace_uri("xml"), "http://www.w3.org/XML/1998/namespace")

    def test_namespaces_around_an_entity_reference_are_in_scope_inside_it(self):
        # Its replacement reads with the namespaces around the reference, and is asked with them too.
        doc = SVGDocument('<!DOCTYPE svg [<!ENTITY e "t<q/>&f;"><!ENTITY f "u">]><svg xmlns="%s" '
                          'xmlns:p="urn:p"><g>&e;</g></svg>' % SVG_NS, "http://example.test/")
        reference = doc.document_element.first_child.first_child
        inner = reference.last_child
        for name, node in (("reference", reference), ("text", reference.first_child),
                           ("element", reference.first_child.next_sibling), ("nested", inner.first_child)):
            with self.subTest(name):
                self.assertEqual((node.lookup_namespace_uri("p"), node.lookup_namespace_uri(None),
                                  node.lookup_prefix("urn:p"), node.is_default_namespace(SVG_NS)),
                                 ("urn:p", SVG_NS, "p", True))

    def test_xml_prefixes_are_bound_only_where_an_element_is_asked(self):
        doc = load('<g xmlns:p="urn:p"/>')
        g = element(doc.document_element.first_child)
        empty = load("")
        empty.remove_child(empty.document_element)
        XML, XMLNS = "http://www.w3.org/XML/1998/namespace", "http://www.w3.org/2000/xmlns/"
        for name, node, bound in (("element", g, True), ("document", doc, True), ("attached attr",
                                  doc.document_element.get_attribute_node("xmlns"), True),
                                  ("text in an element", g.append_child(doc.create_text_node("t")), True),
                                  ("empty document", empty, False),
                                  ("fragment", doc.create_document_fragment(), False),
                                  ("doctype", doc.create_document_type("svg", "", "", ""), False),
                                  ("detached attr", doc.create_attribute("a"), False),
                                  ("detached comment", doc.create_comment("c"), False)):
            with self.subTest(node=name):
                found = (node.lookup_namespace_uri("xml"), node.lookup_namespace_uri("xmlns"))
                self.assertEqual(found, (XML, XMLNS) if bound else (None, None))
                self.assertEqual(node.is_default_namespace(None), not bound)


class CharacterDataTest(unittest.TestCase):
    def test_offsets_count_utf16_units(self):
        doc = SVGDocument()
        text = CharacterData._cast_to(doc.create_text_node("a\U0001F600b\u00e9")).value
        self.assertEqual(text.length, 5)
        self.assertEqual(text.substring_data(1, 2), "\U0001F600")
        self.assertEqual(text.substring_data(3, 10), "b\u00e9")
        text.insert_data(3, "-")
        text.replace_data(0, 1, "A")
        text.delete_data(4, 1)
        text.append_data("!")
        self.assertEqual(text.data, "A\U0001F600-\u00e9!")
        for call in (lambda: text.substring_data(9, 1), lambda: text.insert_data(-1, "x")):
            with self.assertRaisesRegex(RuntimeError, dom_error("IndexSizeError")):
                call()

    def test_a_range_that_cuts_a_surrogate_pair(self):
        # "a", the pair at units 1 and 2, "b". A range that cuts the pair reads the half it covers, which the
        # string builder can't make into a str; an edit or split that would leave a half is refused and
        # changes nothing. Taking nothing out of the pair and putting nothing in keeps it whole.
        doc = SVGDocument()
        data = "a\U0001F600b"
        for offset, count in ((1, 1), (2, 1), (2, 2), (0, 2)):
            with self.subTest(read=(offset, count)):
                with self.assertRaises(UnicodeDecodeError):
                    CharacterData._cast_to(doc.create_text_node(data)).value.substring_data(offset, count)
        edits = [lambda t: t.insert_data(2, "x"), lambda t: t.delete_data(1, 1), lambda t: t.delete_data(2, 5),
                 lambda t: t.replace_data(0, 2, "Z"), lambda t: t.replace_data(2, 0, "Z"),
                 lambda t: t.split_text(2)]
        for i, edit in enumerate(edits):
            with self.subTest(edit=i):
                parent = doc.create_element("g")
                text = Text._cast_to(parent.append_child(doc.create_text_node(data))).value
                with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(FormatException\): .*surrogate pair"):
                    edit(text)
                self.assertEqual((text.data, parent.child_nodes.length), (data, 1))
        text = CharacterData._cast_to(doc.create_text_node(data)).value
        self.assertEqual(text.substring_data(2, 0), "")
        text.insert_data(2, "")
        text.delete_data(2, 0)
        self.assertEqual(text.data, data)
        for offset, first, second in ((0, "", data), (1, "a", "\U0001F600b"), (3, "a\U0001F600", "b"), (4, data, "")):
            with self.subTest(split=offset):
                parent = doc.create_element("g")
                text = Text._cast_to(parent.append_child(doc.create_text_node(data))).value
                tail = Text._cast_to(text.split_text(offset)).value
                self.assertEqual((text.data, tail.data, parent.child_nodes.length), (first, second, 2))

    def test_a_negative_count_reaches_the_end(self):
        # The count is unsigned to the standard: a negative one, read as such, is past any data.
        doc = SVGDocument()
        cases = [(lambda t: t.substring_data(1, -1), "ello", "hello"), (lambda t: t.delete_data(1, -1), None, "h"),
                 (lambda t: t.replace_data(2, -2 ** 31, "Y"), None, "heY"),
                 (lambda t: t.substring_data(5, -1), "", "hello")]
        for i, (call, result, data) in enumerate(cases):
            with self.subTest(case=i):
                text = CharacterData._cast_to(doc.create_text_node("hello")).value
                self.assertEqual((call(text), text.data), (result, data))
        for call in (lambda t: t.substring_data(-1, 1), lambda t: t.delete_data(6, -1)):
            with self.assertRaisesRegex(RuntimeError, dom_error("IndexSizeError")):
                call(CharacterData._cast_to(doc.create_text_node("hello")).value)

    def test_split_and_whole_text(self):
        doc = load("<g>hello world</g>")
        g = doc.document_element.first_child
        first = Text._cast_to(g.first_child).value
        second = Text._cast_to(first.split_text(5)).value
        self.assertEqual((first.data, second.data, g.child_nodes.length), ("hello", " world", 2))
        self.assertEqual(second.whole_text, "hello world")
        first.replace_whole_text("one")
        self.assertEqual((g.child_nodes.length, g.first_child.node_value), (1, "one"))


class OtherNodesTest(unittest.TestCase):
    def test_markup_set_on_an_element_takes_the_namespaces_in_scope_as_they_are(self):
        for uri in ["urn:a\tb", "urn:a\nb", "urn:a\r\nb", "urn:a\rb", "urn:a  b", "urn:a&b<c\"d'e>"]:
            with self.subTest(uri=uri):
                doc = SVGDocument()
                g = doc.create_element_ns(uri, "p:g")
                doc.document_element.append_child(g)
                g.set_attribute_ns(XMLNS_NS, "xmlns:q", uri)
                g.inner_html = "<p:x/><q:y/><z/>"
                self.assertEqual([(c.node_name, c.namespace_uri) for c in g.child_nodes],
                                 [("p:x", uri), ("q:y", uri), ("z", SVG_NS)])
        # A declaration of a prefix to no namespace takes it out of scope.
        doc = SVGDocument('<svg xmlns="%s" xmlns:p="urn:p"><g/></svg>' % SVG_NS, "x")
        g = doc.document_element.first_element_child
        g.set_attribute_ns(XMLNS_NS, "xmlns:p", "")
        g.inner_html = "<p:x/>"
        self.assertEqual((g.lookup_namespace_uri("p"), g.first_child.node_name, g.first_child.namespace_uri),
                         (None, "p:x", None))

    def test_doctype_fragment_shadow_and_markup(self):
        doc = SVGDocument('<!DOCTYPE svg PUBLIC "-//p" "s.dtd"><svg xmlns="%s"/>' % SVG_NS, "x")
        dt = doc.doctype
        self.assertEqual((dt.name, dt.public_id, dt.system_id, dt.node_type), ("svg", "-//p", "s.dtd", 10))
        root = doc.document_element
        root.inner_html = '<g id="i"><rect/></g>text'
        self.assertEqual(doc.get_element_by_id("i").namespace_uri, SVG_NS)
        element(root.first_child).outer_html = "<circle/><ellipse/>"
        # Markup of children is self-contained: each names its namespace.
        expected = '<circle xmlns="{0}"/><ellipse xmlns="{0}"/>text'.format(SVG_NS)
        self.assertEqual(root.inner_html, expected)
        with self.assertRaisesRegex(RuntimeError, r"XmlException"):
            root.inner_html = "<unclosed>"
        self.assertEqual(root.inner_html, expected)
        shadow = root.attach_shadow(ShadowRootMode.OPEN)
        shadow.inner_html = "<rect/>"
        self.assertEqual((shadow.mode, shadow.host.local_name), (ShadowRootMode.OPEN, "svg"))
        self.assertTrue(root.shadow_root.is_same_node(shadow))
        self.assertEqual(shadow.first_element_child.namespace_uri, SVG_NS)
        with self.assertRaisesRegex(RuntimeError, dom_error("NotSupportedError")):
            root.attach_shadow(ShadowRootMode.CLOSED)
        closed = doc.create_element("g").attach_shadow(ShadowRootMode.CLOSED)
        self.assertIsNone(closed.host.shadow_root)
        for deep in (False, True):  # a shadow root is its host's alone: neither copied nor imported
            with self.assertRaisesRegex(RuntimeError, dom_error("NotSupportedError")):
                shadow.clone_node(deep)
        with self.assertRaisesRegex(RuntimeError, dom_error("NotSupportedError")):
            SVGDocument().import_node(shadow, True)

    def test_entities_and_notations(self):
        entity = testctl.make("entity", "logo|-//p|logo.png|png|||", Entity)
        self.assertEqual((entity.node_name, entity.node_type, entity.public_id, entity.system_id,
                          entity.notation_name, entity.xml_version), ("logo", 6, "-//p", "logo.png", "png", None))
        notation = testctl.make("notation", "png||image/png", Notation)
        self.assertEqual((notation.node_name, notation.node_type, notation.public_id, notation.system_id),
                         ("png", 12, None, "image/png"))
        with self.assertRaisesRegex(RuntimeError, dom_error("HierarchyRequestError")):
            SVGDocument().document_element.append_child(entity)

    def test_what_an_entity_reference_holds_is_read_only(self):
        doc = SVGDocument('<!DOCTYPE svg [<!ENTITY e "E<g id=\'in\' a=\'1\'>x</g>">]>'
                          '<svg xmlns="%s"><g id="o">&e;t</g></svg>' % SVG_NS, "http://example.test/")
        reference = doc.get_element_by_id("o").first_child
        text = Text._cast_to(reference.first_child).value
        inner = element(reference.last_child)
        edits = {
            "text data": lambda: setattr(text, "data", "z"),
            "text insert": lambda: text.insert_data(0, "z"),
            "split": lambda: text.split_text(0),
            "whole text": lambda: text.replace_whole_text("q"),
            "new attribute": lambda: inner.set_attribute("b", "2"),
            "attribute value": lambda: setattr(inner.get_attribute_node("a"), "value", "3"),
            "attribute removal": lambda: inner.remove_attribute("a"),
            "attribute node": lambda: inner.set_attribute_node(doc.create_attribute("n")),
            "class token": lambda: inner.class_list.add(["k"]),
            "prefix": lambda: setattr(inner, "prefix", "p"),
            "text content": lambda: setattr(inner, "text_content", ""),
            "markup": lambda: setattr(inner, "inner_html", "<a/>"),
            "child": lambda: inner.append_child(doc.create_element("k")),
            "removal": lambda: inner.remove(),
        }
        for name, edit in edits.items():
            with self.subTest(edit=name):
                with self.assertRaisesRegex(RuntimeError, dom_error("NoModificationAllowedError")):
                    edit()
        doc.normalize()  # leaves the replacement as it is
        self.assertEqual((text.data, inner.get_attribute("a"), inner.attributes.length, reference.child_nodes.length),
                         ("E", "1", 2, 2))
        copy = element(inner.clone_node(True))  # a copy of what it holds is the copier's own
        copy.set_attribute("a", "9")
        with self.assertRaisesRegex(RuntimeError, dom_error("NoModificationAllowedError")):
            SVGDocument().import_node(reference, True).first_child.node_value = "w"

    def test_a_created_entity_reference_holds_the_declared_replacement(self):
        doc = SVGDocument('<!DOCTYPE svg [<!ENTITY e "E<g id=\'in\'>x&f;</g>"><!ENTITY f "F">'
                          '<!ENTITY out SYSTEM "out.txt">]><svg xmlns="%s"/>' % SVG_NS, "http://example.test/")
        for name, children, text in (("e", ["#text", "g"], "ExF"), ("f", ["#text"], "F"), ("out", [], ""),
                                     ("undeclared", [], ""), ("amp", ["#text"], "&"), ("lt", ["#text"], "<"),
                                     ("quot", ["#text"], '"')):
            with self.subTest(name=name):
                reference = doc.create_entity_reference(name)
                self.assertEqual(([c.node_name for c in reference.child_nodes], reference.text_content),
                                 (children, text))
        with self.assertRaisesRegex(RuntimeError, dom_error("NoModificationAllowedError")):
            doc.create_entity_reference("f").first_child.node_value = "w"
        self.assertFalse(SVGDocument().create_entity_reference("e").has_child_nodes())
        self.assertEqual(SVGDocument().create_entity_reference("gt").text_content, ">")  # with no doctype

    def test_annotation_classes(self):
        from pexalo.svg.dom import attributes
        self.assertEqual(attributes.DOMNameAttribute("item").name, "item")
        for cls in (attributes.DOMConstructorAttribute, attributes.DOMNullableAttribute, attributes.DOMObjectAttribute):
            self.assertTrue(cls._cast_as(cls()).ok)

    def test_dom_exception_objects(self):
        cases = [(("message",), "Error", 0), (("NotFoundError", "m"), "NotFoundError", 8),
                 (("CustomError", "m"), "CustomError", 0)]
        for args, name, code in cases:
            with self.subTest(args):
                e = DOMException(*args)
                self.assertEqual((e.name, e.code), (name, code))
        self.assertEqual((DOMException.HIERARCHY_REQUEST_ERR, DOMException.TYPE_ERR), (3, 52))
        self.assertEqual((svg.SVGException(2).code, svg.SVGException.SVG_MATRIX_NOT_INVERTABLE), (2, 2))
        self.assertIn("boom", str(svg.PlatformException("boom")))


class NamesAndImplementationTest(unittest.TestCase):
    def test_qualified_names_make_elements(self):
        qn = testctl.make("qualified_name", SVG_NS + "|s:rect", QualifiedName)
        self.assertEqual((qn.local_name, qn.prefix, qn.namespace_uri, qn.name), ("rect", "s", SVG_NS, "s:rect"))
        self.assertTrue(qn.equals(testctl.make("qualified_name", SVG_NS + "|s:rect", QualifiedName)))
        self.assertFalse(qn.equals(testctl.make("qualified_name", "urn:x|s:rect", QualifiedName)))
        self.assertFalse(qn.equals(None))
        doc = SVGDocument()
        made = Element(qn, doc)
        self.assertEqual(made.tag_name, "s:rect")
        self.assertTrue(svg.SVGRectElement._cast_as(made).ok)
        self.assertTrue(made.owner_document.is_same_node(doc))

    def test_type_info_derivation(self):
        info = testctl.make("type_info", "urn:a|T|urn:a|B|1|urn:a|C|2", TypeInfo)
        self.assertEqual((info.type_name, info.type_namespace), ("T", "urn:a"))
        self.assertTrue(info.is_derived_from("urn:a", "B", TypeInfo.DERIVATION_RESTRICTION))
        self.assertFalse(info.is_derived_from("urn:a", "C", TypeInfo.DERIVATION_RESTRICTION))
        self.assertTrue(info.is_derived_from("urn:a", "C", 0))
        self.assertEqual([TypeInfo.DERIVATION_RESTRICTION, TypeInfo.DERIVATION_EXTENSION, TypeInfo.DERIVATION_UNION,
                          TypeInfo.DERIVATION_LIST], [1, 2, 4, 8])

    def test_implementation_makes_documents(self):
        doc = SVGDocument()
        impl = doc.implementation
        self.assertTrue(impl.has_feature())
        made = impl.create_document(SVG_NS, "svg", impl.create_document_type("svg", "-//p", "s.dtd"))
        self.assertEqual((made.doctype.public_id, made.document_element.namespace_uri), ("-//p", SVG_NS))
        self.assertTrue(SVGDocument._cast_as(made).ok)
        plain = impl.create_document("urn:x", "x:root", None)
        self.assertFalse(SVGDocument._cast_as(plain).ok)
        self.assertEqual(plain.document_element.prefix, "x")
        with self.assertRaisesRegex(RuntimeError, r"NotSupportedException"):
            impl.create_html_document("t")
        with self.assertRaisesRegex(RuntimeError, dom_error("InvalidStateError")):
            doc.write("<p/>")

    def test_a_made_document_takes_its_content_type_from_the_namespace(self):
        impl = SVGDocument().implementation
        XHTML = "http://www.w3.org/1999/xhtml"
        for ns, content_type, element_ns in ((SVG_NS, "image/svg+xml", SVG_NS),
                                             (XHTML, "application/xhtml+xml", XHTML),
                                             ("urn:x", "application/xml", None), (None, "application/xml", None)):
            with self.subTest(ns=ns):
                made = impl.create_document(ns, "r" if ns else "", None)
                self.assertEqual(made.content_type, content_type)
                self.assertEqual(made.create_element("p").namespace_uri, element_ns)

    def test_a_made_document_refusing_its_name_leaves_the_doctype_where_it_was(self):
        doc = SVGDocument()
        impl = doc.implementation
        doctype = impl.create_document_type("svg", "", "")
        holder = impl.create_document(SVG_NS, "svg", doctype)
        for ns, name in ((SVG_NS, "1svg"), (None, "p:svg")):
            with self.subTest(name=name):
                with self.assertRaisesRegex(RuntimeError, r"DOMException"):
                    impl.create_document(ns, name, doctype)
                self.assertTrue(doctype.parent_node.is_same_node(holder))


if __name__ == "__main__":
    unittest.main()
