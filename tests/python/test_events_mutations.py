"""Mutation observers: options and their rules, the records of each kind of change, and the options'
dictionary of further values."""
import gc
import unittest

import _pexalo_testctl as testctl
from pexalo.svg import SVGDocument
from pexalo.svg.dom import Element, Text
from pexalo.svg.dom.mutations import MutationObserver, MutationObserverInit

SVG_NS = "http://www.w3.org/2000/svg"


def load():
    return SVGDocument('<svg xmlns="%s"><g id="g"><rect id="r" width="1"/>text</g></svg>' % SVG_NS,
                       "http://example.test/")


def options(**values):
    init = MutationObserverInit()
    for name, value in values.items():
        setattr(init, name, value)
    return init


def observer():
    return testctl.make("mutation_observer", "", MutationObserver)


def el(node):
    return Element._cast_to(node).value


class ObserverTest(unittest.TestCase):
    def setUp(self):
        self.doc = load()
        self.g = el(self.doc.document_element.first_child)
        self.rect = el(self.g.first_child)
        self.text = Text._cast_to(self.g.last_child).value

    def test_records_of_each_kind(self):
        obs = observer()
        obs.observe(self.g, options(child_list=True, attributes=True, character_data=True, subtree=True,
                                    attribute_old_value=True, character_data_old_value=True))
        self.rect.set_attribute("width", "2")
        self.text.data = "new"
        added = self.doc.create_element_ns(SVG_NS, "circle")
        self.g.insert_before(added, self.text)
        records = list(obs.take_records())
        self.assertEqual([r.type for r in records], ["attributes", "characterData", "childList"])
        attr, data, child = records
        self.assertEqual((attr.attribute_name, attr.attribute_namespace, attr.old_value), ("width", None, "1"))
        self.assertEqual(el(attr.target).get_attribute("id"), "r")
        self.assertEqual(data.old_value, "text")
        self.assertEqual(child.added_nodes.length, 1)
        self.assertEqual(child.removed_nodes.length, 0)
        self.assertEqual(el(child.previous_sibling).get_attribute("id"), "r")
        self.assertEqual(child.next_sibling.node_value, "new")
        self.assertEqual(len(obs.take_records()), 0)

    def test_each_tree_edit_is_one_record_with_its_final_siblings(self):
        def name(node):
            if node is None:
                return None
            return "#" + node.node_value if node.node_value is not None else el(node).get_attribute("id")

        def made(markup):
            fragment = self.doc.create_document_fragment()
            fragment.inner_html = markup
            return fragment

        # Each edit of <g id="g"><rect id="r"/>text</g>: (added, removed, previous, next) of each record.
        cases = [
            ("replace", lambda g, r, t: g.replace_child(made("<c id='c'/>"), r), [(["c"], ["r"], None, "#text")]),
            ("replace by itself", lambda g, r, t: g.replace_child(r, r), [(["r"], ["r"], None, "#text")]),
            ("replace by a sibling", lambda g, r, t: g.replace_child(t, r),
             [([], ["#text"], None, None), (["#text"], ["r"], None, None)]),
            ("replace by a fragment", lambda g, r, t: g.replace_child(made("<a id='a'/><b id='b'/>"), t),
             [(["a", "b"], ["#text"], "r", None)]),
            ("insert a fragment", lambda g, r, t: g.insert_before(made("<a id='a'/><b id='b'/>"), t),
             [(["a", "b"], [], "r", "#text")]),
            ("insert an empty fragment", lambda g, r, t: g.append_child(self.doc.create_document_fragment()), []),
            ("move", lambda g, r, t: g.insert_before(t, r), [([], ["#text"], "r", None), (["#text"], [], None, "r")]),
            ("remove", lambda g, r, t: r.remove(), [([], ["r"], None, "#text")]),
            ("text content", lambda g, r, t: setattr(g, "text_content", "x"), [(["#x"], ["r", "#text"], None, None)]),
            ("empty text content", lambda g, r, t: setattr(g, "text_content", ""), [([], ["r", "#text"], None, None)]),
            ("inner markup", lambda g, r, t: setattr(g, "inner_html", "<a id='a'/>y"),
             [(["a", "#y"], ["r", "#text"], None, None)]),
            ("outer markup", lambda g, r, t: setattr(r, "outer_html", "<a id='a'/>y"),
             [(["a", "#y"], ["r"], None, "#text")]),
        ]
        for label, edit, expected in cases:
            with self.subTest(edit=label):
                self.setUp()
                obs = observer()
                obs.observe(self.g, options(child_list=True))
                edit(self.g, self.rect, self.text)
                records = [([name(n) for n in r.added_nodes], [name(n) for n in r.removed_nodes],
                            name(r.previous_sibling), name(r.next_sibling)) for r in obs.take_records()]
                self.assertEqual(records, expected)

    def test_normalize_records_the_merge_before_the_removals(self):
        for node in ("", "more", ""):
            self.g.append_child(self.doc.create_text_node(node))
        self.g.insert_before(self.doc.create_text_node(""), self.text)
        obs = observer()
        obs.observe(self.g, options(child_list=True, character_data=True, character_data_old_value=True,
                                    subtree=True))
        self.g.normalize()
        records = [(r.type, [n.node_value for n in r.removed_nodes], r.old_value) for r in obs.take_records()]
        self.assertEqual(records, [("childList", [""], None), ("characterData", [], "text"),
                                   ("childList", [""], None), ("childList", ["more"], None),
                                   ("childList", [""], None)])
        self.assertEqual([n.node_value for n in self.g.child_nodes][1:], ["textmore"])

    def test_what_the_options_let_through(self):
        cases = [
            (dict(attributes=True), 0),  # the change is below the observed node
            (dict(attributes=True, subtree=True), 1),
            (dict(attribute_filter=["height"], subtree=True), 0),
            (dict(attribute_filter=["width"], subtree=True), 1),
            (dict(child_list=True, subtree=True), 0),
        ]
        for values, count in cases:
            with self.subTest(values=values):
                obs = observer()
                obs.observe(self.g, options(**values))
                self.rect.set_attribute("width", "3")
                records = obs.take_records()
                self.assertEqual(len(records), count)
                if count:
                    self.assertIsNone(records[0].old_value)

    def test_old_values_imply_their_kind_and_empty_options_are_refused(self):
        obs = observer()
        obs.observe(self.rect, options(attribute_old_value=True))
        self.rect.set_attribute("width", "4")
        self.assertEqual(obs.take_records()[0].old_value, "1")
        with self.assertRaisesRegex(RuntimeError, "ArgumentException"):
            obs.observe(self.rect, options(subtree=True))
        with self.assertRaisesRegex(RuntimeError, "ArgumentException"):
            obs.observe(self.rect)

    def test_options_left_out_differ_from_options_set_to_false(self):
        # What old values and a filter imply is only filled in for an option left out; one set to false
        # refuses them. An old value or a filter implies its kind once given, even as false or empty; a
        # filter that is given lets through only what it names, so an empty one nothing.
        refused = "ArgumentException\\): The options may "
        cases = [
            (dict(child_list=True, attributes=False, attribute_old_value=True), refused + "ask for attributeOldValue"),
            (dict(child_list=True, attributes=False, attribute_filter=["width"]), refused + "give an attributeFilter"),
            (dict(child_list=True, character_data=False, character_data_old_value=True),
             refused + "ask for characterDataOldValue"),
            (dict(attributes=False, attribute_old_value=True), "at least one of"),
            (dict(attribute_filter=[]), []),
            (dict(attributes=True, attribute_filter=[]), []),
            (dict(attributes=True, attribute_filter=None), ["width", "x"]),
            (dict(attribute_filter=["x"]), ["x"]),
            (dict(attributes=True, attribute_old_value=True), ["width", "x"]),
            (dict(child_list=True, attributes=False), []),
            (dict(attribute_old_value=False), ["width", "x"]),
            (dict(child_list=True, attributes=False, attribute_old_value=False), []),
            (dict(character_data_old_value=False), []),
        ]
        for values, expected in cases:
            with self.subTest(values=values):
                obs = observer()
                if isinstance(expected, str):
                    with self.assertRaisesRegex(RuntimeError, expected):
                        obs.observe(self.rect, options(**values))
                    continue
                obs.observe(self.rect, options(**values))
                self.rect.set_attribute("width", "4")
                self.rect.set_attribute("x", "4")
                self.assertEqual([r.attribute_name for r in obs.take_records()], expected)
        self.assertIsNone(MutationObserverInit().attribute_filter)
        self.assertEqual(list(options(attribute_filter=[]).attribute_filter), [])
        self.assertIs(options(attributes=False).attributes, False)

    def test_a_node_taken_out_of_an_observed_subtree_stays_observed(self):
        # As the registration it was taken from observes, wherever it goes, until that registration is
        # made anew or the observer disconnects.
        def again(obs, g):
            obs.observe(g, options(attributes=True, subtree=True))

        def elsewhere(obs, g):
            SVGDocument('<svg xmlns="%s"/>' % SVG_NS, ".").document_element.append_child(self.rect)

        cases = [
            (dict(attributes=True, child_list=True, subtree=True), None, ["attributes rect", "childList rect", "attributes k"]),
            (dict(attributes=True, subtree=True), elsewhere, ["attributes rect", "attributes k"]),
            (dict(attributes=True, child_list=True), None, []),
            (dict(attributes=True, subtree=True), again, []),
            (dict(attributes=True, subtree=True), lambda obs, g: obs.disconnect(), []),
        ]
        for values, between, expected in cases:
            with self.subTest(values=values, between=between):
                self.setUp()
                obs = observer()
                obs.observe(self.g, options(**values))
                self.g.remove_child(self.rect)
                if between is not None:
                    between(obs, self.g)
                obs.take_records()
                self.rect.set_attribute("width", "2")
                kid = el(self.rect.append_child(self.doc.create_element("k")))
                kid.set_attribute("x", "1")
                self.assertEqual(["%s %s" % (r.type, r.target.node_name) for r in obs.take_records()], expected)
        self.setUp()
        obs = observer()  # held weakly: a node that is gone leaves nothing behind
        obs.observe(self.g, options(attributes=True, subtree=True))
        self.g.remove_child(self.rect)
        self.rect = None
        gc.collect()
        self.g.set_attribute("x", "1")
        self.assertEqual(len(obs.take_records()), 1)

    def test_each_node_of_many_keeps_its_own_registration(self):
        # 400 groups, each observed with options of its own: every third for its subtree, every fifth with a
        # filter; half observed anew with other options; then the observer is disconnected and takes some
        # again. A change is recorded by the registration of its node, or of an ancestor observing its subtree.
        groups = [el(self.doc.document_element.append_child(self.doc.create_element_ns(SVG_NS, "g")))
                  for _ in range(400)]
        kids = [el(g.append_child(self.doc.create_element_ns(SVG_NS, "rect"))) for g in groups]

        def given(i, round):
            return dict(attributes=True, subtree=(i + round) % 3 == 0, attribute_filter=["y"] if i % 5 == 0 else None)

        def expected(round, observed):
            found = []
            for i in observed:
                o = given(i, round)
                name = "y" if o["attribute_filter"] else "x"
                found.append("g%d %s" % (i, name))
                if o["subtree"]:
                    found.append("rect%d %s" % (i, name))
            return found

        def changes():
            for i, (g, kid) in enumerate(zip(groups, kids)):
                for node, label in (g, "g%d" % i), (kid, "rect%d" % i):
                    node.set_attribute("data-n", label)
                    name = "y" if i % 5 == 0 else "x"
                    node.set_attribute(name, "1")
            return ["%s %s" % (el(r.target).get_attribute("data-n"), r.attribute_name)
                    for r in obs.take_records() if r.attribute_name != "data-n"]

        obs = observer()
        for i, g in enumerate(groups):
            values = {k: v for k, v in given(i, 0).items() if v is not None}
            obs.observe(g, options(**values))
        self.assertEqual(changes(), expected(0, range(400)))
        for i in range(0, 400, 2):  # observed anew: the options are replaced, not added
            values = {k: v for k, v in given(i, 1).items() if v is not None}
            obs.observe(groups[i], options(**values))
        self.assertEqual(len(changes()), len(expected(0, range(1, 400, 2)) + expected(1, range(0, 400, 2))))
        obs.disconnect()
        for i in range(0, 400, 7):
            values = {k: v for k, v in given(i, 2).items() if v is not None}
            obs.observe(groups[i], options(**values))
        self.assertEqual(changes(), expected(2, range(0, 400, 7)))

    def test_edits_between_changes_decide_which_ancestors_observe(self):
        # One tree edited step by step; after each step every element of it is changed, and the changes
        # recorded are those below a registration that observes its subtree, or on an observed node itself.
        # A observes its subtree, so does X from step "x subtree" on (X is observed alone before); "again"
        # observes A anew, which ends what the nodes taken out of it went on being observed by.
        doc = SVGDocument('<svg xmlns="%s"><g id="a"><g id="b"><g id="c"><g id="d"/></g></g></g>'
                          '<g id="x"/></svg>' % SVG_NS, ".")
        nodes = {e.get_attribute("id"): el(e) for e in doc.get_elements_by_tag_name("g")}
        chain = [el(doc.create_element_ns(SVG_NS, "g")) for _ in range(40)]  # a deep chain, under no parent
        for i, g in enumerate(chain):
            g.set_attribute("id", "k%d" % i)
            if i:
                chain[i - 1].append_child(g)
        nodes.update(("k%d" % i, g) for i, g in enumerate(chain))
        a, b, c, d, x = (nodes[k] for k in "abcdx")
        obs = observer()
        obs.observe(a, options(attributes=True, subtree=True))
        obs.observe(x, options(attributes=True))
        again = lambda: obs.observe(a, options(attributes=True, subtree=True))

        steps = [
            ("as loaded", lambda: None, "a b c d x"),
            ("c out to x", lambda: (x.append_child(c), again()), "a b x"),
            ("c back", lambda: b.append_child(c), "a b c d x"),
            ("leaf d out to x", lambda: (x.append_child(d), again()), "a b c x"),
            ("x subtree", lambda: obs.observe(x, options(attributes=True, subtree=True)), "a b c d x"),
            ("leaf d back", lambda: c.append_child(d), "a b c d x"),
            ("chain under d", lambda: d.append_child(chain[0]), "a b c d x " + " ".join("k%d" % i for i in range(40))),
            ("chain's middle to x", lambda: (x.append_child(chain[20]), again()),
             "a b c d x " + " ".join("k%d" % i for i in range(40))),
            ("x observed alone", lambda: obs.observe(x, options(attributes=True)),
             "a b c d x " + " ".join("k%d" % i for i in range(20))),
            ("chain's middle taken out", lambda: (chain[20].remove(), again()),
             "a b c d x " + " ".join("k%d" % i for i in range(20))),
            ("chain's middle under c", lambda: c.insert_before(chain[20], d),
             "a b c d x " + " ".join("k%d" % i for i in range(40))),
            ("b out", lambda: (b.remove(), again()), "a x"),
        ]
        for name, edit, expected in steps:
            with self.subTest(step=name):
                edit()
                obs.take_records()
                for key in sorted(nodes, key=lambda k: (len(k), k)):
                    nodes[key].set_attribute("n", name)
                self.assertEqual(" ".join(el(r.target).get_attribute("id") for r in obs.take_records()), expected)

    def test_a_node_moved_while_it_has_no_children_is_observed_from_where_it_went(self):
        # q goes from below y, observed alone, to below x, observed with its subtree, after its only child
        # has gone, and takes a new one: a change of that child is x's.
        doc = SVGDocument('<svg xmlns="%s"><g id="y"><g id="q"><g id="r"/></g></g><g id="x"/></svg>' % SVG_NS, ".")
        y, q, r, x = (el(doc.get_element_by_id(k)) for k in "yqrx")
        obs = observer()
        obs.observe(y, options(attributes=True))
        obs.observe(x, options(attributes=True, subtree=True))
        r.set_attribute("n", "1")
        q.remove_child(r)
        x.append_child(q)
        s = el(q.append_child(doc.create_element_ns(SVG_NS, "g")))
        s.set_attribute("id", "s")
        self.assertEqual([el(r.target).get_attribute("id") for r in obs.take_records()], ["s"])

    def test_disconnect_drops_registrations_and_queue(self):
        obs = observer()
        obs.observe(self.rect, options(attributes=True))
        self.rect.set_attribute("width", "5")
        obs.disconnect()
        self.rect.set_attribute("width", "6")
        self.assertEqual(len(obs.take_records()), 0)
        obs.observe(self.rect, options(attributes=True))
        self.rect.set_attribute("width", "7")
        self.assertEqual(len(obs.take_records()), 1)

    def test_an_observer_holds_no_document(self):
        # It holds what it observes weakly, as the standard's node list does, and once disconnected nothing.
        obs = observer()
        gc.collect()
        before = testctl.live_documents()
        for disconnect in (False, True, False):
            with self.subTest(disconnect=disconnect):
                doc = load()
                obs.observe(doc.document_element, options(child_list=True, subtree=True))
                if disconnect:
                    obs.disconnect()
                del doc
                gc.collect()
                self.assertEqual(testctl.live_documents(), before)
        # A node made where a gone observed one was is observed as given, whatever the gone one's options.
        for i in range(40):
            node = el(self.doc.create_element("g"))
            obs.observe(node, options(attributes=True) if i % 2 else options(child_list=True))
            node.set_attribute("a", "1")
            node.append_child(self.doc.create_element("k"))
            self.assertEqual([r.type for r in obs.take_records()], ["attributes" if i % 2 else "childList"])
            del node
            gc.collect()

    def test_an_observed_node_is_observed_in_the_document_it_moves_to(self):
        other = SVGDocument('<svg xmlns="%s"/>' % SVG_NS, "http://example.test/")
        obs = observer()
        obs.observe(self.g, options(child_list=True, attributes=True, subtree=True))
        other.document_element.append_child(self.g)
        self.g.append_child(other.create_element("k"))
        self.rect.set_attribute("width", "2")
        self.assertEqual([r.type for r in obs.take_records()], ["childList", "attributes"])

    def test_the_nodes_of_a_record_keep_their_trees(self):
        # Each node a record names is moved under a new element that nothing else holds.
        obs = observer()
        obs.observe(self.g, options(child_list=True, subtree=True))
        self.g.insert_before(self.doc.create_element("k"), self.text)
        record = obs.take_records()[0]
        kept = [record.target, record.added_nodes[0], record.previous_sibling, record.next_sibling]
        names = [n.node_name for n in kept]
        for n in kept:
            el(self.doc.create_element("p")).append_child(n)
        del kept, n, obs
        self.doc = self.g = self.rect = self.text = None  # the record alone holds the nodes now
        gc.collect()
        for n, name in zip([record.target, record.added_nodes[0], record.previous_sibling, record.next_sibling],
                           names):
            self.assertEqual((n.node_name, n.parent_node.node_name), (name, "p"))
        del record, n
        gc.collect()
        self.assertEqual(testctl.pinned_trees(), 0)

    def test_each_edit_of_a_value_list_is_one_record(self):
        # A list filled item by item writes its attribute once when nothing records its changes, and each
        # edit as it is made when something does; an observer of another attribute leaves it to write once.
        from pexalo.svg import SVGPathElement
        cases = [
            ("old values", dict(attributes=True, attribute_old_value=True),
             [("d", "M0 0"), ("d", "M 0 0 L 0 0"), ("d", "M 0 0 L 0 0 L 1 0")]),
            ("no old values", dict(attributes=True), [("d", None)] * 3),
            ("a subtree", dict(attributes=True, subtree=True), [("d", None)] * 3),
            ("another attribute", dict(attribute_filter=["x"]), []),
        ]
        for name, init, expected in cases:
            with self.subTest(observer=name):
                doc = SVGDocument('<svg xmlns="%s"><path id="p" d="M0 0"/></svg>' % SVG_NS, "x")
                p = SVGPathElement._cast_to(doc.get_element_by_id("p")).value
                obs = observer()
                obs.observe(p if init.get("subtree") is None else doc.document_element, options(**init))
                segs = p.path_seg_list
                for i in range(3):
                    segs.append_item(p.create_svg_path_seg_lineto_abs(float(i), 0.0))
                self.assertEqual([(r.attribute_name, r.old_value) for r in obs.take_records()], expected)
                self.assertEqual(p.get_attribute("d"), "M 0 0 L 0 0 L 1 0 L 2 0")


class ObserverInitTest(unittest.TestCase):
    def test_options_and_filter_read_back(self):
        init = options(child_list=True, subtree=True, attribute_filter=["a", "b"])
        self.assertEqual((init.child_list, init.attributes, init.subtree), (True, False, True))
        self.assertEqual(list(init.attribute_filter), ["a", "b"])
        self.assertFalse(init.is_read_only)

    def test_the_filter_is_the_options_own_list(self):
        # An edit through the list the property hands out is the options' edit, read when observe() runs;
        # setting the property gives the options a new list of the items given.
        doc = load()
        rect = el(doc.get_element_by_id("r"))
        init = options(attribute_filter=["x"])
        held = init.attribute_filter
        edits = [lambda f: f.append("width"), lambda f: f.insert(0, "width"), lambda f: f.__setitem__(0, "width"),
                 lambda f: f.extend(["y", "width"])]
        for index, edit in enumerate(edits):
            with self.subTest(edit=index):
                init.attribute_filter = ["x"]
                edit(init.attribute_filter)
                obs = observer()
                obs.observe(rect, init)
                rect.set_attribute("width", str(index))
                self.assertEqual([r.attribute_name for r in obs.take_records()], ["width"])
                self.assertIn("width", list(init.attribute_filter))
        self.assertEqual(list(held), ["x"])
        # Emptied, or holding only what names no attribute (half a surrogate pair is no name, not U+FFFD).
        init.attribute_filter.clear()
        init.attribute_filter.append("\ud800")
        obs = observer()
        obs.observe(rect, init)
        rect.set_attribute("width", "9")
        rect.set_attribute("\ufffd", "9")
        self.assertEqual(len(obs.take_records()), 0)

    def test_dictionary_keeps_copies(self):
        init = MutationObserverInit()
        given = [1, "two"]
        init.add("list", given)
        init.add("number", 2.5)
        given.append(3)
        self.assertEqual(init.count, 2)
        self.assertEqual(list(init.keys), ["list", "number"])
        out = []
        self.assertTrue(init.try_get_value("list", out))
        self.assertEqual(list(out[0]), [1, "two"])
        self.assertTrue(init.try_get_value("number", out))
        self.assertEqual(out[0], 2.5)
        self.assertFalse(init.try_get_value("none", out))
        self.assertIsNone(out[0])
        with self.assertRaisesRegex(RuntimeError, "ArgumentException"):
            init.add("number", 1)
        self.assertTrue(init.remove("number"))
        self.assertFalse(init.contains_key("number"))
        init.clear()
        self.assertEqual(init.count, 0)

    def test_keys_and_values_refuse_edits(self):
        # They are read-only, as a dictionary's own are: an edit through them is refused rather than lost.
        init = MutationObserverInit()
        init.add("k", 1)
        edits = [("append", lambda c, item: c.append(item)), ("extend", lambda c, item: c.extend([item])),
                 ("remove", lambda c, item: c.remove(item)), ("clear", lambda c, item: c.clear())]
        for name, edit in edits:
            for collection, item in [(init.keys, "k"), (init.values, 1)]:
                with self.subTest(name, item=item):
                    with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(NotSupportedException\)"):
                        edit(collection, item)
                    self.assertEqual((list(collection), init.count), ([item], 1))

    def test_iteration_walks_the_entries_as_they_were(self):
        init = MutationObserverInit()
        self.assertEqual(list(init), [])
        init.add("b", [1, "two"])
        init.add("a", None)
        entries = iter(init)
        init.add("late", 3)  # an enumeration already started sees the entries it began with
        pairs = [list(pair) for pair in entries]
        self.assertEqual(pairs[1], ["a", None])
        self.assertEqual([pairs[0][0], list(pairs[0][1])], ["b", [1, "two"]])
        self.assertEqual([key for key, _ in init], ["b", "a", "late"])
        self.assertEqual(dict(iter(init))["late"], 3)


if __name__ == "__main__":
    unittest.main()
