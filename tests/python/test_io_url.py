"""Url and its linked search parameters, as the URL standard defines them."""
import unittest

import pexalo.svg as svg


def proxy_error(kind):
    return r"^Proxy error\(%s\): " % kind


class ParseTest(unittest.TestCase):
    def check_hrefs(self, cases):
        """(text, base or None, href): the text parses to href, and href to itself."""
        for text, base, href in cases:
            with self.subTest(text=text, base=base):
                self.assertEqual((svg.Url(text, base) if base else svg.Url(text)).href, href)
                self.assertEqual(svg.Url(href).href, href)

    def test_parse_and_serialise(self):
        cases = [
            # case, ports, dot segments
            ("HTTP://EXAMPLE.com:80/a/../b/./c?x=1#f", "http://example.com/b/c?x=1#f"),
            ("http://example.com", "http://example.com/"),
            ("ws://h:80/", "ws://h/"),
            ("https://h:8443/", "https://h:8443/"),
            # credentials: the last "@" ends them, ":" in the password is encoded
            ("http://u@v@h/", "http://u%40v@h/"),
            ("https://user:pa:ss@host/p", "https://user:pa%3Ass@host/p"),
            # outer blanks trimmed, inner ones and other code points encoded per component
            ("  http://x/ y\tz?a b#c d  ", "http://x/%20yz?a%20b#c%20d"),
            ("http://h/[x]|^", "http://h/[x]|%5E"),
            ("foo://host/p%zz?q#a#b", "foo://host/p%zz?q#a#b"),
            ("http://h/a%2Fb", "http://h/a%2Fb"),
            # hosts: IDNA, percent-decoding, IPv4 numbers, IPv6 compression
            ("http://münchen.de/ä", "http://xn--mnchen-3ya.de/%C3%A4"),
            ("http://EXA%4dPLE.com/", "http://example.com/"),
            ("http://0x7f.1/", "http://127.0.0.1/"),
            ("http://[2001:db8:0:0:1:0:0:1]:8080/", "http://[2001:db8::1:0:0:1]:8080/"),
            ("sc://ñ/x", "sc://%C3%B1/x"),
            # special schemes: backslashes and extra slashes
            ("http:\\\\a\\b\\c", "http://a/b/c"),
            ("http:////h//p", "http://h//p"),
            # file URLs
            ("file:///etc/passwd", "file:///etc/passwd"),
            ("file:/tmp/x", "file:///tmp/x"),
            ("file://localhost/tmp", "file:///tmp"),
            # opaque paths keep their text
            ("mailto:a@b.c", "mailto:a@b.c"),
            ("data:text/plain,hello world#x", "data:text/plain,hello world#x"),
            ("non-spec:/.//p", "non-spec:/.//p"),
            ("non-spec:/", "non-spec:/"),
            ("non-spec:/a/..", "non-spec:/"),
            ("http://h?", "http://h/?"),
        ]
        for text, href in cases:
            with self.subTest(text=text):
                self.assertEqual(svg.Url(text).href, href)
                self.assertEqual(svg.Url(href).href, href)

    def test_resolution_against_a_base(self):
        cases = [
            ("../d?y", "http://h/a/b/c", "http://h/a/d?y"),
            ("//other/x", "https://h/a", "https://other/x"),
            ("?q", "http://h/a/b", "http://h/a/b?q"),
            ("#f", "http://h/a?q", "http://h/a?q#f"),
            ("", "http://h/a?q#f", "http://h/a?q"),
            ("http:foo", "http://h/a/b", "http://h/a/foo"),
            ("http:s:x", "http://h/a/b", "http://h/a/s:x"),  # not the scheme "s"
            ("#x", "mailto:a", "mailto:a#x"),
            ("https://abs/", "http://h/", "https://abs/"),
            # a path that starts with an empty segment: "/." guards it only where there is no host
            ("../z", "web+x://h///a/b", "web+x://h///z"),
            ("..//c", "web+x:/a/b", "web+x:/.//c"),
            ("..", "web+x:/a/", "web+x:/"),
        ]
        for text, base, href in cases:
            with self.subTest(text=text, base=base):
                self.assertEqual(svg.Url(text, base).href, href)
                self.assertEqual(svg.Url(url=text, base_url=base).href, href)
                self.assertEqual(svg.Url(href).href, href)
        self.assertEqual(svg.Url("..//c", "web+x:/a/b").pathname, "//c")

    def test_edges_of_each_component(self):
        cases = [
            # userinfo: every code point of the userinfo set is encoded, none refused
            ("http://&a:foo(b]c@d:2/", None, "http://&a:foo(b%5Dc@d:2/"),
            ("http://[a\x7f:b@h/", None, "http://%5Ba%7F:b@h/"),
            # ports: only the value counts
            ("http://f:00000000000000/c", None, "http://f:0/c"),
            ("http://f:0000000000080/c", None, "http://f/c"),
            # opaque paths: a space right before "?" or "#" is encoded, others kept
            ("sc:a b ?q", None, "sc:a b%20?q"),
            ("sc:a #f", None, "sc:a%20#f"),
            # a drive letter: a file: path that starts with one is not resolved against the base, and a host
            # before it stays
            ("file:c:\\foo\\bar.html", "file:///tmp/mock/path", "file:///c:/foo/bar.html"),
            ("file:/C:/", "file://host/", "file://host/C:/"),
            ("/C:/x", "file://host/D:/y", "file://host/C:/x"),
            # domains: UTS #46 without hyphen and length checks; ASCII labels as given
            ("http://xn--ab-j1t/", None, "http://xn--ab-j1t/"),
            ("http://\u00e4.-b./", None, "http://xn--4ca.-b./"),
            ("http://ab--c.\u00df/", None, "http://ab--c.xn--zca/"),
            ("http://\u2615.us/", None, "http://xn--53h.us/"),
            ("http://\u00a1/", None, "http://xn--7a/"),
            ("http://" + "a" * 64 + "\u00e4.x/", None, "http://xn--" + "a" * 64 + "-tmf.x/"),
            ("http://0x/", None, "http://0.0.0.0/"),
            ("http://[::1.2.3.4]/", None, "http://[::102:304]/"),
        ]
        self.check_hrefs(cases)

    def test_lone_surrogates_read_as_replacement_characters(self):
        self.assertEqual(svg.Url("http://h/\ud800?\udfff#\ud800").href, "http://h/%EF%BF%BD?%EF%BF%BD#%EF%BF%BD")
        u = svg.Url("http://h/")
        u.search_params.append("\ud800", "x")
        self.assertEqual(u.search, "?%EF%BF%BD=x")

    def test_encoded_dots_and_drive_letters(self):
        cases = [
            # "%2e" counts as a dot in a dot segment, and only there
            ("http://h/a/%2E%2e/b", None, "http://h/b"),
            ("http://h/a/b/.%2e", None, "http://h/a/"),
            ("web+x:/a/%2e/b", None, "web+x:/a/b"),
            ("http://h/a%2eb/%2e%2e%2e?%2e%2e#%2e", None, "http://h/a%2eb/%2e%2e%2e?%2e%2e#%2e"),
            ("%2e%2e/x", "http://h/a/b/c", "http://h/a/x"),
            # a drive letter opens the path of a file: URL ("|" becomes ":"), also where the host would be
            ("file://C|/x", None, "file:///C:/x"),
            ("file:c:\\foo\\bar.html", None, "file:///c:/foo/bar.html"),
            ("file://host/C|/x", None, "file://host/C:/x"),
            ("file:///C:", None, "file:///C:"),
            ("file:///a/C|/x", None, "file:///a/C|/x"),
            ("file:///C:x/..", None, "file:///"),
            # ".." does not remove it
            ("file:///C:/../..", None, "file:///C:/"),
            ("../../../x", "file:///C:/a/b", "file:///C:/x"),
            ("..", "file:///C:", "file:///C:/"),
            # a reference from "/" stays on the base's drive; one that names a drive leaves the base's path
            ("/foo", "file:///C:/a/b", "file:///C:/foo"),
            ("C|#", "file://host/dir/file", "file://host/C:#"),
            ("  File:c|////foo\\bar.html", "file:///tmp/mock/path", "file:///c:////foo/bar.html"),
            ("//C|/foo", "file:///tmp/x", "file:///C:/foo"),
            ("//server/file", "file:///C:/x", "file://server/file"),
            ("../C|/x", "file:///a/b", "file:///C:/x"),
            # what is left of "scheme:" against a base of that scheme is a path, even with a ":" in it
            ("file:ile:%2e", "file:///d/", "file:///d/ile:%2e"),
            ("http:a:b", "http://h/d/e", "http://h/d/a:b"),
        ]
        self.check_hrefs(cases)

    def test_failures(self):
        for args in [("nope",), ("http://",), ("http://a b/",), ("http://1.2.3.256/",), ("http://h:65536/",),
                     ("x", "mailto:a"), ("http://[::1/",),
                     # an empty host with credentials or a port
                     ("sc://@/",), ("sc://:/",), ("data://:443",), ("sc://u@:1/",), ("http://u@/",),
                     # no domain, or one holding a forbidden code point
                     ("http://\u00ad/",), ("http://a%25b/",), ("http://a\u2488b/",), ("http://xn--ls8h=.x%3C/",)]:
            with self.subTest(args=args):
                with self.assertRaisesRegex(RuntimeError, proxy_error("FormatException") + "Invalid"):
                    svg.Url(*args)
        with self.assertRaisesRegex(RuntimeError, "Invalid base URL: 'relative'"):
            svg.Url("a", "relative")
        with self.assertRaisesRegex(RuntimeError, proxy_error("ArgumentNullException")):
            svg.Url(None)

    def test_components(self):
        u = svg.Url("https://user:pw@Example.com:8443/a/b?x=1#frag")
        self.assertEqual(
            (u.protocol, u.username, u.password, u.host, u.hostname, u.port, u.pathname, u.search, u.hash),
            ("https:", "user", "pw", "example.com:8443", "example.com", "8443", "/a/b", "?x=1", "#frag"))
        self.assertEqual(u.origin, "https://example.com:8443")
        self.assertEqual(u.to_json(), u.href)
        for text, origin in [("file:///x", "null"), ("data:,x", "null"), ("blob:https://a.b/id", "https://a.b"),
                             ("http://h:80/", "http://h")]:
            with self.subTest(text=text):
                self.assertEqual(svg.Url(text).origin, origin)
        # an empty query or fragment reads as ""
        self.assertEqual((svg.Url("http://h/?#").search, svg.Url("http://h/?#").hash), ("", ""))


class SetterTest(unittest.TestCase):
    def check(self, start, name, value, href):
        u = svg.Url(start)
        setattr(u, name, value)
        self.assertEqual(u.href, href)

    def test_setters(self):
        cases = [
            ("http://h/p", "protocol", "https", "https://h/p"),
            ("http://h:443/p", "protocol", "https:", "https://h/p"),
            ("http://h/p", "protocol", "foo", "http://h/p"),  # special to non-special is ignored
            ("http://h/p", "username", "us er", "http://us%20er@h/p"),
            ("http://h/p", "password", "p@ss", "http://:p%40ss@h/p"),
            ("file:///p", "username", "u", "file:///p"),  # file URLs have no credentials
            ("http://h/p", "host", "Example.org:8080", "http://example.org:8080/p"),
            ("http://h/p", "host", "", "http://h/p"),
            ("http://h/p", "hostname", "a:1", "http://h/p"),  # a hostname has no port
            ("http://h/p", "hostname", "x.y/z", "http://x.y/p"),
            ("http://h:1/p", "port", "", "http://h/p"),
            ("http://h/p", "port", "8080abc", "http://h:8080/p"),
            ("http://h/p", "port", "80", "http://h/p"),
            ("http://h/p", "port", "99999", "http://h/p"),
            ("http://h/p", "pathname", "/x/../y z?", "http://h/y%20z%3F"),
            ("http://h/p", "pathname", "rel", "http://h/rel"),
            ("mailto:a", "pathname", "/x", "mailto:a"),  # opaque paths stay
            ("http://h/p?a", "search", "q=1", "http://h/p?q=1"),
            ("http://h/p?a", "search", "", "http://h/p"),
            ("http://h/p#a", "hash", "#b c", "http://h/p#b%20c"),
            ("http://h/p#a", "hash", "", "http://h/p"),
            ("http://h/p", "href", "ftp://other/", "ftp://other/"),
            # only tabs and newlines leave a value; other controls and spaces are encoded
            ("http://h/p", "protocol", "h\r\ntt\tps", "https://h/p"),
            ("http://h/p", "pathname", "\x01x \t", "http://h/%01x%20"),
            ("http://h/p", "search", " a\n", "http://h/p?%20a"),
            ("http://h/p", "username", "\t", "http://%09@h/p"),
            # values the standard ignores leave the URL as it was
            ("http://h/p", "host", "@", "http://h/p"),
            ("file://y/p", "host", "x:123", "file://y/p"),
            ("sc://u@h/p", "host", "", "sc://u@h/p"),
            ("http://h:8/p", "port", "\t\n", "http://h:8/p"),
            ("http://u@h/p", "protocol", "file", "http://u@h/p"),
            ("sc://h/p", "pathname", "", "sc://h"),  # an empty path stays empty beside a host
            ("sc:/p", "pathname", "", "sc:/"),
        ]
        for start, name, value, href in cases:
            with self.subTest(start=start, name=name, value=value):
                self.check(start, name, value, href)

    def test_bad_values(self):
        u = svg.Url("http://h/")
        with self.assertRaisesRegex(TypeError, "can't build String from 'int'"):
            u.port = 8080
        with self.assertRaisesRegex(RuntimeError, proxy_error("FormatException")):
            u.href = "not a url"
        self.assertEqual(u.href, "http://h/")
        for name in ("origin", "search_params"):
            with self.assertRaises(AttributeError):
                setattr(u, name, "x")


class SearchParamsTest(unittest.TestCase):
    def test_reading(self):
        params = svg.Url("http://h/?a=1&b=x+y&&c&=e&a=%zz%C3%A9&bad=%FF").search_params
        self.assertIsInstance(params, svg.IUrlSearchParams)
        self.assertEqual([list(pair) for pair in params],
                         [["a", "1"], ["b", "x y"], ["c", ""], ["", "e"], ["a", "%zzé"], ["bad", "\ufffd"]])
        self.assertEqual(list(params.get_all("a")), ["1", "%zzé"])
        self.assertEqual(params.get("a"), "1")
        self.assertIsNone(params.get("missing"))
        self.assertIs(params.has("c"), True)
        self.assertIs(params.has("missing"), False)

    def test_bytes_that_are_no_utf_8_read_as_the_encoding_standard_has_them(self):
        # Each maximal part of a sequence that can't be completed is one U+FFFD, as Python's own decoder
        # has it: a sequence cut short, a second byte out of its lead's range, a stray byte, an overlong
        # form, a surrogate, a value beyond U+10FFFF.
        for raw in [b"\xe2\x82", b"\xe2\x82b", b"\xf0\x9f\x98", b"\xf0\x9f\x98\xe2\x82\xac", b"\x80\x80",
                    b"\xc0\xaf", b"\xe0\x80\xaf", b"\xed\xa0\x80", b"\xf4\x90\x80\x80", b"\xf8\x88\x80\x80\x80",
                    b"\xc2", b"a\xe1\x80", b"\xef\xbb\xbfa"]:
            with self.subTest(raw=raw):
                encoded = "".join("%%%02X" % b for b in raw)
                params = svg.Url("http://h/?%s=%s" % (encoded, encoded)).search_params
                self.assertEqual([list(pair) for pair in params], [[raw.decode("utf-8", "replace")] * 2])

    def test_edits_rewrite_the_query(self):
        u = svg.Url("http://h/p?b=2&a=1#f")
        params = u.search_params
        params.append(name="z", value="~ é&=")
        self.assertEqual(u.href, "http://h/p?b=2&a=1&z=%7E+%C3%A9%26%3D#f")
        params.set("b", "3")
        params.sort()
        self.assertEqual(u.search, "?a=1&b=3&z=%7E+%C3%A9%26%3D")
        params.delete("z")
        params.delete("a")
        params.delete("b")
        self.assertEqual(u.href, "http://h/p#f")  # an empty list leaves no "?"

    def test_set_replaces_the_first_and_drops_the_rest(self):
        u = svg.Url("http://h/?x=1&y=0&x=2")
        u.search_params.set("x", "9")
        self.assertEqual(u.search, "?x=9&y=0")

    def test_sort_is_stable_by_code_units(self):
        u = svg.Url("http://h/?b=1&a=2&\U0001F600=3&\uffff=4&a=1")
        u.search_params.sort()
        self.assertEqual([list(p) for p in u.search_params],
                         [["a", "2"], ["a", "1"], ["b", "1"], ["\U0001F600", "3"], ["\uffff", "4"]])

    def test_url_changes_reach_the_parameters(self):
        u = svg.Url("http://h/?a=1")
        params = u.search_params
        u.search = "?q=1&q=2"
        self.assertEqual(list(params.get_all("q")), ["1", "2"])
        u.href = "http://other/?r=3"
        self.assertEqual(params.get("r"), "3")
        self.assertFalse(params.has("q"))

    def test_changing_while_iterating_is_refused(self):
        params = svg.Url("http://h/?a=1&b=2").search_params
        it = iter(params)
        next(it)
        params.append("c", "3")
        with self.assertRaisesRegex(RuntimeError, proxy_error("InvalidOperationException")):
            next(it)

    def test_a_walk_goes_on_when_the_url_keeps_its_parameters(self):
        u = svg.Url("http://h/?a=1&b=2")
        walked = []
        for pair in u.search_params:
            u.href = "http://other/?a=1&b=2#f%d" % len(walked)
            walked.append(tuple(pair))
        self.assertEqual(walked, [("a", "1"), ("b", "2")])

    def test_arguments(self):
        params = svg.Url("http://h/").search_params
        with self.assertRaises(TypeError):
            params.append("a")
        with self.assertRaisesRegex(RuntimeError, proxy_error("ArgumentNullException")):
            params.append(None, "x")


if __name__ == "__main__":
    unittest.main()
