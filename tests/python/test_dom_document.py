"""Documents: making, loading and saving them, and what survives a round trip."""
import base64
import gc
import gzip
import io
import os
import stat
import subprocess
import sys
import tempfile
import textwrap
import unittest
import zlib

import pexalo.svg.net as net
import pexalo.svg.services as services
from pexalo.svg import Configuration, Sandbox, SVGDocument, SVGElement, SVGSVGElement, Url
from pexalo.svg.dom import Document, Element, IBrowsingContext
from pexalo.svg.dom.css import IViewCSS
from pexalo.svg.dom.traversal.filters import NodeFilter
from pexalo.svg.dom.xpath import XPathResultType
from pexalo.svg.saving import SVGSaveFormat

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "dom")
SVG_NS = "http://www.w3.org/2000/svg"
XLINK_NS = "http://www.w3.org/1999/xlink"
XMLNS_NS = "http://www.w3.org/2000/xmlns/"
XML_NS = "http://www.w3.org/XML/1998/namespace"


def fixture(name):
    return os.path.join(FIXTURES, name)


def element(node):
    """The element behind a node that navigation returned as a Node."""
    return Element._cast_to(node).value


def markup(doc):
    return doc.document_element.outer_html


class MakeDocumentTest(unittest.TestCase):
    def test_empty_document_has_an_svg_root(self):
        doc = SVGDocument()
        root = doc.root_element
        self.assertIsInstance(root, SVGSVGElement)
        self.assertEqual((root.namespace_uri, root.local_name, root.prefix), (SVG_NS, "svg", None))
        self.assertIsNone(root.first_child)
        self.assertEqual(root.outer_html, '<svg xmlns="%s"/>' % SVG_NS)

    def test_sources(self):
        text = '<svg xmlns="%s"><rect id="r"/></svg>' % SVG_NS
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "a b.svg")
            with open(path, "w") as f:
                f.write(text)
            svgz = os.path.join(folder, "c.svgz")
            with open(svgz, "wb") as f:
                f.write(gzip.compress(text.encode()))
            cases = [
                ("path", lambda: SVGDocument(path), "file://" + path.replace(" ", "%20")),
                ("file url", lambda: SVGDocument("file://" + path.replace(" ", "%20")), None),
                ("svgz path", lambda: SVGDocument(svgz), None),
                ("string", lambda: SVGDocument(text, "http://example.test/base/"), "http://example.test/base/"),
                ("stream", lambda: SVGDocument(io.BytesIO(text.encode()), "http://example.test/"), None),
                ("svgz stream", lambda: SVGDocument(io.BytesIO(gzip.compress(text.encode())), "x"), None),
            ]
            for name, make, url in cases:
                with self.subTest(name):
                    doc = make()
                    self.assertEqual(doc.get_element_by_id("r").local_name, "rect")
                    if url is not None:
                        self.assertEqual(doc.url, url)
                        self.assertEqual(doc.document_uri, url)

    def test_addresses_of_the_network(self):
        data = "data:image/svg+xml,<svg xmlns='%s'><g/></svg>" % SVG_NS
        self.assertEqual(SVGDocument(data).document_element.first_child.local_name, "g")
        doc = SVGDocument('<svg xmlns="%s"/>' % SVG_NS, "file:///x.svg")
        doc.location.assign(data)
        self.assertEqual((doc.document_element.first_child.local_name, doc.url), ("g", data))
        # a document from the web is not navigated to a file of this machine
        doc = SVGDocument('<svg xmlns="%s"/>' % SVG_NS, "https://example.test/x.svg")
        with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(UnauthorizedAccessException\)"):
            doc.location.assign(Url("file://" + os.path.abspath(__file__)).href)
        self.assertIsNone(doc.document_element.first_child)

    def test_domain_and_referrer(self):
        for base, domain in [("http://Example.COM:8080/a.svg", "example.com"), ("https://[::1]/x", None),
                             ("http://127.0.0.1/x", None), ("file:///tmp/x", None), ("", None),
                             ("web+x://host/p", None)]:
            with self.subTest(base=base):
                doc = SVGDocument('<svg xmlns="%s"/>' % SVG_NS, base)
                self.assertEqual((doc.domain, doc.referrer), (domain, ""))

    def test_title_is_the_text_of_the_first_title_child(self):
        for body, title in [("<title> a \n\t b </title><title>second</title>", "a b"),
                            ("<g><title>nested</title></g>", ""),
                            ("<title>a<tspan>hidden</tspan>b<![CDATA[ c]]></title>", "ab c"),
                            ("<title>&who; x</title>", "world x"),
                            ("<x:title xmlns:x='urn:x'>other</x:title>", "")]:
            with self.subTest(body=body):
                text = '<!DOCTYPE svg [<!ENTITY who "world">]><svg xmlns="%s">%s</svg>' % (SVG_NS, body)
                self.assertEqual(SVGDocument(text, "x").title, title)

    def test_declared_encoding_applies_to_bytes_not_to_text(self):
        text = '<?xml version="1.0" encoding="ISO-8859-1"?><svg xmlns="%s"><text>caf\u00e9</text></svg>' % SVG_NS
        self.assertEqual(SVGDocument(text, "x").document_element.text_content, "caf\u00e9")
        self.assertEqual(SVGDocument(text, Url("http://example.test/")).document_element.text_content, "caf\u00e9")
        stream = io.BytesIO(text.encode("latin-1"))
        self.assertEqual(SVGDocument(stream, "x").document_element.text_content, "caf\u00e9")
        # A byte-order mark before the markup is no content, in text as in bytes (a file read as UTF-8 keeps it).
        for source in ["\ufeff" + text, io.BytesIO(("\ufeff" + text).encode("utf-8").replace(b"ISO-8859-1", b"UTF-8"))]:
            with self.subTest(type(source).__name__):
                self.assertEqual(SVGDocument(source, "x").document_element.text_content, "caf\u00e9")

    def test_encoding_is_the_one_the_content_was_read_in(self):
        # By its preferred name, whatever the declaration's spelling; text handed over as a str is UTF-8.
        body = '<svg xmlns="%s"><text>\u00b0C</text></svg>' % SVG_NS
        declared = '<?xml version="1.0" encoding="%s"?>' + body
        cases = [
            (io.BytesIO(body.encode()), "UTF-8"),
            (io.BytesIO((declared % "utf-8").encode()), "UTF-8"),
            (declared % "ISO-8859-1", "UTF-8"),
            (io.BytesIO((declared % "ISO-8859-1").encode("latin-1")), "ISO-8859-1"),
            (io.BytesIO((declared % "latin1").encode("latin-1")), "ISO-8859-1"),
            (io.BytesIO((declared % "windows-1252").encode("cp1252")), "windows-1252"),
            (io.BytesIO((declared % "shift_jis").encode("shift_jis")), "Shift_JIS"),
            (io.BytesIO((declared % "UTF-16").encode("utf-16-le")), "UTF-16LE"),
            (io.BytesIO((declared % "UTF-16").encode("utf-16-be")), "UTF-16BE"),
            (io.BytesIO(body.encode("utf-16")), "UTF-16LE"),
        ]
        for source, name in cases:
            with self.subTest(name=name, source=source if isinstance(source, str) else source.getvalue()[:44]):
                doc = SVGDocument(source, "x")
                self.assertEqual(doc.document_element.text_content, "\u00b0C")
                self.assertEqual((doc.character_set, doc.charset, doc.input_encoding), (name, name, name))
                self.assertEqual(Document._cast_to(doc.clone_node(True)).value.input_encoding, name)
        made = SVGDocument()
        self.assertEqual(made.character_set, "UTF-8")
        made.navigate(io.BytesIO((declared % "ISO-8859-1").encode("latin-1")), "x")
        self.assertEqual(made.character_set, "ISO-8859-1")

    def test_content_that_does_not_decode_is_refused_quietly(self):
        # libxml2 reports bytes its encoding does not hold on standard error too; a parse says nothing there.
        script = textwrap.dedent('''
            import io
            from pexalo.svg import SVGDocument
            body = "<svg xmlns='http://www.w3.org/2000/svg'/>"
            for raw in [("<?xml version='1.0' encoding='UTF-32'?>" + body).encode(), "\\ufeff".encode("utf-16-le")
                        + ("<?xml version='1.0' encoding='ISO-8859-1'?>" + body).encode("utf-16-le")]:
                try:
                    SVGDocument(io.BytesIO(raw), "x")
                except RuntimeError as e:
                    print(str(e).split(":")[0])
            ''')
        out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True)
        self.assertEqual((out.stdout.split("\n")[:2], out.stderr), (["Proxy error(XmlException)"] * 2, ""))

    def test_content_over_ten_million_bytes_from_memory(self):
        # Eleven texts of a million bytes, then an attribute of 1,200 bytes near the end of the content:
        # the spot where reading the whole content from one buffer gave up ("Huge input lookup").
        path = "M 1 2 " * 200
        text = ('<svg xmlns="%s">' % SVG_NS + ("<text>" + "x" * 999990 + "</text>") * 11 +
                '<path d="%s"/></svg>' % path)
        self.assertGreater(len(text), 10000000)
        for source in [text, io.BytesIO(text.encode())]:
            with self.subTest(type(source).__name__):
                root = SVGDocument(source, "x").document_element
                self.assertEqual(root.child_nodes.length, 12)
                self.assertEqual(root.last_element_child.get_attribute("d"), path)

    def test_files_and_streams_are_read_as_they_are_parsed(self):
        # Files and streams are parsed as they are read, in pieces, inflated as they go when compressed:
        # values across the seams of the pieces read back whole, and what the content holds further on (a
        # NUL after the root, a damaged or short compressed stream) is still found; a damaged stream is
        # reported before markup that is malformed earlier. A stream is read to its end either way.
        value = "".join("M %d %d L 1 2 \u00e9\U0001F600 " % (i, i) for i in range(20000))
        markup = ('<svg xmlns="%s">' % SVG_NS + '<path id="p" d="%s"/>' % value + "<g/>" * 30000 + "</svg>\n").encode()
        packed = gzip.compress(markup)
        damaged = packed[:-8] + bytes(b ^ 0xFF for b in packed[-8:-4]) + packed[-4:]
        cases = [
            ("plain", markup, None),
            ("compressed", packed, None),
            ("UTF-16", markup.decode().encode("utf-16"), None),
            ("NUL after the root", markup + b"\0<junk/>", "XmlException\\): a NUL character at byte %d" % len(markup)),
            ("compressed, cut short", packed[:len(packed) // 2], "XmlException\\): the compressed content is cut short"),
            ("compressed, damaged", damaged, "XmlException\\): the compressed content is damaged"),
            ("malformed, then damaged", gzip.compress(b"<svg><g></svg>" + markup)[:-8] + b"\0" * 8,
             "XmlException\\): the compressed content is damaged"),
        ]
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "f.svg")
            for name, content, error in cases:
                with open(path, "wb") as f:
                    f.write(content)
                stream = io.BytesIO(content)
                for source, load in [("file", lambda: SVGDocument(path)), ("stream", lambda: SVGDocument(stream, "x"))]:
                    with self.subTest(name, source=source):
                        if error is not None:
                            with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(" + error):
                                load()
                        else:
                            doc = load()
                            self.assertEqual(doc.get_element_by_id("p").get_attribute("d"), value)
                            self.assertEqual(doc.document_element.child_element_count, 30001)
                        self.assertEqual(stream.tell(), len(content) if source == "stream" else 0)

    def test_a_stream_that_fails_midway_raises_its_own_error(self):
        # Its first piece is already malformed; the failure of the second is what the caller hears of.
        class Failing(io.RawIOBase):
            def __init__(self):
                self.first = io.BytesIO(b"<svg><g></svg>")

            def readable(self):
                return True

            def readinto(self, buffer):
                if self.first is None:
                    raise OSError("the disk went away")
                first, self.first = self.first, None
                return first.readinto(buffer)

        with self.assertRaisesRegex(OSError, "the disk went away"):
            SVGDocument(Failing(), "x")

    def test_compressed_content_and_texts_are_bounded(self):
        # Inflated content counts against the bound of a plain file, 64 MiB, from every source; every gzip
        # member is read, as gunzip reads them, and bytes after the last that start no member are left
        # unread (the padding of stored files); one text or CDATA section (adjacent ones are one) holds
        # 10,000,000 bytes at most, as an attribute's value does.
        head, tail = ('<svg xmlns="%s">' % SVG_NS).encode(), b"</svg>"
        bound = 64 << 20
        # Content of `size` bytes: texts of 8 MiB of spaces between empty groups.
        sized = lambda size: head + ((b"<g/>" + b" " * ((8 << 20) - 4)) * 9)[:size - len(head) - len(tail)] + tail
        big = "a" * 10000001
        over = "XmlException\\): the compressed content expands beyond 64 MiB$"
        cases = [
            ("at the bound", gzip.compress(sized(bound), 1), None),
            ("past the bound", gzip.compress(sized(bound + 1), 1), over),
            ("two members", gzip.compress(b'<svg xmlns="%s"><g id="a"/>' % SVG_NS.encode()) +
             gzip.compress(b'<g id="b"/></svg>'), None),
            ("a member, then zero padding", gzip.compress(head + tail) + b"\0" * 16, None),
            ("a member, then bytes of no member", gzip.compress(head + tail) + b"junk\n", None),
            ("a member, then a damaged one", gzip.compress(head + tail) + b"\x1f\x8b\x08junk",
             "XmlException\\): the compressed content is damaged"),
            ("text", '<svg xmlns="%s">\n\n<text>%s</text></svg>' % (SVG_NS, big),
             "XmlException\\): a text is longer than 10000000 bytes \\(line 3\\)$"),
            ("compressed text", gzip.compress(('<svg xmlns="%s">\n<text>%s</text></svg>' % (SVG_NS, big)).encode()),
             "XmlException\\): a text is longer than 10000000 bytes \\(line 2\\)$"),
            ("CDATA", '<svg xmlns="%s"><![CDATA[%s]]><![CDATA[%s]]></svg>' % (SVG_NS, big[:5000000], big[:5000001]),
             "XmlException\\): a CDATA section is longer than 10000000 bytes \\(line 1\\)$"),
            ("text at the limit", '<svg xmlns="%s"><text>%s</text></svg>' % (SVG_NS, big[1:]), None),
        ]
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "f.svgz")
            for name, content, error in cases:
                raw = content.encode() if isinstance(content, str) else content
                with open(path, "wb") as f:
                    f.write(raw)
                sources = [("file", lambda: SVGDocument(path)),
                           ("stream", lambda: SVGDocument(io.BytesIO(raw), "x")),
                           ("bytes", lambda: SVGDocument("data:image/svg+xml;base64," + base64.b64encode(raw).decode()))]
                if isinstance(content, str):
                    sources.append(("str", lambda: SVGDocument(content, "x")))
                for source, load in sources:
                    with self.subTest(name, source=source):
                        if error is not None:
                            with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(" + error):
                                load()
                            continue
                        doc = load()
                        if name == "two members":
                            self.assertEqual([g.id for g in doc.document_element.children], ["a", "b"])
                        elif name == "text at the limit":
                            self.assertEqual(len(doc.document_element.text_content), 10000000)
                        elif name == "at the bound":
                            self.assertEqual(doc.document_element.child_element_count, 8)
                        del doc

    def test_an_endless_compressed_stream_stops_at_the_bound(self):
        # A stream of one gzip member that never ends: the read stops once 64 MiB have been inflated.
        class Endless(io.RawIOBase):
            def __init__(self):
                self.packer = zlib.compressobj(1, zlib.DEFLATED, 31)
                self.piece = self.packer.compress(('<svg xmlns="%s">' % SVG_NS).encode())
                self.inflated = 0

            def readable(self):
                return True

            def readinto(self, buffer):
                while not self.piece:
                    self.piece = self.packer.compress(b" " * (1 << 20)) + self.packer.flush(zlib.Z_SYNC_FLUSH)
                    self.inflated += 1 << 20
                view = memoryview(buffer).cast("B")
                n = min(len(view), len(self.piece))
                view[:n], self.piece = self.piece[:n], self.piece[n:]
                return n

        stream = Endless()
        with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(XmlException\): the compressed content expands beyond 64 MiB$"):
            SVGDocument(stream, "x")
        self.assertLessEqual(stream.inflated, 66 << 20)

    def test_origin(self):
        text = '<svg xmlns="%s"/>' % SVG_NS
        for base, origin in [("https://user:pw@Example.TEST:443/a/b.svg?q", "https://example.test"),
                             ("http://example.test:8080/x", "http://example.test:8080"),
                             ("file:///tmp/a.svg", "null"), ("", "null"),
                             # as the URL standard reads the address: ports, hosts and blob: addresses
                             ("http://h:0080/x", "http://h"), ("http://b\u00fccher.test/", "http://xn--bcher-kva.test"),
                             ("http://0x7f.1/", "http://127.0.0.1"), ("blob:https://h:8443/1", "https://h:8443"),
                             ("blob:data:x", "null"), ("http://h:65536/", "null"), ("rel/path", "null")]:
            with self.subTest(base):
                self.assertEqual(SVGDocument(text, base).origin, origin)

    def test_bad_input_names_what_and_where(self):
        cases = [
            (lambda: SVGDocument("<svg>\n<g>\n</svg>", "x"), r"XmlException\): .*\(line 3\)"),
            (lambda: SVGDocument("", "x"), r"XmlException"),
            (lambda: SVGDocument(io.BytesIO(b"\x1f\x8b\x08garbage"), "x"), r"XmlException\): the compressed"),
            # a NUL after the root element is no end of the content
            (lambda: SVGDocument("<svg/>\0<junk/>", "x"), r"XmlException\): a NUL character at byte 6"),
            (lambda: SVGDocument(io.BytesIO(b"<svg/>\n\0"), "x"), r"XmlException\): a NUL character at byte 7"),
            (lambda: SVGDocument(io.BytesIO(b"\x1f\x8b" + gzip.compress(b"<svg/>\0x")[2:]), "x"), r"XmlException\): a NUL"),
            (lambda: SVGDocument("<svg>a\0b</svg>", "x"), r"XmlException"),
            (lambda: SVGDocument("/no/such/file.svg"), r"FileNotFoundException\): Could not find file '/no/such/file.svg'"),
            (lambda: SVGDocument("gopher://example.test/a.svg"), r"NotSupportedException"),
        ]
        for make, pattern in cases:
            with self.subTest(pattern):
                with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(" + pattern):
                    make()
        for encoding in ["utf-16", "utf-16-le", "utf-16-be"]:  # their zero bytes are no NUL characters
            text = '<?xml version="1.0" encoding="%s"?><svg xmlns="http://www.w3.org/2000/svg"><g/></svg>'
            doc = SVGDocument(io.BytesIO((text % encoding.upper()).encode(encoding)), "x")
            self.assertEqual(doc.document_element.child_nodes.length, 1)

    def test_attributes_keep_their_order_namespaces_and_references(self):
        # A long run of attributes, some namespaced and some holding references, arrives whole and in order.
        plain = ['a%d="%d"' % (i, i) for i in range(3000)]
        special = ['my:k="v"', 'r="x &who; y"', 'c="&#38;&#60;"', 'xml:lang="en"']
        text = ('<!DOCTYPE svg [<!ENTITY who "world">]><svg xmlns="%s" xmlns:my="urn:my"><g %s/></svg>'
                % (SVG_NS, " ".join(plain[:1500] + special + plain[1500:])))
        g = SVGDocument(text, "x").document_element.first_element_child
        names = [g.attributes[i].name for i in range(g.attributes.length)]
        self.assertEqual(names, ["a%d" % i for i in range(1500)] + ["my:k", "r", "c", "xml:lang"] +
                         ["a%d" % i for i in range(1500, 3000)])
        self.assertEqual([g.get_attribute("a2999"), g.get_attribute_ns("urn:my", "k"), g.get_attribute("r"),
                          g.get_attribute("c")], ["2999", "v", "x world y", "&<"])
        with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(XmlException\)"):
            SVGDocument('<svg xmlns="%s" %s a7="again"/>' % (SVG_NS, " ".join(plain)), "x")
        # A prefix that nothing declares stays part of the name, in no namespace, so it never meets the
        # attribute of its local name.
        g = SVGDocument('<svg xmlns="%s"><g z="1" foo:z="2"/></svg>' % SVG_NS, "x").document_element.first_element_child
        self.assertEqual([(a.name, a.namespace_uri, a.value) for a in g.attributes], [("z", None, "1"), ("foo:z", None, "2")])
        # Such names are made while the document is read, one after another of the same length, on elements
        # side by side and in replacements: each keeps its own.
        text = ('<!DOCTYPE svg [<!ENTITY e "<g c:z=\'3\' d:z=\'4\'/>">]><svg xmlns="%s" xmlns:u="urn:u">'
                '<g a:z="1"/><g b:z="2" u:z="0"/>&e;<a:g u:z="5" b:z="6"/><b:g/></svg>' % SVG_NS)
        doc = SVGDocument(text, "x")
        self.assertEqual([(e.tag_name, [(a.name, a.namespace_uri) for a in e.attributes])
                          for e in doc.get_elements_by_tag_name("*")][1:],
                         [("g", [("a:z", None)]), ("g", [("b:z", None), ("u:z", "urn:u")]),
                          ("g", [("c:z", None), ("d:z", None)]), ("a:g", [("u:z", "urn:u"), ("b:z", None)]),
                          ("b:g", [])])

    def test_names_inside_an_entity_read_as_outside_it(self):
        # A replacement is read in the scope of its reference: its names have the namespaces declared around
        # it, and a prefix that nothing binds stays part of the name, as in the document itself.
        part = "<use xlink:href='#a' p:q='1' z:w='2' xml:lang='en'><g xmlns:p='urn:in' p:q='3'/><z:k/></use>"
        text = ('<!DOCTYPE svg [<!ENTITY u "%s">]><svg xmlns="%s" xmlns:xlink="http://www.w3.org/1999/xlink" '
                'xmlns:p="urn:p">&u;&u;%s</svg>' % (part, SVG_NS, part))
        root = SVGDocument(text, "x").document_element

        def names(use):
            return [(e.node_name, e.namespace_uri, [(a.name, a.namespace_uri, a.value) for a in element(e).attributes])
                    for e in (use, use.first_child, use.last_child)]

        outside = root.last_child
        self.assertEqual(names(outside)[0], ("use", SVG_NS, [("xlink:href", "http://www.w3.org/1999/xlink", "#a"),
                                                             ("p:q", "urn:p", "1"), ("z:w", None, "2"),
                                                             ("xml:lang", "http://www.w3.org/XML/1998/namespace", "en")]))
        for reference in root.child_nodes[0], root.child_nodes[1]:
            self.assertEqual(names(reference.first_child), names(outside))
            self.assertEqual(element(reference.first_child).outer_html, element(outside).outer_html)

    def test_each_reference_reads_its_replacement_in_its_own_scope(self):
        # The parser reads a replacement once, at its first reference; the names in it still take the
        # namespaces around each reference, not those around the first.
        subset = ('<!DOCTYPE svg [<!ENTITY e "<x><y/></x>"><!ENTITY f "<z>&e;</z>"><!ENTITY g "<p:x p:k=\'1\'/>">'
                  '<!ENTITY h "<x xmlns=\'urn:in\'><p:y/></x>">]>')
        cases = [
            ("default namespaces", '<a xmlns="urn:1">&e;</a><a xmlns="urn:2">&e;</a><a xmlns="">&e;</a>',
             [[("x", "urn:1", []), ("y", "urn:1", [])], [("x", "urn:2", []), ("y", "urn:2", [])],
              [("x", None, []), ("y", None, [])]]),
            ("through another replacement", '<a xmlns="urn:1">&f;</a><a xmlns="urn:2">&f;&e;</a>',
             [[("z", "urn:1", []), ("x", "urn:1", []), ("y", "urn:1", [])],
              [("z", "urn:2", []), ("x", "urn:2", []), ("y", "urn:2", []), ("x", "urn:2", []), ("y", "urn:2", [])]]),
            ("a prefix bound at some", '<a>&g;</a><a xmlns:p="urn:p">&g;</a><a xmlns:p="urn:q">&g;</a><a>&g;</a>',
             [[("p:x", None, [("p:k", None)])], [("p:x", "urn:p", [("p:k", "urn:p")])],
              [("p:x", "urn:q", [("p:k", "urn:q")])], [("p:x", None, [("p:k", None)])]]),
            ("declared inside", '<a xmlns:p="urn:p">&h;</a><a xmlns="urn:2">&h;</a>',
             [[("x", "urn:in", []), ("p:y", "urn:p", [])], [("x", "urn:in", []), ("p:y", None, [])]]),
        ]
        for name, body, expected in cases:
            with self.subTest(name):
                root = SVGDocument('%s<svg xmlns="%s">%s</svg>' % (subset, SVG_NS, body), "x").document_element
                self.assertEqual([[(e.node_name, e.namespace_uri,
                                    [(a.name, a.namespace_uri) for a in e.attributes if not a.name.startswith("xmlns")])
                                   for e in element(a).get_elements_by_tag_name("*")] for a in root.children], expected)

    def test_names_inside_an_entity_take_the_scope_of_each_reference(self):
        # A replacement is read once, but each reference binds its names where it stands: every element and
        # attribute reads as the replacement written in place of that reference would, markup included, and
        # so it does once saved.
        prefixed = [("e", "<p:x p:a='1'/>")]
        nested = [("f", "<p:y p:b='2'/>"), ("e", "<q xmlns:p='urn:in'>&f;</q>")]
        cases = [
            ("bound apart at each reference", prefixed,
             '&e;<g xmlns:p="urn:one">&e;</g><g xmlns:p="urn:two">&e;</g>&e;'),
            ("nested, read first outside", nested, '<g xmlns:p="urn:one">&f;</g>&e;&f;'),
            ("nested, read first inside", nested, '&e;<g xmlns:p="urn:one">&f;</g>'),
            ("in elements that declare the prefix beside attributes", prefixed,
             '<p:g xmlns:p="urn:one" p:b="2">&e;<p:h xmlns:p="urn:two" p:c="3">&e;</p:h></p:g>'),
            ("declared by a default", prefixed, '<h xmlns:p="urn:one">&e;</h><g>&e;</g>',
             "<!ATTLIST g xmlns:p CDATA 'urn:d'>"),
            ("declared through references", [("u", "urn:u")] + prefixed,
             '<g xmlns:p="&u;">&e;</g><g xmlns:p="urn:two">&e;</g>'),
            ("attributes of one name at one reference only", [("e", "<x p:k='1' q:k='2'/>")],
             '<g xmlns:p="urn:one" xmlns:q="urn:one">&e;</g><g xmlns:p="urn:one" xmlns:q="urn:two">&e;</g>'
             '<g xmlns:p="urn:one" xmlns:q="urn:one">&e;</g>'),
            # Names that a start tag reads whole, with no prefix (p:-x), read first where no default namespace
            # is in scope, where the replacement's tree holds them as it holds a name whose prefix is unbound.
            ("names read whole", [("e", "<p:-x p:-k='1'/><p:1x/>")],
             '<g xmlns="">&e;</g><g xmlns:p="urn:one">&e;</g>'),
        ]

        def names(doc):
            return [(e.node_name, e.namespace_uri, [(a.name, a.namespace_uri, a.value) for a in e.attributes])
                    for e in doc.get_elements_by_tag_name("*")]

        for name, entities, body, *declarations in cases:
            with self.subTest(name):
                doctype = "<!DOCTYPE svg [%s%s]>" % ("".join(declarations),
                                                      "".join('<!ENTITY %s "%s">' % e for e in entities))
                written = body
                while "&" in written:
                    for key, text in entities:
                        written = written.replace("&%s;" % key, text)
                doc = SVGDocument(doctype + '<svg xmlns="%s">%s</svg>' % (SVG_NS, body), "x")
                outside = SVGDocument(doctype + '<svg xmlns="%s">%s</svg>' % (SVG_NS, written), "x")
                self.assertEqual(names(doc), names(outside))
                self.assertEqual(markup(doc), markup(outside))
                with tempfile.TemporaryDirectory() as folder:
                    saved, saved_outside = os.path.join(folder, "a.svg"), os.path.join(folder, "b.svg")
                    doc.save(saved)
                    outside.save(saved_outside)
                    self.assertEqual(names(SVGDocument(saved)), names(SVGDocument(saved_outside)))

    def test_declarations_bind_their_values_with_references_replaced(self):
        # Drawings often declare their namespaces through entities. Every name that such a declaration binds,
        # in the document and in each replacement, takes the value with its references replaced; so does the
        # declaration itself, and a saved document reads back the same.
        subset = ('<!DOCTYPE svg [<!ENTITY ns_svg "%s"><!ENTITY ns_xlink "%s"><!ENTITY u "urn:u"><!ENTITY none "">'
                  '<!ENTITY part "<q:k xmlns:q=\'&u;\' q:a=\'1\' xlink:href=\'#p\'/>">]>' % (SVG_NS, XLINK_NS))
        svg = ("svg", SVG_NS, [("xmlns", XMLNS_NS, SVG_NS), ("xmlns:xlink", XMLNS_NS, XLINK_NS)])
        part = ("q:k", "urn:u", [("xmlns:q", XMLNS_NS, "urn:u"), ("q:a", "urn:u", "1"), ("xlink:href", XLINK_NS, "#p")])
        cases = [
            ("entities", '<svg xmlns="&ns_svg;" xmlns:xlink="&ns_xlink;"><use xlink:href="#p"/></svg>',
             [svg, ("use", SVG_NS, [("xlink:href", XLINK_NS, "#p")])]),
            ("replacements", '<svg xmlns="&ns_svg;" xmlns:xlink="&ns_xlink;">&part;<g>&part;</g></svg>',
             [svg, part, ("g", SVG_NS, []), part]),
            ("characters", '<svg xmlns="%s"><p:k xmlns:p="urn:a&amp;b&#38;c" p:a="1"/></svg>' % SVG_NS,
             [("svg", SVG_NS, [("xmlns", XMLNS_NS, SVG_NS)]),
              ("p:k", "urn:a&b&c", [("xmlns:p", XMLNS_NS, "urn:a&b&c"), ("p:a", "urn:a&b&c", "1")])]),
            ("no namespace", '<svg xmlns="&ns_svg;"><g xmlns="&none;"/></svg>',
             [("svg", SVG_NS, [("xmlns", XMLNS_NS, SVG_NS)]), ("g", None, [("xmlns", XMLNS_NS, "")])]),
        ]

        def names(doc):
            return [(e.node_name, e.namespace_uri, [(a.name, a.namespace_uri, a.value) for a in e.attributes])
                    for e in doc.get_elements_by_tag_name("*")]

        for name, text, expected in cases:
            with self.subTest(name):
                doc = SVGDocument(subset + text, "x")
                self.assertEqual(names(doc), expected)
                self.assertIsInstance(doc.root_element, SVGSVGElement)
                with tempfile.TemporaryDirectory() as folder:
                    path = os.path.join(folder, "a.svg")
                    doc.save(path)
                    self.assertEqual(names(SVGDocument(path)), expected)
        # Two names of one namespace and local name can't both be the attribute of that name, however they meet:
        # as written, once their namespaces are read, or where a default meets the start tag's own or another
        # default. The later one keeps its value under its written name in no namespace, as a name whose
        # prefix nothing binds does, and a saved document reads back the same.
        a_first, b_first = [("a:k", "urn:u", "1"), ("b:k", None, "2")], [("b:k", "urn:u", "2"), ("a:k", None, "1")]
        twice = [("&u;", "", '<g a:k="1" b:k="2"/>', a_first), ("urn:u", "", '<g a:k="1" b:k="2"/>', a_first),
                 ("urn:u", "", '<g b:k="2" xml:lang="en" a:k="1"/>',
                  [("b:k", "urn:u", "2"), ("xml:lang", XML_NS, "en"), ("a:k", None, "1")]),
                 ("urn:u", '<!ATTLIST g a:k CDATA "1">', '<g b:k="2"/>', b_first),
                 ("urn:u", '<!ATTLIST g a:k CDATA "1" b:k CDATA "2">', "<g/>", a_first),
                 ("urn:u", '<!ATTLIST g a:k CDATA "1"><!ENTITY t "<g b:k=\'2\'/>">', "&t;", b_first)]
        for a, declared, body, expected in twice:
            with self.subTest(a=a, declared=declared, body=body):
                text = (subset.replace("]>", declared + "]>") +
                        '<svg xmlns="&ns_svg;" xmlns:a="%s" xmlns:b="urn:u">%s</svg>' % (a, body))
                doc = SVGDocument(text, "x")
                g = doc.get_elements_by_tag_name("g")[0]
                self.assertEqual([(n.name, n.namespace_uri, n.value) for n in g.attributes], expected)
                self.assertEqual(g.get_attribute_ns("urn:u", "k"), expected[0][2])
                with tempfile.TemporaryDirectory() as folder:
                    path = os.path.join(folder, "a.svg")
                    doc.save(path)
                    g = SVGDocument(path).get_elements_by_tag_name("g")[0]
                    self.assertEqual([(n.name, n.namespace_uri, n.value) for n in g.attributes], expected)
        # The reserved namespaces, which a declaration written as it stands can't bind, can't be bound so
        # either; the xml prefix may still be declared with its own.
        xml_ns = "http://www.w3.org/XML/1998/namespace"
        refused = [(xml_ns, '<p:h xmlns:p="&v;"/>', "reuse of the xml namespace name is forbidden"),
                   (xml_ns, '<h xmlns="&v;"/>', "xml namespace URI cannot be the default namespace"),
                   (XMLNS_NS, '<p:h xmlns:p="&v;"/>', "reuse of the xmlns namespace name is forbidden"),
                   (XMLNS_NS, '<h xmlns="&v;"/>', "reuse of the xmlns namespace name is forbidden"),
                   (XMLNS_NS, '&e;', "reuse of the xmlns namespace name is forbidden")]
        for uri, body, message in refused:
            with self.subTest(uri=uri, body=body):
                subset = '<!DOCTYPE svg [<!ENTITY v "%s"><!ENTITY e "<h xmlns=\'&v;\'/>">]>' % uri
                with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(XmlException\): %s \(line 1\)$" % message):
                    SVGDocument(subset + '<svg xmlns="%s">%s</svg>' % (SVG_NS, body), "x")
        doc = SVGDocument('<!DOCTYPE svg [<!ENTITY v "%s">]><svg xmlns="%s"><xml:h xmlns:xml="&v;"/></svg>'
                          % (xml_ns, SVG_NS), "x")
        self.assertEqual(doc.document_element.first_child.namespace_uri, xml_ns)
        # Nor can a default of the document type, which libxml2 applies unchecked, bind them or the reserved
        # prefixes, in the document or in a replacement.
        defaulted = [("xmlns:p", XMLNS_NS, "reuse of the xmlns namespace name is forbidden"),
                     ("xmlns", xml_ns, "xml namespace URI cannot be the default namespace"),
                     ("xmlns:xml", "urn:x", "xml namespace prefix mapped to wrong URI"),
                     ("xmlns:xmlns", "urn:x", "redefinition of the xmlns prefix is forbidden")]
        for name, uri, message in defaulted:
            for body in "<h/>", "&e;":
                with self.subTest(name=name, body=body):
                    subset = '<!DOCTYPE svg [<!ATTLIST h %s CDATA "%s"><!ENTITY e "<h/>">]>' % (name, uri)
                    with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(XmlException\): %s \(line 1\)$" % message):
                        SVGDocument(subset + '<svg xmlns="%s">%s</svg>' % (SVG_NS, body), "x")
        # Written as they stand they are refused too, rather than left out with the names in their scope read
        # otherwise; and so is a prefix declared to no namespace, which Namespaces in XML 1.0 forbids (XML 1.1
        # reads it as undeclaring the prefix, which this reader can't).
        empty = "xmlns:p: Empty XML namespace is not allowed"
        refused = [("", '<p:h xmlns:p="%s"/>' % xml_ns, "xml namespace URI mapped to wrong prefix"),
                   ("", '<h xmlns="%s"/>' % xml_ns, "xml namespace URI cannot be the default namespace"),
                   ("", '<p:h xmlns:p="%s"/>' % XMLNS_NS, "reuse of the xmlns namespace name is forbidden"),
                   ("", '<h xmlns:xmlns="urn:x"/>', "redefinition of the xmlns prefix is forbidden"),
                   ("", '<h xmlns:p=""/>', empty),
                   ("", '<g xmlns:p="urn:p"><g xmlns:p=""><p:h/></g></g>', empty),
                   ("", '<h xmlns:p="&none;"/>', empty),
                   ("", '&g;', empty),
                   ('<?xml version="1.1"?>', '<h xmlns:p=""/>', "xmlns:p: undeclaring a prefix is not supported")]
        for prolog, body, message in refused:
            with self.subTest(body=body, prolog=prolog):
                subset = '<!DOCTYPE svg [<!ENTITY none ""><!ENTITY g "<h xmlns:p=\'\'/>">]>'
                with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(XmlException\): %s \(line 1\)$" % message):
                    SVGDocument(prolog + subset + '<svg xmlns="%s">%s</svg>' % (SVG_NS, body), "x")
        # The xml prefix keeps its namespace whatever a declaration of it says.
        doc = SVGDocument('<svg xmlns="%s" xmlns:xml="urn:x" xmlns:p="urn:p"><g xmlns="" xml:k="v"/></svg>'
                          % (SVG_NS), "x")
        self.assertEqual(doc.document_element.lookup_namespace_uri("p"), "urn:p")
        self.assertEqual(doc.document_element.first_element_child.get_attribute_ns(xml_ns, "k"), "v")

    def test_a_reference_that_nothing_declares_stays_where_it_stands(self):
        # Where the declarations are not all read, a reference that nothing declares is kept as written: in
        # content as a node, in an attribute value as the value's text, which adds no node beside the element.
        # A saved document reads back the same (its subset keeps its references to parameter entities).
        for doctype in ['<!DOCTYPE svg SYSTEM "x.dtd">', '<!DOCTYPE svg [<!ENTITY % p ""> %p;]>',
                        '<!DOCTYPE svg [<!ENTITY % p SYSTEM "x.dtd"> %p;]>']:
            with self.subTest(doctype):
                text = doctype + '<svg xmlns="%s">&a;<g t="x&b;y" u="&c;&amp;&b;"/></svg>' % SVG_NS
                doc = SVGDocument(text, "x")
                with tempfile.TemporaryDirectory() as folder:
                    path = os.path.join(folder, "a.svg")
                    doc.save(path)
                    for loaded in [doc, SVGDocument(path)]:
                        root = loaded.document_element
                        self.assertEqual([(n.node_name, n.node_type) for n in root.child_nodes], [("a", 5), ("g", 1)])
                        g = root.first_element_child
                        self.assertEqual((g.get_attribute("t"), g.get_attribute("u")), ("x&b;y", "&c;&&b;"))

    def test_no_external_entity_is_loaded(self):
        doc = SVGDocument(fixture("external_entity.svg"))
        self.assertNotIn("TOP-SECRET", doc.document_element.text_content)

    def test_entity_expansion_is_bounded(self):
        lines = ['<!ENTITY e0 "%s">' % ("x" * 100)]
        for i in range(1, 10):
            lines.append('<!ENTITY e%d "%s">' % (i, ("&e%d;" % (i - 1)) * 10))
        text = '<!DOCTYPE svg [%s]><svg xmlns="%s"><text>&e9;</text></svg>' % ("".join(lines), SVG_NS)
        with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(XmlException\)"):
            SVGDocument(text, "x")
        # Depth inside a replacement counts from the reference, whose line the error names.
        nest = "<g>" * 200 + "</g>" * 200
        deep = '<!DOCTYPE svg [<!ENTITY d "%s">]>\n<svg xmlns="%s">\n%s&d;%s</svg>' % (nest, SVG_NS, "<g>" * 100, "</g>" * 100)
        with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(XmlException\): elements nest deeper than 256 levels \(line 3\)"):
            SVGDocument(deep, "x")
        # However far past the limit, the nesting is refused by the limit's own words and line.
        for depth in (256, 257, 300, 5000):
            with self.subTest(depth=depth):
                text = '<svg xmlns="%s">\n%s%s</svg>' % (SVG_NS, "<g>" * depth, "</g>" * depth)
                with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(XmlException\): elements nest deeper than 256 levels \(line 2\)$"):
                    SVGDocument(text, "x")


    def test_the_attributes_of_one_element_are_bounded(self):
        # Each attribute of a start tag costs the parser a look at every one before it: past the limit the
        # element is refused, however far past, before that cost is paid for the rest of the tag.
        def attributes(count, quote='"'):
            return " ".join("a%d=%s%d%s" % (i, quote, i, quote) for i in range(count))

        def declarations(count):
            return " ".join('xmlns:p%d="urn:%d"' % (i, i) for i in range(count))

        def entity(count):
            return '<!DOCTYPE svg [<!ENTITY e "<rect %s/>">]><svg xmlns="%s">&e;&e;</svg>' % (attributes(count, "'"), SVG_NS)

        def of_every_kind(count):  # one default and the rest written, beside six declarations counted apart
            return ('<!DOCTYPE svg [<!ATTLIST rect b CDATA "x">]><svg xmlns="%s"><rect %s %s/></svg>'
                    % (SVG_NS, declarations(6), attributes(count - 1)))

        loaded = [
            ("the limit", '<svg xmlns="%s"><rect %s/></svg>' % (SVG_NS, attributes(65536)), 65536),
            ("of every kind", of_every_kind(65536), 65536 + 6),
            ("as many declarations beside", '<svg xmlns="%s"><rect %s %s/></svg>'
             % (SVG_NS, declarations(65535), attributes(65536)), 65535 + 65536),
            ("in a replacement", entity(65536), 65536),
        ]
        for name, text, count in loaded:
            with self.subTest(name):
                self.assertEqual(SVGDocument(text, "x").get_elements_by_tag_name("rect")[0].attributes.length, count)
        line = r"an element has more than 65536 attributes \(line 1\)$"
        refused = [
            ("one past", of_every_kind(65537), line),
            ("far past", '<svg xmlns="%s"><rect %s/></svg>' % (SVG_NS, attributes(1000000)), line),
            ("declarations far past", '<svg xmlns="%s"><g %s/></svg>' % (SVG_NS, declarations(200000)),
             r"more than 65536 namespace declarations are in scope$"),
            ("in a replacement", entity(65537), line),
            ("declared", '<!DOCTYPE svg [<!ATTLIST rect %s>]><svg xmlns="%s"/>'
             % (" ".join("a%d CDATA #IMPLIED" % i for i in range(65537)), SVG_NS),
             r"the document type declares more than 65536 attributes of one element$"),
        ]
        for name, text, message in refused:
            with self.subTest(name):
                with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(XmlException\): " + message):
                    SVGDocument(text, "x")

    def test_references_of_modest_expansion_load_and_amplification_is_refused(self):
        # A replacement is weighed by what it expands to, not by the references it holds against the markup
        # read before it: sound documents of modest expansion load, in content and in values alike, while
        # loops and amplification are refused.
        def levels(count, fan, leaf):
            lines = ['<!ENTITY e0 "%s">' % leaf]
            lines += ['<!ENTITY e%d "%s">' % (i, ("&e%d;" % (i - 1)) * fan) for i in range(1, count + 1)]
            return '<!DOCTYPE svg [%s]><svg xmlns="%s">' % ("".join(lines), SVG_NS)

        def sizes(doc):
            text = doc.get_elements_by_tag_name("text")[0]
            return len(text.text_content), len(text.get_attribute("v") or ""), doc.get_elements_by_tag_name("g").length

        cases = [
            ("two levels of seven", levels(2, 7, "x") + "<text>&e2;</text>", (49, 0, 0)),
            ("two levels of seven, late", levels(2, 7, "x") + "<g/>" * 5000 + "<text>&e2;</text>", (49, 0, 5000)),
            ("a hundred kilobytes", levels(4, 10, "x" * 10) + "<text>&e4;</text>", (100000, 0, 0)),
            ("in a value", levels(3, 10, "x" * 10) + '<text v="&e3;">&e1;</text>', (100, 10000, 0)),
            ("elements", levels(3, 10, "<g/>") + "<text/>&e3;", (0, 0, 1000)),
        ]
        for name, text, expected in cases:
            with self.subTest(name):
                self.assertEqual(sizes(SVGDocument(text + "</svg>", "x")), expected)
        loops = '<!DOCTYPE svg [<!ENTITY a "&b;"><!ENTITY b "x&a;"><!ENTITY c "&c;">]><svg xmlns="%s">' % SVG_NS
        refused = [
            ("laughs", levels(9, 10, "x" * 10) + "&e9;", "entity references expand to more than 16777216 bytes"),
            ("laughs in a value", levels(8, 10, "x" * 10) + '<g v="&e8;"/>', "an attribute value is longer than"),
            ("laughs of elements", levels(7, 10, "<g/>") + "&e7;", "entity references expand to more than"),
            ("a loop", loops + "&a;", "Detected an entity reference loop"),
            ("a loop in a value", loops + '<g v="&a;"/>', "Detected an entity reference loop"),
            ("itself", loops + "<g>&c;</g>", "Detected an entity reference loop"),
        ]
        for name, text, message in refused:
            with self.subTest(name):
                with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(XmlException\): " + message):
                    SVGDocument(text + "</svg>", "x")
        # A replacement that refers to itself is a loop however many references it holds and whatever else it
        # holds, markup in error too.
        for entity in ["<g/>&r;&r;</x", "<g>&r;&r;&r;", "a&r;&r;", "<g/>&q;&q;"]:
            with self.subTest(entity=entity):
                text = '<!DOCTYPE svg [<!ENTITY q "&r;"><!ENTITY r "%s">]><svg xmlns="%s">&r;</svg>' % (entity, SVG_NS)
                with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(XmlException\): Detected an entity reference loop \(line 1\)$"):
                    SVGDocument(text, "x")
        # A long value that the input holds once and hands to many elements, by a default or a replacement.
        value = "x" * 100000
        given = [('<!DOCTYPE svg [<!ATTLIST g a CDATA "%s">]>' % value, "<g/>", "attribute defaults and entity"),
                 ('<!DOCTYPE svg [<!ENTITY e "<g a=\'%s\'/>">]>' % value, "&e;", "entity")]
        for subset, each, message in given:
            with self.subTest(each):
                doc = SVGDocument(subset + '<svg xmlns="%s">%s</svg>' % (SVG_NS, each * 100), "x")
                self.assertEqual(doc.get_elements_by_tag_name("g")[99].get_attribute("a"), value)
                with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(XmlException\): %s references expand to more than 16777216 bytes$" % message):
                    SVGDocument(subset + '<svg xmlns="%s">%s</svg>' % (SVG_NS, each * 200), "x")
        # Many nodes of nothing cost as much: empty attributes and namespace declarations given by a default or
        # a replacement to many elements, and references to an empty entity in a value. Each is refused where
        # it passes the bound, the rest of the document unread (an error further on is not reached).
        empty = "".join('<!ENTITY e%d "%s">' % (i, ("&e%d;" % (i - 1)) * 10) for i in range(1, 8))
        many = " ".join("a%d=''" % i for i in range(1000))
        declarations = " ".join("xmlns:p%d='u'" % i for i in range(1000))
        nothing = [
            ('<!ATTLIST g %s>' % many.replace("=''", ' CDATA ""'), "<g/>" * 1000, "attribute defaults and entity"),
            ('<!ATTLIST g %s>' % declarations.replace("='u'", ' CDATA "u"'), "<g/>" * 1000, "attribute defaults and entity"),
            # Declared after a reference to a parameter entity that is not read, they are left out of every
            # element, which the parser makes them for all the same.
            ('<!ENTITY %% x SYSTEM "x.dtd">%%x;<!ATTLIST g %s>' % many.replace("=''", ' CDATA ""'), "<g/>" * 1000,
             "attribute defaults and entity"),
            ('<!ENTITY r "<g %s/>">' % many, "&r;" * 1000, "entity"),
            ('<!ENTITY r "<g %s/>">' % declarations, "&r;" * 1000, "entity"),
            ('<!ENTITY e0 "">' + empty, '<g v="&e7;"/>', "entity"),
            ('<!ENTITY e0 "">' + empty, '<p:g xmlns:p="urn:&e7;"/>', "entity"),
        ]
        for subset, body, message in nothing:
            with self.subTest(subset[:40], body=body[:20]):
                with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(XmlException\): %s references expand to more than 16777216 bytes$" % message):
                    SVGDocument('<!DOCTYPE svg [%s]><svg xmlns="%s">%s<g></svg>' % (subset, SVG_NS, body), "x")
        doc = SVGDocument('<!DOCTYPE svg [<!ATTLIST g %s>]><svg xmlns="%s">%s</svg>'
                          % (" ".join('a%d CDATA ""' % i for i in range(5)), SVG_NS, "<g/>" * 20000), "x")
        self.assertEqual(doc.get_elements_by_tag_name("g")[19999].attributes.length, 5)


class RoundTripTest(unittest.TestCase):
    def test_load_save_load_loses_nothing(self):
        doc = SVGDocument(fixture("everything.svg"))
        with tempfile.TemporaryDirectory() as folder:
            first = os.path.join(folder, "1.svg")
            doc.save(first)
            with open(first, encoding="utf-8") as f:
                saved = f.read()
            again = SVGDocument(first)
            second = os.path.join(folder, "2.svg")
            again.save(second)
            with open(second, encoding="utf-8") as f:
                self.assertEqual(f.read(), saved)
        for piece in ['<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN"', '<!ENTITY who "world">',
                      '<?xml-stylesheet href="style.css" type="text/css"?>', "<!-- before the root -->",
                      'xmlns:my="urn:example:my"', '<my:data my:key="v" xml:lang="en">hello &who; &amp; \U0001F600 &lt;tag&gt;',
                      "<![CDATA[ rect > g { fill: red } ]]>", 'attr="a&#10;b&#9;c&quot;"',
                      '<g xmlns="urn:other"><inner/></g>', "<?target some data?>", 'standalone="no"']:
            self.assertIn(piece, saved)
        data = doc.document_element.first_element_child
        self.assertEqual((data.namespace_uri, data.prefix, data.local_name), ("urn:example:my", "my", "data"))
        # The markup of a part carries the replacement of the references that only the doctype declares.
        self.assertIn("hello world &amp;", data.outer_html)
        self.assertEqual(SVGDocument(data.outer_html, "x").document_element.text_content, data.text_content)
        self.assertEqual(data.text_content, "hello world & \U0001F600 <tag>")
        self.assertEqual(data.get_attribute_ns("http://www.w3.org/XML/1998/namespace", "lang"), "en")

    def test_internal_subset_holds_each_declaration_once_a_line(self):
        # Notations and references to parameter entities among them, in source order; a name declared again
        # keeps its first declaration.
        declarations = ['<!NOTATION png SYSTEM "image/png">', '<!ELEMENT g ANY>',
                        '<!ATTLIST g a CDATA #IMPLIED>', '<!ENTITY e "x">', '<!NOTATION gif PUBLIC "-//gif">',
                        '<!ENTITY % i "<!ENTITY f \'z\'>">', "%i;", '<!ENTITY f "z">', "%i;",
                        '<!ENTITY % u "<!ENTITY v \'w\'>">', '<!ENTITY % c "&#37;u;">', "%c;", '<!ENTITY v "w">',
                        '<!ENTITY p SYSTEM "p.png" NDATA png>', "<!-- c -->", '<!ENTITY % x SYSTEM "x.dtd">', "%x;",
                        '<!ELEMENT h (g)*>']
        again = ['<!NOTATION png SYSTEM "other">', '<!ENTITY e "y">', '<!ATTLIST g a CDATA "d">']
        text = '<!DOCTYPE svg [\n%s\n]><svg xmlns="%s">&e;</svg>' % ("\n\n".join(declarations[:5] + again + declarations[5:]), SVG_NS)
        # A reference again with only a name declared again since the last one adds nothing, and is not kept.
        text = text.replace("\n%i;\n", "\n%i;\n<!ENTITY e 'w'>%i;\n", 2)
        doc = SVGDocument(text, "x")
        self.assertEqual(doc.doctype.internal_subset.split("\n"), declarations)
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "a.svg")
            doc.save(path)
            self.assertEqual(SVGDocument(path).doctype.internal_subset, doc.doctype.internal_subset)

    def test_attribute_list_declarations_default_attributes(self):
        # Those the internal subset declares before any parameter entity it does not read apply, in the
        # document and in entity replacements, as the start tag's own attributes would.
        cases = [
            ('<!ATTLIST g fill CDATA "red" r CDATA #REQUIRED i CDATA #IMPLIED f CDATA #FIXED "x">', "<g/><g fill='b'/>",
             [[("", "fill", "red"), ("", "f", "x")], [("", "fill", "b"), ("", "f", "x")]]),
            ('<!ATTLIST g xlink:href CDATA "#a">', "<g/>", [[(XLINK_NS, "xlink:href", "#a")]]),
            ('<!ENTITY w "world"><!ATTLIST g t CDATA "hello &w;">', "<g/>", [[("", "t", "hello world")]]),
            ('<!ENTITY e "<g/>"><!ATTLIST g t CDATA "v">', "&e;", [[("", "t", "v")]]),
            ('<!ENTITY % i "<!ATTLIST g c CDATA \'4\'>"> %i; <!ATTLIST g d CDATA "5">', "<g/>",
             [[("", "c", "4"), ("", "d", "5")]]),
            ('<!ATTLIST g a CDATA "1"><!ENTITY % x SYSTEM "x.dtd"> %x; <!ATTLIST g a CDATA "2" b CDATA "3">', "<g/>",
             [[("", "a", "1")]]),
            ('<!ENTITY % i ""> %i; <!ATTLIST g a CDATA "1"> %undeclared; <!ATTLIST g b CDATA "3">', "<g/>",
             [[("", "a", "1")]]),
        ]
        for subset, body, expected in cases:
            with self.subTest(subset):
                text = '<!DOCTYPE svg [%s]><svg xmlns="%s" xmlns:xlink="%s">%s</svg>' % (subset, SVG_NS, XLINK_NS, body)
                doc = SVGDocument(text, "x")
                found = [[(a.namespace_uri or "", a.name, a.value) for a in g.attributes]
                         for g in doc.document_element.get_elements_by_tag_name("g")]
                self.assertEqual(found, expected)

    def test_a_name_that_a_start_tag_reads_whole_stays_whole_wherever_it_comes_from(self):
        # A start tag reads a name whose colon no prefix and local name surround as one name of no namespace;
        # given by the document type, in the document or in a replacement, or set through the object model,
        # it is the same name, declares nothing, yields to the start tag's own as a default does, and saves
        # to markup that reads back with it.
        for name in ["p:", "a:", "p::k", "xmlns:", "xmlns::w", "xmlns:1"]:
            given = "<g %s='v'/>" % name
            sources = [
                ("start tag", "", given),
                ("default", "<!ATTLIST g %s CDATA 'v'>" % name, "<g/>"),
                ("default in a replacement", "<!ATTLIST g %s CDATA 'v'><!ENTITY e '<g/>'>" % name, "&e;"),
                ("start tag and default", "<!ATTLIST g %s CDATA 'd'>" % name, given),
                ("both in a replacement", "<!ATTLIST g %s CDATA 'd'><!ENTITY e \"%s\">" % (name, given), "&e;"),
                ("set", "", "<g/>"),
            ]
            for how, subset, body in sources:
                with self.subTest(name=name, source=how):
                    if name == "xmlns:1" and how != "set":
                        continue  # not a name that the document type may declare
                    text = ('<!DOCTYPE svg [%s]><svg xmlns="%s" xmlns:p="urn:p">%s<p:h/></svg>'
                            % (subset, SVG_NS, body))
                    doc = SVGDocument(text, "x")
                    g = doc.get_elements_by_tag_name("g")[0]
                    if how == "set":
                        g.set_attribute(name, "v")
                    for read in doc, SVGDocument(doc.document_element.outer_html, "x"):
                        g = read.get_elements_by_tag_name("g")[0]
                        self.assertEqual([(a.name, a.prefix, a.local_name, a.namespace_uri, a.value)
                                          for a in g.attributes], [(name, None, name, None, "v")])
                        self.assertEqual((g.namespace_uri, read.get_elements_by_tag_name("p:h")[0].namespace_uri),
                                         (SVG_NS, "urn:p"))

    def test_save_formats(self):
        doc = SVGDocument('<svg xmlns="%s"><g/></svg>' % SVG_NS, "x")
        with tempfile.TemporaryDirectory() as folder:
            plain, packed = os.path.join(folder, "a.svg"), os.path.join(folder, "a.svgz")
            doc.save(plain, SVGSaveFormat.SVG)
            doc.save(packed, SVGSaveFormat.SVGZ)
            with open(plain, "rb") as f:
                text = f.read()
            with open(packed, "rb") as f:
                self.assertEqual(gzip.decompress(f.read()), text)
            self.assertTrue(text.startswith(b'<?xml version="1.0" encoding="UTF-8"?>'))
            self.assertEqual(markup(SVGDocument(packed)), markup(doc))

    def test_created_nodes_get_their_namespace_declarations(self):
        doc = SVGDocument()
        root = doc.document_element
        other = doc.create_element_ns("urn:x", "x:thing")
        other.set_attribute_ns("urn:y", "y:flag", "1")
        other.set_attribute_ns("urn:z", "plain", "2")
        root.append_child(other)
        unspaced = doc.create_element_ns(None, "bare")
        other.append_child(unspaced)
        reloaded = element(SVGDocument(root.outer_html, "x").document_element.first_child)
        self.assertEqual((reloaded.namespace_uri, reloaded.local_name), ("urn:x", "thing"))
        self.assertEqual(reloaded.get_attribute_ns("urn:y", "flag"), "1")
        self.assertEqual(reloaded.get_attribute_ns("urn:z", "plain"), "2")
        self.assertIsNone(reloaded.first_child.namespace_uri)

    def test_the_reserved_namespaces_are_written_as_xml_allows(self):
        # The XML namespace takes its own prefix, which nothing may declare; no prefix may be bound to it or
        # to the xmlns namespace, nor unbound; an element in the xmlns namespace has no markup at all.
        xml_ns, xmlns = "http://www.w3.org/XML/1998/namespace", "http://www.w3.org/2000/xmlns/"
        for qualified_name in ("p:g", "g", "xml:g"):
            with self.subTest(element=qualified_name):
                doc = SVGDocument()
                inner = doc.create_element_ns(xml_ns, qualified_name)
                inner.append_child(doc.create_element("c"))
                doc.document_element.append_child(inner)
                markup = doc.document_element.outer_html
                self.assertEqual(markup, '<svg xmlns="%s"><xml:g><c/></xml:g></svg>' % SVG_NS)
                reloaded = SVGDocument(markup, "x").document_element.first_child
                self.assertEqual((reloaded.namespace_uri, reloaded.local_name), (xml_ns, "g"))
        for name, value in (("xmlns:xml", "urn:x"), ("xmlns:xml", xml_ns), ("xmlns:p", xml_ns), ("xmlns:p", xmlns),
                            ("xmlns", xml_ns), ("xmlns:xmlns", "urn:x"), ("xmlns:p", "")):
            with self.subTest(declaration=name, value=value):
                doc = SVGDocument()
                circle = doc.create_element("circle")
                doc.document_element.append_child(circle)
                circle.set_attribute_ns(xmlns, name, value)
                self.assertEqual(doc.document_element.outer_html, '<svg xmlns="%s"><circle/></svg>' % SVG_NS)
        doc = SVGDocument()
        doc.document_element.append_child(doc.create_element_ns(xmlns, "xmlns:g"))
        with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(DOMException\): InvalidStateError"):
            doc.document_element.outer_html

    def test_declaration_attributes_never_contradict_the_names(self):
        # An attribute that reads back as a namespace declaration is written once per prefix, and never
        # where it would move the element or its attributes to another namespace.
        xmlns = "http://www.w3.org/2000/xmlns/"
        cases = [
            ("default, another namespace", lambda c: c.set_attribute("xmlns", "urn:other")),
            ("default, the same namespace", lambda c: c.set_attribute("xmlns", SVG_NS)),
            ("default by namespace", lambda c: c.set_attribute_ns(xmlns, "xmlns", "urn:other")),
            ("default twice", lambda c: (c.set_attribute("xmlns", SVG_NS),
                                         c.set_attribute_ns(xmlns, "xmlns", "urn:other"))),
            ("prefix in use", lambda c: c.set_attribute("xmlns:a", "urn:other")),
            ("prefix in use by namespace", lambda c: c.set_attribute_ns(xmlns, "xmlns:a", "urn:other")),
        ]
        for name, change in cases:
            with self.subTest(name):
                doc = SVGDocument('<svg xmlns="%s" xmlns:a="urn:a"><circle a:k="1"/></svg>' % SVG_NS, "x")
                circle = doc.get_elements_by_tag_name("circle")[0]
                change(circle)
                markup = doc.document_element.outer_html
                reloaded = SVGDocument(markup, "x").get_elements_by_tag_name("circle")[0]
                self.assertEqual(reloaded.namespace_uri, SVG_NS, markup)
                self.assertEqual(reloaded.get_attribute_ns("urn:a", "k"), "1", markup)
        doc = SVGDocument('<svg xmlns="%s"><circle/></svg>' % SVG_NS, "x")
        circle = doc.get_elements_by_tag_name("circle")[0]
        circle.set_attribute("xmlns:b", "urn:b")
        circle.set_attribute_ns("urn:b", "b:flag", "2")
        reloaded = SVGDocument(doc.document_element.outer_html, "x").get_elements_by_tag_name("circle")[0]
        self.assertEqual(reloaded.get_attribute_ns("urn:b", "flag"), "2")

    def test_a_saved_reference_is_to_an_entity_the_document_declares(self):
        # A reference whose entity the saved markup does not declare is written as its replacement: it was
        # made by name alone or came from another document, and would leave a file that can't be read.
        source = SVGDocument('<!DOCTYPE svg [<!ENTITY e "E<g/>">]><svg xmlns="%s"><g id="g">&e;</g></svg>'
                             % SVG_NS, "x")
        cases = [
            ("moved in", "", lambda doc: source.get_element_by_id("g").clone_node(True), '<g id="g">E<g/></g>'),
            ("imported", "", lambda doc: doc.import_node(source.get_element_by_id("g"), True),
             '<g id="g">E<g/></g>'),
            ("made by name", "", lambda doc: doc.create_entity_reference("none"), ""),
            ("predefined", "", lambda doc: doc.create_entity_reference("amp"), "&amp;"),
            ("declared here", '<!DOCTYPE svg [<!ENTITY e "here">]>', lambda doc: doc.import_node(
                source.get_element_by_id("g"), True), '<g id="g">&e;</g>'),
            ("declared in a comment only", '<!DOCTYPE svg [<!-- <!ENTITY e "c"> --><!ENTITY f "<!ENTITY e \'v\'>">]>',
             lambda doc: doc.import_node(source.get_element_by_id("g"), True), '<g id="g">E<g/></g>'),
            ("external subset", '<!DOCTYPE svg SYSTEM "svg.dtd">', lambda doc: doc.create_entity_reference("ext"),
             "&ext;"),
        ]
        with tempfile.TemporaryDirectory() as folder:
            for name, prolog, make, body in cases:
                with self.subTest(name):
                    doc = SVGDocument('%s<svg xmlns="%s"/>' % (prolog, SVG_NS), "x")
                    doc.document_element.append_child(make(doc))
                    path = os.path.join(folder, "out.svg")
                    doc.save(path)
                    with open(path) as f:
                        markup = '<svg xmlns="%s">%s</svg>' % (SVG_NS, body) if body else '<svg xmlns="%s"/>' % SVG_NS
                        self.assertIn(markup, f.read())
                    SVGDocument(path)  # reads back

    def test_a_saved_reference_holds_the_names_its_entity_gives_in_its_place(self):
        # A reference whose replacement holds names other than those its entity gives where it stands is
        # written as its replacement, so that the file reads back with the names the tree holds.
        prolog = ('<!DOCTYPE svg [<!ENTITY e "E<q/>"><!ENTITY n "<p:q xmlns:p=\'urn:p\'><p:r a=\'1\'/></p:q>">]>')
        cases = [
            ("made apart", '<svg xmlns="%s"><g/></svg>', lambda doc: doc.create_entity_reference("e"),
             '<g>E<q xmlns=""/></g>'),
            ("moved from another default namespace", '<svg xmlns="%s"><g/><h xmlns="urn:a">&e;</h></svg>',
             lambda doc: doc.document_element.last_child.first_child, '<g>E<q xmlns="urn:a"/></g><h xmlns="urn:a"/>'),
            ("made apart, the same in any place", '<svg xmlns="%s"><g/></svg>',
             lambda doc: doc.create_entity_reference("n"), "<g>&n;</g>"),
            ("declaring its own", '<svg xmlns="%s"><g>&n;&e;</g></svg>', lambda doc: doc.create_text_node(""),
             "<g>&n;&e;</g>"),
        ]
        with tempfile.TemporaryDirectory() as folder:
            for name, body, pick, written in cases:
                with self.subTest(name):
                    doc = SVGDocument(prolog + body % SVG_NS, "x")
                    doc.document_element.first_child.append_child(pick(doc))
                    path = os.path.join(folder, "out.svg")
                    doc.save(path)
                    with open(path) as f:
                        self.assertIn('<svg xmlns="%s">%s</svg>' % (SVG_NS, written), f.read())
                    names = [(e.namespace_uri, e.local_name) for e in doc.get_elements_by_tag_name("*")]
                    self.assertEqual([(e.namespace_uri, e.local_name)
                                      for e in SVGDocument(path).get_elements_by_tag_name("*")], names)

    def test_an_instruction_named_xml_is_refused_when_written(self):
        for target in ("xml", "XmL"):
            with self.subTest(target):
                doc = SVGDocument()
                doc.document_element.append_child(doc.create_processing_instruction(target, "d"))
                with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(DOMException\): InvalidStateError"):
                    doc.document_element.outer_html
                with tempfile.TemporaryDirectory() as folder:
                    with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(DOMException\): InvalidStateError"):
                        doc.save(os.path.join(folder, "out.svg"))
        doc = SVGDocument()
        doc.document_element.append_child(doc.create_processing_instruction("xml-stylesheet", "href='a.css'"))
        self.assertIn("<?xml-stylesheet href='a.css'?>", doc.document_element.outer_html)

    def test_what_markup_cannot_hold_is_refused_when_written(self):
        # Characters that XML allows nowhere and identifiers that no literal can hold: written, they would
        # make a file that reads back as nothing.
        def doctype(public_id, system_id):
            return lambda doc: doc.insert_before(doc.implementation.create_document_type("svg", public_id, system_id),
                                                 doc.document_element)

        refused = [
            ("U+FFFF in an attribute", lambda doc: doc.document_element.set_attribute("title", "a\uffffb")),
            ("U+FFFE in a text", lambda doc: doc.document_element.append_child(doc.create_text_node("x\ufffe"))),
            ("U+FFFE in a comment", lambda doc: doc.document_element.append_child(doc.create_comment("\ufffe"))),
            ("U+FFFF in an instruction",
             lambda doc: doc.document_element.append_child(doc.create_processing_instruction("t", "\uffff"))),
            ("U+FFFF in a section", lambda doc: doc.document_element.append_child(doc.create_cdata_section("\uffff"))),
            ("a quote in a public id", doctype('-//a"b', "s.dtd")),
            ("U+FFFF in a public id", doctype("p\uffff", "s.dtd")),
            ("both quotes in a system id", doctype("", "a\"b'c")),
            ("a control in a system id", doctype("p", "x\x01y")),
        ]
        for name, make in refused:
            with self.subTest(name):
                doc = SVGDocument()
                make(doc)
                with tempfile.TemporaryDirectory() as folder:
                    with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(DOMException\): InvalidStateError"):
                        doc.save(os.path.join(folder, "out.svg"))
                    self.assertEqual(os.listdir(folder), [])
        # Their neighbours in UTF-8 and every mark that a public id may hold read back as they were.
        doc = SVGDocument()
        text = "\uefbf\uef00\ufffd\uffef\U0010fffd"
        doc.document_element.set_attribute("title", text)
        doc.document_element.append_child(doc.create_text_node(text))
        doctype(" -'()+,./:=?;!*#@$_%Az09", "a'b")(doc)
        with tempfile.TemporaryDirectory() as folder:
            doc.save(os.path.join(folder, "out.svg"))
            back = SVGDocument(os.path.join(folder, "out.svg"))
        self.assertEqual((back.document_element.get_attribute("title"), back.document_element.text_content),
                         (text, text))
        self.assertEqual((back.doctype.public_id, back.doctype.system_id), (" -'()+,./:=?;!*#@$_%Az09", "a'b"))

    def test_a_character_is_written_the_same_wherever_it_stands(self):
        # Text is looked at sixteen bytes at a time: a character that needs a reference, or that markup
        # can't hold, is found at every place in a block, at its edges and in the bytes after the last.
        text = {"&": "&amp;", "<": "&lt;", ">": "&gt;", "\r": "&#13;"}
        value = dict(text, **{'"': "&quot;", "\n": "&#10;", "\t": "&#9;"})
        doc = SVGDocument()
        g = doc.create_element_ns(SVG_NS, "g")
        doc.document_element.append_child(g)
        for at in range(40):
            for c in "&<>\r\"\n\t'\u00e9\U0001F600\uefbf":
                data = "x" * at + c + "yz"
                g.set_attribute("a", data)
                g.text_content = data
                expected = '<g xmlns="%s" a="%s">%s</g>' % (SVG_NS, "".join(value.get(d, d) for d in data),
                                                           "".join(text.get(d, d) for d in data))
                self.assertEqual(g.outer_html, expected, (at, c))
            for c in "\x01\x1f\ufffe\uffff":
                for where in ("a", "text"):
                    g.set_attribute("a", "x" * at + c + "yz" if where == "a" else "")
                    g.text_content = "x" * at + c + "yz" if where == "text" else ""
                    with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(DOMException\): InvalidStateError"):
                        g.outer_html

    def test_a_prefix_declared_to_no_namespace_looks_up_none_and_is_not_written(self):
        # The object model takes the declaration, which markup can't hold: it is left out, and the names
        # beneath declare the namespaces they need, so the markup reads back.
        for set_it, looked_up in [(lambda e: e.set_attribute_ns(XMLNS_NS, "xmlns:p", ""), None),
                                  (lambda e: e.set_attribute("xmlns:p", ""), "urn:p")]:  # no declaration here
            doc = SVGDocument('<svg xmlns="%s" xmlns:p="urn:p"><g><p:h/></g></svg>' % SVG_NS, "x")
            g = doc.document_element.first_element_child
            set_it(g)
            self.assertEqual((g.get_attribute("xmlns:p"), g.lookup_namespace_uri("p")), ("", looked_up))
            markup = doc.document_element.outer_html
            self.assertEqual(markup, '<svg xmlns="%s" xmlns:p="urn:p"><g><p:h/></g></svg>' % SVG_NS)
            self.assertEqual(SVGDocument(markup, "x").get_elements_by_tag_name("p:h")[0].namespace_uri, "urn:p")

    def test_a_failed_save_leaves_the_file_as_it_was(self):
        doc = SVGDocument()
        doc.document_element.append_child(doc.create_comment("a -- b"))
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "keep.svg")
            with open(path, "w") as f:
                f.write("old")
            os.chmod(path, 0o640)
            with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(DOMException\): InvalidStateError"):
                doc.save(path)
            with open(path) as f:
                self.assertEqual(f.read(), "old")
            self.assertEqual(os.listdir(folder), ["keep.svg"])
            SVGDocument().save(path)
            self.assertEqual(stat.S_IMODE(os.stat(path).st_mode), 0o640)
        with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(IOException\): Could not find a part of the path"):
            SVGDocument().save("/no/such/folder/a.svg")

    def test_a_symbolic_link_stays_and_the_file_it_names_is_replaced(self):
        with tempfile.TemporaryDirectory() as folder:
            inner = os.path.join(folder, "inner")
            os.mkdir(inner)
            real = os.path.join(inner, "real.svg")
            links = [("relative.svg", "inner/real.svg"), ("absolute.svg", real), ("chain.svg", "relative.svg")]
            for name, to in links + [("dangling.svg", "inner/new.svg"), ("loop.svg", "loop.svg")]:
                os.symlink(to, os.path.join(folder, name))
            for name, _ in links:
                with self.subTest(link=name):
                    with open(real, "w") as f:
                        f.write("old")
                    SVGDocument().save(os.path.join(folder, name))
                    self.assertTrue(os.path.islink(os.path.join(folder, name)))
                    self.assertIn("<svg", open(real).read())
            SVGDocument().save(os.path.join(folder, "dangling.svg"))  # makes the file that the link names
            self.assertIn("<svg", open(os.path.join(inner, "new.svg")).read())
            with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(IOException\): The file '.*loop.svg' can't"):
                SVGDocument().save(os.path.join(folder, "loop.svg"))
            self.assertEqual(sorted(os.listdir(inner)), ["new.svg", "real.svg"])  # nothing left beside
            self.assertEqual(len(os.listdir(folder)), 6)

    def test_a_name_of_the_longest_length_saves(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "a" * 251 + ".svg")
            for _ in range(2):  # made, then replaced
                SVGDocument().save(path)
                self.assertEqual(os.listdir(folder), [os.path.basename(path)])

    def test_a_write_that_does_not_fit_is_an_error(self):
        # A file size limit makes the writes fail part-way, as a full disk would.
        script = textwrap.dedent("""
            import os, resource, signal, sys
            from pexalo.svg import SVGDocument
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            doc = SVGDocument()
            doc.document_element.text_content = "x" * 100000
            resource.setrlimit(resource.RLIMIT_FSIZE, (4096, 4096))
            try:
                doc.save(sys.argv[1])
            except RuntimeError as e:
                print(e)
            print(sorted(os.listdir(os.path.dirname(sys.argv[1]))))
        """)
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "a.svg")
            with open(path, "w") as f:
                f.write("old")
            out = subprocess.run([sys.executable, "-c", script, path], capture_output=True, text=True,
                                 env=dict(os.environ), timeout=60)
            self.assertRegex(out.stdout, r"Proxy error\(IOException\): The file '.*a.svg' can't be written")
            self.assertIn("['a.svg']", out.stdout)
            with open(path) as f:
                self.assertEqual(f.read(), "old")


class NavigateTest(unittest.TestCase):
    def test_every_source_takes_the_place_of_the_content(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "a.svg")
            with open(path, "w") as f:
                f.write('<svg xmlns="%s"><g/></svg>' % SVG_NS)
            data = "data:image/svg+xml,<svg xmlns='%s'><text/></svg>" % SVG_NS
            cases = [
                ((path,), "g", Url("file://" + path).href),
                ((Url("file://" + path),), "g", Url("file://" + path).href),
                (('<svg xmlns="%s"><rect/></svg>' % SVG_NS, "file:///x/"), "rect", "file:///x/"),
                (('<svg xmlns="%s"><circle/></svg>' % SVG_NS, Url("file:///y/")), "circle", "file:///y/"),
                ((io.BytesIO(b'<svg xmlns="%s"><line/></svg>' % SVG_NS.encode()), "file:///z/"), "line", "file:///z/"),
                ((io.BytesIO(b'<svg xmlns="%s"><path/></svg>' % SVG_NS.encode()), Url("file:///w/")), "path",
                 "file:///w/"),
                ((net.RequestMessage(data),), "text", data),
            ]
            doc = SVGDocument()
            root = doc.document_element
            for args, child, address in cases:
                with self.subTest(args=args):
                    doc.navigate(*args)
                    self.assertEqual(doc.document_element.first_child.local_name, child)
                    self.assertEqual((doc.document_uri, doc.base_uri), (address, address))
            self.assertIsNone(root.parent_node)

    def test_about_blank_gives_a_new_blank_document(self):
        for target, address in [("about:blank", "about:blank"), (Url("about:blank?x"), "about:blank?x")]:
            with self.subTest(target=target):
                doc = SVGDocument('<svg xmlns="%s" id="old"><g/></svg>' % SVG_NS, "file:///kept/")
                doc.navigate(target)
                root = doc.document_element
                self.assertEqual((root.local_name, root.id, root.first_child), ("svg", "", None))
                self.assertEqual((doc.document_uri, doc.url), (address, address))

    def test_a_failed_load_leaves_the_document(self):
        doc = SVGDocument('<svg xmlns="%s"><g/></svg>' % SVG_NS, "file:///kept/")
        for args, kind in [(("<svg",  "x"), "XmlException"), (("/no/such.svg",), "FileNotFoundException"),
                           ((None,), "ArgumentNullException")]:
            with self.subTest(args=args):
                with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(%s\)" % kind):
                    doc.navigate(*args)
                self.assertEqual((doc.document_element.first_child.local_name, doc.base_uri), ("g", "file:///kept/"))


class BrowsingContextTest(unittest.TestCase):
    def test_a_document_is_the_active_document_of_a_top_level_context(self):
        doc = SVGDocument()
        context = doc.context
        self.assertIs(type(context), IBrowsingContext)
        self.assertEqual(context, doc.context)
        self.assertIsNone(context.parent)
        self.assertEqual(context.active_document, doc)
        self.assertEqual(context.window, doc.default_view)
        self.assertEqual(context.window.document, doc)
        self.assertEqual(context.security, Sandbox.NONE)
        self.assertEqual(context.dom_implementation.create_document_type("svg", "", "").name, "svg")
        network = context.network
        self.assertIs(type(network), net.INetwork)
        self.assertEqual(network, context.network)
        self.assertEqual(network.send(net.RequestMessage("data:,x")).content.read_as_string(), "x")

    def test_security_and_network_are_those_of_the_configuration(self):
        configuration = Configuration()
        configuration.security = Sandbox.SCRIPTS | Sandbox.IMAGES
        doc = SVGDocument('<svg xmlns="%s"/>' % SVG_NS, "x", configuration)
        context = doc.context
        self.assertEqual(context.security, Sandbox.SCRIPTS | Sandbox.IMAGES)
        configuration.security = Sandbox.FORMS
        self.assertEqual(context.security, Sandbox.FORMS)
        # without its data handler, the configuration's network can't answer data: addresses
        del configuration.get_service(services.INetworkService._type_of()).message_handlers[0]
        with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(NotSupportedException\): .*'data:'"):
            context.network.send(net.RequestMessage("data:,x"))
        self.assertTrue(SVGDocument().context.network.send(net.RequestMessage("data:,x")).is_success)

    def test_disposing_the_context_leaves_the_document(self):
        doc = SVGDocument()
        with doc.context as context:
            network = context.network
        for member in ("window", "network", "active_document", "security"):
            with self.subTest(member=member):
                with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(ObjectDisposedException\)"):
                    getattr(context, member)
        with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(ObjectDisposedException\)"):
            network.send(net.RequestMessage("data:,x"))
        self.assertEqual(doc.document_element.local_name, "svg")
        self.assertNotEqual(doc.context, context)
        self.assertEqual(doc.context.active_document, doc)
        with doc:
            fresh = doc.context
        with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(ObjectDisposedException\)"):
            fresh.window


class LifetimeTest(unittest.TestCase):
    def test_a_node_keeps_its_document(self):
        doc = SVGDocument('<svg xmlns="%s"><g><rect/></g></svg>' % SVG_NS, "x")
        rect = doc.document_element.first_child.first_child
        del doc
        gc.collect()
        self.assertEqual(rect.parent_node.parent_node.local_name, "svg")
        self.assertEqual(rect.owner_document.document_element.local_name, "svg")

    def test_dispose_makes_nodes_refuse(self):
        with SVGDocument() as doc:
            root = doc.document_element
        for use in (lambda: root.local_name, lambda: doc.document_element, lambda: root.set_attribute("a", "b")):
            with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(ObjectDisposedException\)"):
                use()

    def test_lists_of_a_disposed_document_refuse_their_members(self):
        # Whatever a list read before, once its document is disposed its length, items, tests and walks
        # refuse as its nodes do; a walk in progress refuses at its next step.
        markup = ('<svg xmlns="%s"><style>g {}</style><g id="a" class="k" name="n" style="fill: red"/><g/>'
                  '</svg>' % SVG_NS)
        disposed = r"^Proxy error\(ObjectDisposedException\): Cannot access a disposed object\. Object name: '"

        def probes(items):
            return [lambda: items.length, lambda: items[0], lambda: next(iter(items))]

        def snapshot(result):
            return [lambda: result.snapshot_length, lambda: result.snapshot_item(0)]

        cases = [
            ("child_nodes", lambda d, g: probes(d.document_element.child_nodes)),
            ("children", lambda d, g: probes(d.document_element.children)),
            ("children of the document", lambda d, g: probes(d.children)),
            ("by tag name", lambda d, g: probes(d.get_elements_by_tag_name("g"))),
            ("by tag name NS", lambda d, g: probes(d.get_elements_by_tag_name_ns(SVG_NS, "g"))),
            ("by class name", lambda d, g: probes(d.get_elements_by_class_name("k"))),
            ("query_selector_all", lambda d, g: probes(d.query_selector_all("g"))),
            ("attributes", lambda d, g: probes(g.attributes)[:2] + [lambda: g.attributes.get_named_item("id")]),
            ("class_list", lambda d, g: probes(g.class_list) + [lambda: g.class_list.contains("k")]),
            ("inline style", lambda d, g: probes(SVGElement._cast_to(g).value.style)),
            ("computed style",
             lambda d, g: probes(IViewCSS._cast_to(d.default_view).value.get_computed_style(g))),
            ("style sheets", lambda d, g: probes(d.style_sheets)[:2]),
            ("XPath snapshot",
             lambda d, g: snapshot(d.evaluate("//*", d, None, XPathResultType.ORDERED_NODE_SNAPSHOT, None))),
            ("XPath iterator",
             lambda d, g: [d.evaluate("//*", d, None, XPathResultType.ORDERED_NODE_ITERATOR, None).iterate_next]),
            ("tree walker", lambda d, g: [d.create_tree_walker(d, NodeFilter.SHOW_ELEMENT).next_node]),
            ("node iterator", lambda d, g: [d.create_node_iterator(d, NodeFilter.SHOW_ELEMENT).next_node]),
        ]
        for name, make in cases:
            with self.subTest(name):
                doc = SVGDocument(markup, "x")
                g = element(doc.get_element_by_id("a"))
                uses = make(doc, g)
                for use in uses:
                    use()  # each answers while the document lives
                uses = make(doc, g)
                doc.__exit__(None, None, None)
                for use in uses:
                    with self.assertRaisesRegex(RuntimeError, disposed):
                        use()

    def test_a_walk_refuses_its_next_step_once_its_document_is_disposed(self):
        for name, make in [("child_nodes", lambda d: d.document_element.child_nodes),
                           ("by tag name", lambda d: d.get_elements_by_tag_name("g")),
                           ("class_list", lambda d: element(d.get_element_by_id("a")).class_list)]:
            with self.subTest(name):
                doc = SVGDocument('<svg xmlns="%s"><g id="a" class="k l"/><g/></svg>' % SVG_NS, "x")
                walk = iter(make(doc))
                next(walk)
                doc.__exit__(None, None, None)
                with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(ObjectDisposedException\)"):
                    next(walk)

    def test_detached_node_stays_valid(self):
        doc = SVGDocument('<svg xmlns="%s"><g><rect/></g></svg>' % SVG_NS, "x")
        g = doc.document_element.first_child
        doc.document_element.remove_child(g)
        del doc
        gc.collect()
        self.assertIsNone(g.parent_node)
        self.assertEqual(g.first_child.local_name, "rect")
        self.assertEqual(g.owner_document.document_element.first_child, None)

    def test_deep_and_long_trees(self):
        # Deep nesting and long sibling runs are built, walked, copied, compared, written and freed without
        # recursion.
        depth = 200000
        doc = SVGDocument()
        node = doc.document_element
        for _ in range(depth):
            child = doc.create_element_ns(SVG_NS, "g")
            node.append_child(child)
            node = child
        node.text_content = "deep"
        self.assertEqual(doc.document_element.text_content, "deep")
        self.assertEqual(doc.document_element.outer_html.count("<g>"), depth)
        copy = doc.document_element.clone_node(True)
        imported = SVGDocument().import_node(doc.document_element.first_child, True)
        self.assertTrue(copy.is_equal_node(doc.document_element))
        self.assertTrue(imported.is_equal_node(doc.document_element.first_child))
        node.append_child(doc.create_element_ns(SVG_NS, "rect"))
        self.assertFalse(copy.is_equal_node(doc.document_element))
        self.assertEqual(element(copy).get_elements_by_tag_name("g").length, depth)
        del node, child, copy, imported
        doc.document_element.remove_child(doc.document_element.first_child)
        gc.collect()


if __name__ == "__main__":
    unittest.main()
