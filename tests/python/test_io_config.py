"""MimeType, Configuration with its sandbox flags and services, FontsSettings and the diagnostics builder."""
import os
import tempfile
import unittest

import _pexalo_testctl as testctl
import pexalo.svg as svg
import pexalo.svg.diagnostics as diagnostics


class MimeTypeTest(unittest.TestCase):
    def test_parse(self):
        cases = [
            ("text/html", ("text", "html", "text/html")),
            (' Text/HTML ; Charset="utf-8" ', ("text", "html", "text/html;charset=utf-8")),
            ('a/b;x="q\\"t";y=;x=2;z', ("a", "b", 'a/b;x="q\\"t"')),
            ("image/svg+xml;  q=1 ;P=v w", ("image", "svg+xml", 'image/svg+xml;q=1;p="v w"')),
            # a value keeps its leading whitespace; one beyond Latin-1 drops its parameter
            ("text/html;charset= gbk", ("text", "html", 'text/html;charset=" gbk"')),
            ("x/x;a=\u00ff;b=\u0100;c=\ufffd;d=1", ("x", "x", 'x/x;a="\u00ff";d=1')),
        ]
        for text, (type_, sub, serialised) in cases:
            with self.subTest(text=text):
                m = svg.MimeType(text)
                self.assertEqual((m.type, m.sub_type, str(m)), (type_, sub, serialised))

    def test_invalid(self):
        for text in ["", "text", "text/", "/html", "te xt/html", "text/ht(ml"]:
            with self.subTest(text=text):
                with self.assertRaisesRegex(RuntimeError, r"Proxy error\(FormatException\): Invalid MIME type"):
                    svg.MimeType(text)

    def test_equals(self):
        m = svg.MimeType("text/html;charset=utf-8")
        self.assertTrue(m.equals(svg.MimeType("TEXT/html; charset=utf-8")))
        self.assertFalse(m.equals(svg.MimeType("text/html")))
        self.assertFalse(m.equals(None))
        with self.assertRaisesRegex(TypeError, "can't build MimeType value from 'str'"):
            m.equals("text/html")

    def test_from_file_extension(self):
        for name, essence in [("a/b/pic.SVG", "image/svg+xml"), (".png", "image/png"), ("jpg", "image/jpeg"),
                              ("font.woff2", "font/woff2"), ("style.css", "text/css")]:
            with self.subTest(name=name):
                m = svg.MimeType.from_file_extension(name)
                self.assertIs(type(m), svg.MimeType)
                self.assertEqual(m.type + "/" + m.sub_type, essence)
        for name in ["noext.", "x.nosuchextension", ""]:
            with self.subTest(name=name):
                self.assertIsNone(svg.MimeType.from_file_extension(file_name=name))


class ConfigurationTest(unittest.TestCase):
    def test_security_flags(self):
        c = svg.Configuration()
        self.assertEqual(c.security, svg.Sandbox.NONE)
        c.security = svg.Sandbox.SCRIPTS | svg.Sandbox.FORMS
        self.assertEqual(c.security, 160)
        self.assertIsInstance(c.security, svg.Sandbox)
        with self.assertRaisesRegex(TypeError, "can't build Sandbox value from 'int'"):
            c.security = 128

    def test_create_and_dispose(self):
        c = svg.Configuration.create()
        self.assertIs(type(c), svg.Configuration)
        with c as same:
            self.assertIs(same, c)
        with self.assertRaisesRegex(RuntimeError, r"ObjectDisposedException"):
            c.security
        with self.assertRaises(TypeError):
            svg.Configuration(1)

    def test_services(self):
        c = svg.Configuration()
        # no service of a type that is no service interface
        self.assertIsNone(c.get_service(svg.Url._type_of()))
        with self.assertRaisesRegex(RuntimeError, r"ArgumentNullException"):
            c.get_service(None)

    def test_extension(self):
        with self.assertRaisesRegex(RuntimeError, r"ArgumentNullException"):
            svg.Configuration.set_extension(None)
        with self.assertRaisesRegex(TypeError, "can't build IConfigurationExtension value from 'int'"):
            svg.Configuration.set_extension(5)


class FontsSettingsTest(unittest.TestCase):
    def settings(self):
        return testctl.make("fonts_settings", "", svg.FontsSettings)

    def test_folders(self):
        f = self.settings()
        self.assertEqual(list(f.get_fonts_lookup_folders()), [])
        f.set_fonts_lookup_folder("/fonts")
        self.assertEqual(list(f.get_fonts_lookup_folders()), ["/fonts"])
        f.set_fonts_lookup_folders(["a", "b"], recursive=True)
        self.assertEqual(list(f.get_fonts_lookup_folders()), ["a", "b"])
        f.set_fonts_lookup_folders(f.get_fonts_lookup_folders())  # a managed array goes back as itself
        f.set_fonts_lookup_folders(("c",))  # any sequence
        self.assertEqual(list(f.get_fonts_lookup_folders()), ["c"])

    def test_bad_folders(self):
        f = self.settings()
        with self.assertRaisesRegex(RuntimeError, r"ArgumentException"):
            f.set_fonts_lookup_folder("")
        with self.assertRaisesRegex(RuntimeError, r"ArgumentNullException"):
            f.set_fonts_lookup_folders(["a", None])
        with self.assertRaises(TypeError):
            f.set_fonts_lookup_folder("fonts", 1)
        f.set_fonts_lookup_folder("kept")
        self.assertEqual(list(f.get_fonts_lookup_folders()), ["kept"])

    def test_font_matcher(self):
        f = self.settings()
        own = f.font_matcher  # the settings' own, until another is set
        self.assertEqual(type(own).__name__, "FontMatcher")
        f.font_matcher = None
        self.assertEqual(f.font_matcher, own)

    def test_no_constructor(self):
        with self.assertRaisesRegex(TypeError, "type has no available constructor"):
            svg.FontsSettings()


class DiagnosticsTest(unittest.TestCase):
    def test_builder_chains(self):
        b = testctl.make("diagnostics_builder", "", diagnostics.IDiagnosticsBuilder)
        chained = b.add_tracing().add_metrics()
        self.assertIsInstance(chained, diagnostics.IDiagnosticsBuilder)
        self.assertEqual(chained, b)


if __name__ == "__main__":
    unittest.main()
