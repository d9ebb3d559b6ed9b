"""The window of a document: Base64, timers, dialogs that never show, the location, navigation and local
storage."""
import os
import shutil
import tempfile
import unittest

from disposal import check_refused_once_disposed
from pexalo.svg import SVGDocument
from pexalo.svg.dom import IStorage
from pexalo.svg.dom.css import IViewCSS
from pexalo.svg.dom.views import IAbstractView, IDocumentView
from pexalo.svg.window import IWindow

SVG_NS = "http://www.w3.org/2000/svg"


def load(address="https://user@example.test:8443/a/b.svg?q=1#frag"):
    return SVGDocument('<svg xmlns="%s"/>' % SVG_NS, address)


def window(doc):
    return IWindow._cast_to(doc.default_view).value


class WindowTest(unittest.TestCase):
    def test_base64(self):
        w = window(load())
        cases = [("", ""), ("a", "YQ=="), ("hello", "aGVsbG8="), ("\xff\x00", "/wA=")]
        for text, encoded in cases:
            with self.subTest(text=text):
                self.assertEqual(w.btoa(text), encoded)
                self.assertEqual(w.atob(encoded), text)
        self.assertEqual(w.atob(" aGVs\nbG8 "), "hello")
        self.assertEqual(w.atob("YQ"), "a")
        for bad in ["a", "YQ=", "Y*Q=", "YQ===", "="]:
            with self.subTest(bad=bad):
                with self.assertRaisesRegex(RuntimeError, "InvalidCharacterError"):
                    w.atob(bad)
        with self.assertRaisesRegex(RuntimeError, "InvalidCharacterError"):
            w.btoa("\u0100")

    def test_related_windows_and_dialogs(self):
        doc = load()
        w = window(doc)
        self.assertIsNone(w.opener)
        self.assertIsNone(w.frame_element)
        self.assertEqual(w.document.document_element.local_name, "svg")
        w.name = "main"
        self.assertEqual(window(doc).top.name, "main")
        w.alert("x")
        self.assertFalse(w.confirm("y"))
        self.assertIsNone(w.prompt("z", "default"))

    def test_timer_ids_count_up(self):
        w = window(load())
        first = w.set_timeout(None, 10, None)
        second = w.set_interval("text", 0, [1, 2])
        self.assertEqual((first, second), (1, 2))
        w.clear_timeout(first)
        w.clear_interval(12345)
        self.assertEqual(w.set_timeout(None, 0, None), 3)

    def test_location_parts(self):
        doc = load()
        for loc in (doc.location, window(doc).location):
            with self.subTest(loc=loc):
                self.assertEqual((loc.href, loc.origin, loc.protocol, loc.host, loc.hostname, loc.port),
                                 ("https://user@example.test:8443/a/b.svg?q=1#frag", "https://example.test:8443",
                                  "https:", "example.test:8443", "example.test", "8443"))
                self.assertEqual((loc.pathname, loc.search, loc.hash), ("/a/b.svg", "?q=1", "#frag"))
        self.assertEqual(SVGDocument().location.href, "about:blank")

    def test_a_window_has_one_location(self):
        # The document's location is its window's: one object, whichever way it is reached.
        doc, other = load(), load()
        loc = doc.location
        self.assertEqual(loc, doc.location)
        self.assertEqual(loc, window(doc).location)
        self.assertEqual(hash(loc), hash(window(doc).location))
        self.assertNotEqual(loc, other.location)

    def test_navigation_loads_into_the_document(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        for name, child in [("a.svg", "rect"), ("b.svg", "circle")]:
            with open(os.path.join(folder, name), "w") as f:
                f.write('<svg xmlns="%s"><%s/></svg>' % (SVG_NS, child))
        doc = SVGDocument(os.path.join(folder, "a.svg"))
        loc = doc.location
        self.assertTrue(loc.href.endswith("/a.svg"))
        loc.hash = "part"
        self.assertTrue(loc.href.endswith("/a.svg#part"))
        self.assertEqual(doc.document_element.first_child.local_name, "rect")
        loc.assign("b.svg")
        self.assertEqual(doc.document_element.first_child.local_name, "circle")
        self.assertTrue(loc.href.endswith("/b.svg"))
        for bad, error in [("missing.svg", "FileNotFoundException"), ("javascript:alert(1)", "NotSupportedException")]:
            with self.subTest(bad=bad):
                with self.assertRaisesRegex(RuntimeError, error):
                    loc.assign(bad)
                self.assertEqual(doc.document_element.first_child.local_name, "circle")
        with open(os.path.join(folder, "b.svg"), "w") as f:
            f.write('<svg xmlns="%s"><g/></svg>' % SVG_NS)
        loc.reload()
        self.assertEqual(doc.document_element.first_child.local_name, "g")
        loc.pathname = loc.pathname.replace("b.svg", "a.svg")
        self.assertEqual(doc.document_element.first_child.local_name, "rect")

    def test_part_setters_stop_where_the_standard_stops(self):
        # An edit to the document shows whether a setter loaded anything: a load replaces its children.
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        path = os.path.join(folder, "a.svg")
        with open(path, "w") as f:
            f.write('<svg xmlns="%s"/>' % SVG_NS)
        path = "file://" + path
        data = "data:image/svg+xml,<svg xmlns='%s'/>" % SVG_NS
        cases = [
            # (address, part, value, the address after, or the error)
            (path + "#f", "protocol", "ftp", "a.svg#f"),
            (path + "#f", "protocol", "1x", "SyntaxError"),
            (path + "#f", "protocol", "", "SyntaxError"),
            (path + "#f", "hash", "", "a.svg#"),
            (path + "#f", "hash", "#f", "a.svg#f"),
            (path, "hash", "", "a.svg#"),
            (path + "#", "hash", "#", "a.svg#"),
            (path, "protocol", "https", path),
            (data, "pathname", "/x", data),
            (data, "host", "x", data),
            (data, "hostname", "x", data),
            (path, "port", "99", "a.svg"),
        ]
        for address, part, value, after in cases:
            with self.subTest(address=address, part=part, value=value):
                doc = SVGDocument(address.partition("#")[0])
                doc.location.href = address  # only the fragment moves: nothing is loaded
                doc.document_element.append_child(doc.create_element_ns(SVG_NS, "g"))
                if after == "SyntaxError":
                    with self.assertRaisesRegex(RuntimeError, "SyntaxError"):
                        setattr(doc.location, part, value)
                else:
                    setattr(doc.location, part, value)
                    self.assertTrue(doc.location.href.endswith(after), doc.location.href)
                self.assertEqual(doc.document_element.child_element_count, 1)

    def test_blank_address_loads_a_new_blank_document(self):
        marked = '<svg xmlns="%s" id="old"><rect/></svg>' % SVG_NS
        in_memory = SVGDocument()
        in_memory.document_element.append_child(in_memory.create_element_ns(SVG_NS, "rect"))
        cases = [
            ("made empty, then edited", in_memory, lambda loc: loc.reload(), "about:blank"),
            ("made from markup", SVGDocument(marked, ""), lambda loc: loc.reload(), "about:blank"),
            ("from the web, sent to about:blank", load(), lambda loc: loc.assign("about:blank?x"), "about:blank?x"),
        ]
        for name, doc, go, href in cases:
            with self.subTest(name):
                old_root = doc.document_element
                go(doc.location)
                root = doc.document_element
                self.assertEqual((root.local_name, root.namespace_uri, root.id), ("svg", SVG_NS, ""))
                self.assertIsNone(root.first_child)
                self.assertIsNone(old_root.parent_node)
                self.assertEqual((doc.location.href, doc.url), (href, href))
                doc.location.reload()  # a blank document reloads as blank again
                self.assertEqual((doc.document_element.child_element_count, doc.location.href), (0, href))

    def test_media_queries_by_type(self):
        w = window(load())
        cases = [("screen", True), ("all", True), ("print", False), ("not print", True),
                 ("screen and (min-width: 100px)", True), ("print, screen", True), ("", True)]
        for query, matches in cases:
            with self.subTest(query=query):
                mql = w.match_media(query)
                self.assertIs(mql.matches, matches)
        mql = w.match_media("PRINT")
        self.assertEqual(mql.media, "print")
        # Written as CSSOM writes a media query list: one that does not follow the grammar is "not all".
        written = [("SCREEN AND (MIN-WIDTH:1PX)", "screen and (min-width: 1px)"), ("screen and", "not all"),
                   ("only", "not all"), ("not", "not all"), ("screen, print and", "screen, not all"),
                   ("screen and (color) or (grid)", "not all"), ("(unknown)", "(unknown)"), ("tv", "tv")]
        for query, media in written:
            with self.subTest(query=query):
                self.assertEqual(w.match_media(query).media, media)
        self.assertEqual(mql.document.document_element.local_name, "svg")
        mql.add_listener(None)
        mql.remove_listener(None)

    def test_media_features_against_the_viewport(self):
        doc = SVGDocument('<svg xmlns="%s" width="8in" viewBox="0 0 400 300"/>' % SVG_NS, "x")  # 768 by 576
        w = window(doc)
        cases = [
            ("(min-width: 768px)", True), ("(min-width: 769px)", False), ("(max-width: 8in)", True),
            ("(width: 768px)", True), ("(height > 576px)", False), ("(500px < height <= 576px)", True),
            ("(576px >= height)", True), ("(min-height: 40em)", False),
            ("(orientation: landscape)", True), ("(orientation: portrait)", False),
            ("(aspect-ratio: 4/3)", True), ("(min-aspect-ratio: 16/9)", False), ("(aspect-ratio > 1)", True),
            ("(resolution: 96dpi)", True), ("(min-resolution: 2dppx)", False),
            ("screen and (max-width: 500px), (width)", True), ("print and (min-width: 1px)", False),
            ("not screen and (max-width: 500px)", True), ("not (max-width: 500px)", True),
            ("(min-width: 1px) and (max-width: 2px)", False), ("(max-width: 2px) or (color)", True),
            ("(color) and (hover: none)", True),
            ("(min-width: 10)", False), ("screen and", False), ("(width: 1px) and (height: 1px) or (color)", False),
        ]
        for query, matches in cases:
            with self.subTest(query=query):
                self.assertIs(w.match_media(query).matches, matches)
        # the list follows the document's size
        mql = w.match_media("(orientation: portrait)")
        doc.document_element.set_attribute("height", "10in")
        self.assertTrue(mql.matches)

    def test_media_query_lists_as_the_grammar_reads_them(self):
        # An empty entry of a list is no query, so "not all"; only a list of nothing at all holds everywhere.
        # Math functions stand for a value; an integer feature takes no number with a fraction, nor does
        # writing the list make it one.
        w = window(SVGDocument('<svg xmlns="%s" width="8in" viewBox="0 0 400 300"/>' % SVG_NS, "x"))  # 768 by 576
        cases = [
            (",", False, "not all, not all"), (" , ,", False, "not all, not all, not all"),
            ("screen,", True, "screen, not all"), (" ", True, ""),
            ("(min-width: calc(700px + 68px))", True, "(min-width: calc(700px + 68px))"),
            ("(min-width: calc(768px / 2 + 385px))", False, None), ("(width: calc(2 * 4in))", True, None),
            ("(max-width: min(1000px, 8in))", True, None), ("(width: clamp(1px, 900px, 768px))", True, None),
            ("(width: calc((300px + 84px) * 2))", True, None), ("(min-width: calc(100px +1px))", False, None),
            ("(min-width: calc(1px * 2px))", False, None), ("(min-width: calc(0))", False, None),
            ("(min-width: calc(1px + 1))", False, None), ("(width: (768px))", False, None),
            ("(aspect-ratio: calc(8 / 2) / 3)", True, None), ("(min-resolution: calc(2dppx - 1dppx))", True, None),
            ("(color: calc(7.6))", True, None), ("(max-color: calc(e * pi))", True, None),  # rounded: 8, 9
            ("(color: 8.0)", False, "(color: 8.0)"), ("(monochrome: 0.0)", False, "(monochrome: 0.0)"),
            ("(8e0 <= color)", False, "(8e0 <= color)"), ("(color: 8)", True, "(color: 8)"),
        ]
        for query, matches, media in cases:
            with self.subTest(query=query):
                mql = w.match_media(query)
                self.assertIs(mql.matches, matches)
                if media is not None:
                    self.assertEqual(mql.media, media)

    def test_media_features_of_the_device(self):
        # A colour bitmap screen with no colour table, no pointer and no scripts; a feature or value that is
        # not known leaves the query unknown, which matches nothing, negated or not.
        w = window(load())
        cases = [
            ("(color)", True), ("(color: 8)", True), ("(min-color: 1)", True), ("(max-color: 4)", False),
            ("(monochrome)", False), ("(monochrome: 0)", True), ("not (monochrome)", True),
            ("(color-index)", False), ("(max-color-index: 0)", True), ("(grid)", False), ("(grid: 0)", True),
            ("(hover)", False), ("(hover: none)", True), ("(any-hover: hover)", False),
            ("(pointer: fine)", False), ("(pointer: none)", True), ("(scripting)", False),
            ("(prefers-color-scheme: light)", True), ("(prefers-color-scheme: dark)", False),
            ("(prefers-reduced-motion: no-preference)", True), ("(color-gamut: srgb)", True),
            ("(color-gamut: p3)", False), ("(update: fast)", True), ("(overflow-block: paged)", False),
            ("(scan: progressive)", True), ("(forced-colors)", False), ("(inverted-colors: none)", True),
            ("(unknown-feature)", False), ("not (unknown-feature)", False), ("(pointer: sharp)", False),
            ("not (pointer: sharp)", False), ("(min-hover: none)", False), ("(color: 8px)", False),
            ("(unknown-feature) or (color)", True), ("(unknown-feature) and (grid)", False),
            ("not screen and (unknown-feature)", False), ("(unknown-feature), screen", True),
            ("(100px < width > 300px)", False), ("(prefers-reduced-motion)", False),
            ("(prefers-color-scheme)", True), ("screen and not (grid)", True),
            ("screen and (grid) or (color)", False), ("not screen and not (color)", True),
        ]
        for query, matches in cases:
            with self.subTest(query=query):
                self.assertIs(w.match_media(query).matches, matches)

    def test_sizes_that_give_no_viewport(self):
        for root in ('<svg xmlns="%s"/>', '<svg xmlns="%s" width="100%%" height="50%%"/>'):
            with self.subTest(root=root):
                w = window(SVGDocument(root % SVG_NS, "x"))
                self.assertTrue(w.match_media("(max-width: 1px) and (orientation: portrait)").matches)
                self.assertFalse(w.match_media("(min-resolution: 2dppx)").matches)
        w = window(SVGDocument('<svg xmlns="%s" height="100" viewBox="0 0 50 25"/>' % SVG_NS, "x"))
        self.assertTrue(w.match_media("(width: 200px)").matches)

    def test_a_disposed_document_s_window_location_and_queries_refuse(self):
        # As the document's nodes and its browsing context do, whatever they read before.
        cases = [
            ("window", window, [lambda w: w.btoa("a"), lambda w: w.document, lambda w: w.set_timeout("x", 1, []),
                                lambda w: w.match_media("screen")]),
            ("view", lambda d: IViewCSS._cast_to(d.default_view).value, [lambda v: v.document]),
            ("location", lambda d: window(d).location, [lambda loc: loc.href, lambda loc: loc.hash]),
            ("media query", lambda d: window(d).match_media("screen"), [lambda q: q.matches, lambda q: q.document]),
        ]
        check_refused_once_disposed(self, load, cases)

    def test_a_view_s_document_is_a_document_view(self):
        # The document of a view answers as a document view: its default view is the view, and as a view
        # its document is itself.
        d = load()
        view = IAbstractView._cast_to(d.default_view).value
        for document in (view.document, IDocumentView._cast_to(d).value):
            with self.subTest(type(document).__name__):
                self.assertIs(type(document), IDocumentView)
                self.assertEqual(document.default_view, d.default_view)
                self.assertEqual(document.document, d)

    def test_local_storage_is_kept_per_origin(self):
        first = IStorage._cast_to(window(load()).local_storage).value
        first.clear()
        self.assertEqual(first.length, 0)
        first.set_item("k", "v")
        first.set_item("k2", "v2")
        first.set_item("k", "again")  # a key set again keeps its place and adds nothing
        same = IStorage._cast_to(window(load("https://example.test:8443/other")).local_storage).value
        self.assertEqual((same.get_item("k"), same.key(1), same.key(2), same.length), ("again", "k2", None, 2))
        other = IStorage._cast_to(window(load("https://elsewhere.test/")).local_storage).value
        self.assertIsNone(other.get_item("k"))
        self.assertEqual(other.length, 0)
        same.remove_item("k")
        self.assertIsNone(first.get_item("k"))
        self.assertEqual((first.length, type(first.length)), (1, int))
        with self.assertRaises(AttributeError):
            first.length = 3
        with self.assertRaisesRegex(RuntimeError, "SecurityError"):
            window(SVGDocument()).local_storage


if __name__ == "__main__":
    unittest.main()
