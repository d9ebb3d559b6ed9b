"""XPath: every result type, namespace resolution, iterator invalidation, and refusals that change nothing."""
import unittest

from pexalo.svg import SVGDocument
from pexalo.svg.dom import Element
from pexalo.svg.dom.xpath import IXPathNamespace, XPathResultType as T

SVG_NS = "http://www.w3.org/2000/svg"
MARKUP = ('<svg xmlns="%s" xmlns:x="urn:x"><g id="g1"><rect id="r1" width="10"/><rect id="r2" width="5"/></g>'
          '<x:meta x:k="v">hello <![CDATA[world]]></x:meta><!--c--></svg>' % SVG_NS)


def load():
    return SVGDocument(MARKUP, "http://example.test/")


def ids(nodes):
    return [Element._cast_to(n).value.get_attribute("id") for n in nodes]


class XPathTest(unittest.TestCase):
    def setUp(self):
        self.doc = load()
        self.resolver = self.doc.create_ns_resolver(self.doc.document_element)

    def evaluate(self, expression, type_, context=None):
        return self.doc.evaluate(expression, context or self.doc, self.resolver, type_, None)

    def test_scalar_results(self):
        cases = [
            ("count(//*[local-name()='rect'])", T.NUMBER, "number_value", 2.0),
            ("sum(//@width)", T.ANY, "number_value", 15.0),
            ("string(//x:meta)", T.STRING, "string_value", "hello world"),
            ("//x:meta/@x:k", T.STRING, "string_value", "v"),
            ("//x:meta", T.BOOLEAN, "boolean_value", True),
            ("1 = 2", T.ANY, "boolean_value", False),
            ("'7'", T.NUMBER, "number_value", 7.0),
        ]
        for expression, type_, member, expected in cases:
            with self.subTest(expression=expression):
                result = self.evaluate(expression, type_)
                self.assertEqual(getattr(result, member), expected)

    def test_numbers_and_strings_convert_as_xpath_says(self):
        # Plain decimal with the fewest digits that tell the double apart; a string reads as a number only
        # in the Number grammar, which has no exponent and no '+'.
        strings = [
            ("string(1000000 * 1000000)", "1000000000000"), ("string(0.000001)", "0.000001"),
            ("string(1 div 3)", "0.3333333333333333"), ("string(0.1 + 0.2)", "0.30000000000000004"),
            ("string(-1 div 8)", "-0.125"), ("string(-0)", "0"), ("string(1 div 0)", "Infinity"),
            ("string(-1 div 0)", "-Infinity"), ("string(0 div 0)", "NaN"), ("string(2.5 * 4)", "10"), ("string(1div 2)", "0.5"),
            ("concat(1 div 4, '|', 1000000 * 10000000)", "0.25|10000000000000"),
            ("translate(1 div 4, '.', ',')", "0,25"), ("substring-before(1 div 8, '5')", "0.12"),
            ("string(number('1e3'))", "NaN"), ("string(number('+1'))", "NaN"), ("string(number(' -.5 '))", "-0.5"),
            ("string(number('5.'))", "5"), ("string(number('1' + 0))", "1"), ("string(floor('1e1'))", "NaN"),
            ("substring('abcdef', '2', '3')", "bcd"), ("string(sum(//@width))", "15"),
            ("string(number(concat('1', '0000')))", "10000"), ("string(number('1%s'))" % ("0" * 400), "Infinity"),
            ("string(number('-0.%s1'))" % ("0" * 400), "0"),
        ]
        for expression, expected in strings:
            with self.subTest(expression=expression):
                self.assertEqual(self.evaluate(expression, T.STRING).string_value, expected)
        self.assertEqual(self.evaluate("1000000 * 1000000", T.STRING).string_value, "1000000000000")
        self.assertTrue(self.evaluate("number(string(2 div 3)) = 2 div 3", T.BOOLEAN).boolean_value)
        self.assertNotEqual(self.evaluate("number('1e3')", T.NUMBER).number_value, 1000)
        self.doc.document_element.set_attribute("n", "2e1")
        self.assertEqual(self.evaluate("string(sum(//@n))", T.STRING).string_value, "NaN")

    def test_the_context_is_one_node_at_position_one_of_one(self):
        cases = [("position()", T.NUMBER, "number_value", 1.0), ("last()", T.ANY, "number_value", 1.0),
                 ("position() = last()", T.BOOLEAN, "boolean_value", True),
                 ("concat(position(), '/', last())", T.STRING, "string_value", "1/1"),
                 ("count(//*[position() = last()]) + last()", T.NUMBER, "number_value", 4.0)]
        for expression, type_, member, expected in cases:
            for context in (self.doc, self.doc.get_element_by_id("r2")):
                with self.subTest(expression=expression, context=context.node_name):
                    self.assertEqual(getattr(self.evaluate(expression, type_, context), member), expected)
                    made = self.doc.create_expression(expression, self.resolver)
                    self.assertEqual(getattr(made.evaluate(context, type_, None), member), expected)

    def test_nodes_that_xpath_has_no_node_for_are_no_context(self):
        doc = SVGDocument('<!DOCTYPE svg [<!ENTITY e "<g/>">]><svg xmlns="%s">&e;</svg>' % SVG_NS, ".")
        entity_reference = doc.document_element.first_child
        self.assertEqual(entity_reference.node_type, 5)
        for context in (doc.doctype, entity_reference):
            with self.subTest(type=context.node_type):
                with self.assertRaisesRegex(RuntimeError, "NotSupportedError"):
                    doc.evaluate("count(*)", context, None, T.NUMBER, None)
        fragment = doc.create_document_fragment()
        fragment.append_child(doc.create_element("g"))
        self.assertEqual(doc.evaluate("count(*)", fragment, None, T.NUMBER, None).number_value, 1)

    def test_node_results(self):
        snapshot = self.evaluate("//*[@id]", T.ORDERED_NODE_SNAPSHOT)
        self.assertEqual(snapshot.snapshot_length, 3)
        self.assertEqual(ids(snapshot.snapshot_item(i) for i in range(3)), ["g1", "r1", "r2"])
        self.assertIsNone(snapshot.snapshot_item(3))
        self.assertIsNone(snapshot.snapshot_item(-1))
        it = self.evaluate("//*[@width]", T.ANY)
        self.assertEqual(it.result_type, T.UNORDERED_NODE_ITERATOR)
        self.assertEqual(ids([it.iterate_next(), it.iterate_next()]), ["r1", "r2"])
        self.assertIsNone(it.iterate_next())
        first = self.evaluate("//*[@width]", T.FIRST_ORDERED_NODE)
        self.assertEqual(ids([first.single_node_value]), ["r1"])
        self.assertIsNone(self.evaluate("//nothing", T.ANY_UNORDERED_NODE).single_node_value)
        text = self.evaluate("//x:meta/text()", T.ORDERED_NODE_SNAPSHOT)
        self.assertEqual([text.snapshot_item(i).node_value for i in range(text.snapshot_length)], ["hello "])

    def test_adjacent_text_is_one_text_node(self):
        # Text and CDATA side by side, also across an entity reference, are one XPath text node: its value is
        # the run's text and its first non-empty DOM node stands for it; an empty text node is none.
        doc = SVGDocument('<!DOCTYPE svg [<!ENTITY e "mid">]><svg xmlns="%s"><a>x<![CDATA[y]]>&e;z</a>'
                          '<b><![CDATA[]]>k<!--c-->l</b><c/></svg>' % SVG_NS, ".")
        c = doc.get_elements_by_tag_name("c")[0]
        c.append_child(doc.create_text_node(""))
        c.append_child(doc.create_text_node("p"))
        c.append_child(doc.create_text_node("q"))

        def texts(expression, context=doc):
            found = doc.evaluate(expression, context, None, T.ORDERED_NODE_SNAPSHOT, None)
            return [found.snapshot_item(i).node_value for i in range(found.snapshot_length)]

        cases = [("//*[local-name()='a']/text()", ["x"]), ("//*[local-name()='b']/text()", ["k", "l"]),
                 ("//*[local-name()='c']/text()", ["p"]), ("//*[local-name()='c']/node()", ["p"])]
        for expression, expected in cases:
            with self.subTest(expression=expression):
                self.assertEqual(texts(expression), expected)
        self.assertEqual(self.evaluate_in(doc, "string(//*[local-name()='a']/text())"), "xymidz")
        self.assertEqual(self.evaluate_in(doc, "count(//text())"), 4.0)
        last = c.last_child  # the context is the run it is in
        self.assertEqual(texts(".", last), ["p"])
        self.assertEqual(texts("following-sibling::node() | preceding-sibling::node()", last), [])

    @staticmethod
    def evaluate_in(doc, expression):
        result = doc.evaluate(expression, doc, None, T.ANY, None)
        return result.string_value if result.result_type == T.STRING else result.number_value

    def test_node_sets_of_a_deep_tree_hold_every_level(self):
        # A chain of elements deeper than 10,000 levels, built from its deepest element up.
        doc = SVGDocument("<svg xmlns='%s'/>" % SVG_NS, ".")
        top = doc.create_element_ns(None, "g")
        for _ in range(10050):
            parent = doc.create_element_ns(None, "g")
            parent.append_child(top)
            top = parent
        doc.document_element.append_child(top)
        for expression in ("//*", "//g", "/*//*", "//*/*", ".//g", "//g/g", "(/*)//g"):
            with self.subTest(expression=expression):
                nodes = doc.evaluate(expression, doc, None, T.UNORDERED_NODE_SNAPSHOT, None).snapshot_length
                count = doc.evaluate("count(%s)" % expression, doc, None, T.NUMBER, None).number_value
                self.assertGreater(count, 10000)
                self.assertEqual(nodes, count)

    def test_context_node_and_reused_expression(self):
        g = self.doc.document_element.first_child
        expression = self.doc.create_expression("count(*)", None)
        self.assertEqual(expression.evaluate(g, T.NUMBER, None).number_value, 2)
        self.assertEqual(expression.evaluate(self.doc.document_element, T.NUMBER, None).number_value, 2)
        attr = Element._cast_to(g.first_child).value.get_attribute_node("width")
        self.assertEqual(self.evaluate("string(..)", T.ANY, attr).string_value, "")
        self.assertEqual(self.evaluate("count(../@*)", T.NUMBER, attr).number_value, 2)

    def test_iterators_are_invalidated_by_edits_and_snapshots_are_not(self):
        it = self.evaluate("//*", T.ORDERED_NODE_ITERATOR)
        snapshot = self.evaluate("//*", T.ORDERED_NODE_SNAPSHOT)
        it.iterate_next()
        self.assertFalse(it.invalid_iterator_state)
        Element._cast_to(self.doc.document_element).value.set_attribute("data-x", "1")
        self.assertTrue(it.invalid_iterator_state)
        with self.assertRaisesRegex(RuntimeError, r"DOMException\): InvalidStateError"):
            it.iterate_next()
        self.assertFalse(snapshot.invalid_iterator_state)
        self.assertEqual(snapshot.snapshot_length, 5)

    def test_type_mismatches(self):
        number = self.evaluate("1", T.NUMBER)
        for member in ["string_value", "boolean_value", "single_node_value", "snapshot_length"]:
            with self.subTest(member=member):
                with self.assertRaisesRegex(RuntimeError, "XPathTypeError"):
                    getattr(number, member)
        with self.assertRaisesRegex(RuntimeError, "XPathTypeError"):
            number.iterate_next()
        with self.assertRaisesRegex(RuntimeError, "XPathTypeError"):
            self.evaluate("1 + 1", T.ORDERED_NODE_SNAPSHOT)

    def test_bad_expressions_change_nothing(self):
        cases = [("//", "InvalidExpressionError"), ("1) or (2", "InvalidExpressionError"),
                 ("count(", "InvalidExpressionError"), ("nothing()", "InvalidExpressionError"),
                 ("$v", "InvalidExpressionError"), ("//y:rect", "NamespaceError"),
                 ("1 = 1\0 and false()", "InvalidExpressionError"), ("id()", "InvalidExpressionError"),
                 ("1e3", "InvalidExpressionError"), ("count(//*) + .5E1", "InvalidExpressionError")]
        for expression, error in cases:
            for type_ in (T.ANY, T.NUMBER):
                with self.subTest(expression=expression, type=type_):
                    with self.assertRaisesRegex(RuntimeError, r"DOMException\): " + error):
                        self.evaluate(expression, type_)
            with self.assertRaisesRegex(RuntimeError, error):
                self.doc.create_expression(expression, self.resolver)
        self.assertEqual(self.evaluate("count(//*)", T.NUMBER).number_value, 5)

    def test_resolvers(self):
        self.assertEqual(self.resolver.lookup_namespace_uri("x"), "urn:x")
        self.assertIsNone(self.resolver.lookup_namespace_uri("nope"))
        # any node resolves through its in-scope namespaces; a string literal holds no prefix
        result = self.doc.evaluate("count(//x:meta) + string-length('a:b')", self.doc, self.doc.document_element,
                                   T.NUMBER, None)
        self.assertEqual(result.number_value, 4)
        with self.assertRaisesRegex(RuntimeError, "NamespaceError"):
            self.doc.evaluate("//x:meta", self.doc, None, T.ANY, None)
        with self.assertRaisesRegex(RuntimeError, "ArgumentNullException"):
            self.doc.evaluate("1", None, None, T.ANY, None)


XML_NS = "http://www.w3.org/XML/1998/namespace"


class NamespaceNodeTest(unittest.TestCase):
    def setUp(self):
        self.doc = SVGDocument('<svg xmlns="%s" xmlns:x="urn:x" xmlns:unused="urn:u"><g xmlns:x="urn:y">'
                               '<x:a/><b xmlns=""/></g></svg>' % SVG_NS, "http://example.test/")

    def namespaces(self, expression, context=None):
        result = self.doc.evaluate(expression, context or self.doc, None, T.ORDERED_NODE_SNAPSHOT, None)
        return [result.snapshot_item(i) for i in range(result.snapshot_length)]

    def test_axis_gives_the_namespaces_in_scope(self):
        cases = [
            ("/*/namespace::*", {"": SVG_NS, "x": "urn:x", "unused": "urn:u", "xml": XML_NS}),
            ("//*[local-name()='g']/namespace::*", {"": SVG_NS, "x": "urn:y", "unused": "urn:u", "xml": XML_NS}),
            # a default namespace undeclared with xmlns="" is out of scope
            ("//*[local-name()='b']/namespace::*", {"x": "urn:y", "unused": "urn:u", "xml": XML_NS}),
        ]
        for expression, expected in cases:
            with self.subTest(expression=expression):
                nodes = self.namespaces(expression)
                self.assertEqual({n.local_name or "": n.namespace_uri for n in nodes}, expected)
                for n in nodes:
                    self.assertEqual((n.node_type, n.node_name, n.node_value, n.prefix),
                                     (13, "#namespace", n.namespace_uri, n.local_name))
                    self.assertIsNone(n.parent_node)

    def test_owner_element_and_document_order(self):
        nodes = self.namespaces("//*[local-name()='g']/namespace::x | //*[local-name()='g'] | //*[local-name()='g']/@*"
                                " | /*/namespace::unused")
        self.assertEqual([n.node_type for n in nodes], [13, 1, 13])
        ns = IXPathNamespace._cast_to(nodes[2]).value
        self.assertEqual(ns.owner_element.local_name, "g")
        self.assertEqual(IXPathNamespace._cast_to(nodes[0]).value.owner_element.local_name, "svg")
        # the node keeps its element when the declaration goes away
        Element._cast_to(ns.owner_element).value.remove_attribute("xmlns:x")
        self.assertEqual(ns.owner_element.local_name, "g")
        self.assertEqual(nodes[2].namespace_uri, "urn:y")
        # namespace nodes count, and serve as the context
        count = self.doc.evaluate("count(//*[local-name()!='b']/namespace::*)", self.doc, None, T.NUMBER, None)
        self.assertEqual(count.number_value, 4 + 4 + 4)
        parent = self.doc.evaluate("local-name(..)", nodes[0], None, T.STRING, None)
        self.assertEqual(parent.string_value, "svg")
        self.assertEqual(self.doc.evaluate("string(.)", nodes[0], None, T.STRING, None).string_value, "urn:u")

    def test_namespace_nodes_are_read_only_and_stay_out_of_trees(self):
        node = self.namespaces("/*/namespace::x")[0]
        svg = self.doc.document_element
        refusals = [
            (lambda: setattr(node, "node_value", "urn:z"), "NoModificationAllowedError"),
            (lambda: setattr(node, "text_content", "z"), "NoModificationAllowedError"),
            (lambda: svg.append_child(node), "HierarchyRequestError"),
            (lambda: node.append_child(self.doc.create_text_node("t")), "NoModificationAllowedError"),
            (lambda: node.clone_node(False), "NotSupportedError"),
            (lambda: self.doc.import_node(node, False), "NotSupportedError"),
        ]
        for call, error in refusals:
            with self.subTest(error=error):
                with self.assertRaisesRegex(RuntimeError, error):
                    call()
        self.assertEqual(node.node_value, "urn:x")
        self.assertIsNone(node.text_content)

    def test_attributes_as_the_context(self):
        # An attribute of no element is still itself; a declaration of an element is the namespace node it
        # makes there, and one that makes none is no context at all.
        doc, svg = self.doc, self.doc.document_element
        g = Element._cast_to(svg.first_child).value
        loose = doc.create_attribute_ns("urn:q", "q:k")
        loose.value = "&amp;<"
        g.set_attribute("w", "1")
        removed = g.get_attribute_node("w")
        g.remove_attribute_node(removed)
        svg.set_attribute("id", "s")
        expressions = ["string(.)", "name(.)", "namespace-uri(.)", "local-name(..)",
                       "count(ancestor::* | preceding::node())"]
        cases = [
            (svg.get_attribute_node("id"), ["s", "id", "", "svg", 1]),
            (loose, ["&amp;<", "q:k", "urn:q", "", 0]),
            (removed, ["1", "w", "", "", 0]),
            (svg.get_attribute_node("xmlns:x"), ["urn:x", "x", "", "svg", 1]),
            (svg.get_attribute_node("xmlns"), [SVG_NS, "", "", "svg", 1]),
        ]
        for context, expected in cases:
            for expression, value in zip(expressions, expected):
                with self.subTest(context=context.node_name, expression=expression):
                    result = doc.evaluate(expression, context, None, T.ANY, None)
                    got = result.string_value if isinstance(value, str) else result.number_value
                    self.assertEqual(got, value)
        self.assertTrue(doc.evaluate(".", loose, None, T.FIRST_ORDERED_NODE, None).single_node_value
                        .is_same_node(loose))
        undeclaring = Element._cast_to(g.last_child).value.get_attribute_node("xmlns")
        unbound = doc.create_attribute_ns("http://www.w3.org/2000/xmlns/", "xmlns:z")
        unbound.value = "urn:z"
        for context in (undeclaring, unbound):
            with self.subTest(context=context.node_name):
                with self.assertRaisesRegex(RuntimeError, "NotSupportedError"):
                    doc.evaluate("string(.)", context, None, T.STRING, None)


class ResultReuseTest(unittest.TestCase):
    def test_a_given_result_is_filled_again(self):
        doc = load()
        first = doc.evaluate("//*[@id]", doc, None, T.ORDERED_NODE_ITERATOR, None)
        first.iterate_next()
        again = doc.evaluate("count(//*)", doc, None, T.ANY, first)
        self.assertEqual(again, first)
        self.assertEqual((first.result_type, first.number_value), (T.NUMBER, 5))
        expression = doc.create_expression("//*[@width]", None)
        snapshot = expression.evaluate(doc, T.ORDERED_NODE_SNAPSHOT, first)
        self.assertEqual((first.result_type, first.snapshot_length), (T.ORDERED_NODE_SNAPSHOT, 2))
        self.assertEqual(snapshot, first)
        # anything but a result is not reused
        for other in (None, 1, "r", doc):
            with self.subTest(other=other):
                made = doc.evaluate("1", doc, None, T.NUMBER, other)
                self.assertNotEqual(made, first)
                self.assertEqual(made.number_value, 1)
        # a failed evaluation leaves the given result as it was
        with self.assertRaisesRegex(RuntimeError, "XPathTypeError"):
            doc.evaluate("1", doc, None, T.ORDERED_NODE_SNAPSHOT, first)
        self.assertEqual(first.snapshot_length, 2)


INF, NAN = float("inf"), float("nan")


class OperatorTest(unittest.TestCase):
    """Comparisons and arithmetic over every kind of operand, strings read by the one Number grammar."""

    def setUp(self):
        # v: a number and a text that is no number (no exponent in XPath); w: the same text again
        self.doc = SVGDocument("<r><v>10</v><v>1e3</v><w>1e3</w><div>2</div><and>3</and></r>", "http://e/")

    def value(self, expression):
        result = self.doc.evaluate(expression, self.doc, None, T.ANY, None)
        if result.result_type == T.NUMBER:
            return result.number_value
        if result.result_type == T.STRING:
            return result.string_value
        return result.boolean_value

    def check(self, cases):
        for expression, expected in cases:
            with self.subTest(expression=expression):
                got = self.value(expression)
                if isinstance(expected, float) and expected != expected:
                    self.assertNotEqual(got, got)
                else:
                    self.assertEqual((type(got), got), (type(expected), expected))

    def test_equality(self):
        self.check([
            # node set and number: some node's number
            ("//v = 10", True), ("//v != 10", True), ("//v = 1000", False), ("10 = //v", True),
            # node set and string: string values, not numbers
            ("//v = '1e3'", True), ("//v = '10.0'", False), ("//v != '10'", True), ("//w != '1e3'", False),
            # two node sets: some pair of string values
            ("//v = //w", True), ("//w != //w", False), ("//v != //w", True), ("//v = //div", False),
            # node set and boolean: the set as a boolean
            ("//v = true()", True), ("//none = false()", True), ("//none != true()", True),
            # an empty node set equals and differs from nothing
            ("//none = ''", False), ("//none != ''", False), ("//none = //v", False), ("//none != //v", False),
            ("//none = 0 div 0", False), ("//none != 0 div 0", False),
            # neither a set: boolean first, then number, then string
            ("'1e3' = 1000", False), ("'1e3' != 1000", True), ("'1000' = 1000", True), ("1 = '1.0'", True),
            ("'1' = '1.0'", False), ("'abc' = true()", True), ("'' = false()", True), ("'0' = false()", False),
            ("0 = false()", True), ("true() != 2", False), ("' 7 ' = 7", True), ("'+7' = 7", False),
            # NaN equals nothing, infinities themselves
            ("0 div 0 = 0 div 0", False), ("0 div 0 != 0 div 0", True), ("'x' != 0 div 0", True),
            ("1 div 0 = 1 div 0", True), ("-1 div 0 != 1 div 0", True), ("0 = -0", True),
        ])

    def test_relations(self):
        self.check([
            # both sides become numbers, strings too: '10' > '9' as numbers
            ("'10' > '9'", True), ("'1e3' > 5", False), ("'1e3' <= 5", False), ("'abc' < 'abd'", False),
            ("//v > 5", True), ("//v > 10", False), ("//v >= 10", True), ("//v < 11", True),
            ("5 < //v", True), ("11 < //v", False), ("10 >= //v", True), ("'11' < //v", False),
            ("//v < //v", False), ("//v <= //v", True), ("//v < //div", False), ("//div < //v", True),
            ("//w > 0", False), ("//w <= 0", False), ("//w < //w", False),
            ("//none < 1", False), ("//none >= //v", False), ("1 > //none", False),
            # booleans: a set as a boolean, then both as numbers
            ("true() > false()", True), ("//v > false()", True), ("//none < true()", True), ("true() >= '2'", False),
            ("1 div 0 > 1000000", True), ("-1 div 0 < //v", True), ("1 div 0 >= 1 div 0", True),
            ("0 div 0 < 1", False), ("0 div 0 >= 0 div 0", False), ("'x' <= 'x'", False),
        ])

    def test_arithmetic(self):
        self.check([
            ("'1e3' + 1", NAN), ("' 7 ' + 1", 8.0), ("//v + 1", 11.0), ("//w * 1", NAN), ("//none + 1", NAN),
            ("true() + true()", 2.0), ("'x' * 0", NAN), ("1 div 0 - 1 div 0", NAN), ("-(1 div 0)", -INF),
            ("1 div -0", -INF), ("1 div (0 * -1)", -INF), ("1 div -(//none = 1)", -INF), ("-'2'", -2.0),
            ("-//v", -10.0), ("--//v", 10.0), ("- - '3'", 3.0), ("7 mod -3", 1.0), ("-7 mod 3", -1.0),
            ("5.5 mod 2", 1.5), ("5 mod 0", NAN), ("1 div 0 mod 2", NAN), ("5 mod (1 div 0)", 5.0),
            ("//div * //div", 4.0), ("//div div 2", 1.0), ("//and - //div", 1.0),
            # precedence and order
            ("1 - 2 - 3", -4.0), ("8 div 2 div 2", 2.0), ("2 * 3 div 4", 1.5), ("1 + 2 * 3", 7.0),
            ("1 < 2 < 3", True), ("3 > 2 > 1", False), ("1 = 1 = 1", True), ("1 + 1 = 2 and 2 > 1", True),
            ("0.1 + 0.2", 0.30000000000000004), ("%s * 1" % ("9" * 20), 1e20), ("0.%s1" % ("0" * 330), 0.0),
        ])

    def test_nested_and_lexical_edges(self):
        self.check([
            ("count(//div | //and)", 2.0), ("string(//and[. = 3])", "3"), ("count(*/*[. > 2])", 2.0),
            ("count(//v[. = 10][1])", 1.0), ("count(//v[position() = '2'])", 1.0), ("sum(//v[. = //v])", NAN),
        ])
        deep = "(" * 128 + "1" + ")" * 128
        self.assertEqual(self.value(deep), 1.0)
        with self.assertRaisesRegex(RuntimeError, "InvalidExpressionError: .*deeper than 128"):
            self.value("(" + deep + ")")
        self.assertEqual(self.value(" + ".join(["1"] * 1000)), 1000.0)  # a chain is no nesting

    def test_long_chains(self):
        # A chain is no nesting at any length: every level of the grammar, in its order, past the grouping
        # the evaluation needs (one parenthesis per operand refused 500 of 'or', 'and' or '|')
        n = 5000
        self.check([
            (" or ".join(["false()"] * n + ["//v = 10"]), True), (" and ".join(["true()"] * n + ["//none"]), False),
            ("count(%s)" % " | ".join(["//v", "//w"] * n), 3.0), ("sum(%s)" % " | ".join(["//div"] * n), 2.0),
            (" = ".join(["1"] * n), True), (" != ".join(["0"] * n), False), (" < ".join(["1"] * n), False),
            (" - ".join(["1"] * n), 2.0 - n), ("2" + " * 2" * 1022 + " div 2" * 1022, 2.0),
            (" + ".join(["1"] * n) + " - 2 * 3 mod 4", n - 2.0), ("-" * n + "1", 1.0),
            ("string-length(concat(%s))" % ", ".join(["'ab'"] * n), 2.0 * n),
            ("substring(concat(%s), %d, 3)" % (", ".join(map(str, range(n))), len("".join(map(str, range(2222)))) + 1),
             "222"),
        ])

    def test_id(self):
        # An element's id is its ID, as for get_element_by_id: the first of a value, in document order
        doc = SVGDocument('<r><a id="x"/><b id="y"><c id="x"/></b><d xml:id="z"/><e i="y x"/></r>', "http://e/")
        doc.document_element.last_element_child.set_attribute("id", "p\0q")
        cases = [("count(id('x'))", 1.0), ("name(id('x'))", "a"), ("name(id(' y\tx '))", "a"),
                 ("count(id('x y x'))", 2.0), ("count(id(//@i))", 2.0), ("name(id('z'))", "d"),
                 ("count(id('none'))", 0.0), ("count(id('p'))", 0.0), ("count(id(//e/@id))", 0.0),
                 ("count(id(1 div 0))", 0.0)]
        for expression, expected in cases:
            with self.subTest(expression=expression):
                result = doc.evaluate(expression, doc, None, T.ANY, None)
                self.assertEqual(result.number_value if isinstance(expected, float) else result.string_value,
                                 expected)

    def test_text_with_nul(self):
        t = self.doc.document_element.first_element_child
        t.text_content = "a\0b"
        t.set_attribute("k", "p\0q")
        self.check([
            ("string(//v)", "a\0b"), ("string-length(//v)", 3.0), ("//v = 'a'", False),
            ("//v = concat('a', substring(//v, 2, 1), 'b')", True), ("substring-after(//v, 'a')", "\0b"),
            ("translate(//v, 'b', 'c')", "a\0c"), ("normalize-space(//v)", "a\0b"), ("contains(//v, 'b')", True),
            ("string(//@k)", "p\0q"), ("//@k = 'p'", False), ("concat(//v, //@k)", "a\0bp\0q"),
            ("string-length(substring-before(//v, 'b'))", 2.0), ("string(//v/text())", "a\0b"),
            ("starts-with(//@k, 'p')", True), ("number(//v)", NAN), ("string(/)", "a\0b1e31e323"),
        ])


if __name__ == "__main__":
    unittest.main()
