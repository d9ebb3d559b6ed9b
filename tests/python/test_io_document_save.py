"""Documents made from URLs and configurations, and saved to URLs, through resource handlers and with save
options: linked files copied, embedded or dropped as the options say, never written outside the output
folder, never read from outside what the restriction allows."""
import base64
import gzip
import io
import os
import re
import shutil
import socket
import stat
import subprocess
import sys
import tempfile
import unittest

import pexalo.svg as svg
import pexalo.svg.net as net
import pexalo.svg.saving as saving
import pexalo.svg.saving.resourcehandlers as handlers
from pexalo.svg import SVGDocument, Url, builder, imagevectorization
from pexalo.svg.converters import Converter

PNG = b"\x89PNG\r\n\x1a\n" + b"\0" * 24

PAGE = """<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink">
  <image id="local" href="img/pic.png"/>
  <image id="old" xlink:href="img/pic.png"/>
  <image id="outside" href="../outside.png"/>
  <image id="link" href="img/link.png"/>
  <image id="missing" href="img/missing.png"/>
  <image id="escape" href="img/..%2F..%2Fevil.png"/>
  <use id="part" href="parts/part.svg#p"/>
  <script id="script" href="app.js"/>
  <a id="nav" href="other.svg"><image id="internal" href="#local"/></a>
  <image id="inline" href="data:image/png;base64,AAAA"/>
  <style id="sheet">@font-face { src: url( 'fonts/f.woff' ) } .a { fill: url(#grad) }</style>
  <rect id="styled" style="mask: URL(img/pic.png); fill: url(#grad)"/>
</svg>"""

PART = """<svg xmlns="http://www.w3.org/2000/svg"><g id="p"><image id="deep" href="../img/pic.png"/></g></svg>"""


def references(path):
    """id -> href of every element of a saved file that has one."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] == b"\x1f\x8b":
        data = gzip.decompress(data)
    text = data.decode()
    found = {}
    for tag in re.findall(r"<[^>]+>", text):
        ident = re.search(r'\bid="([^"]*)"', tag)
        href = re.search(r'(?:xlink:)?href="([^"]*)"', tag)
        if ident:
            found[ident.group(1)] = href.group(1) if href else None
    return found


class SiteTest(unittest.TestCase):
    """A document in site/ with images below it, a nested page, a script and files outside of it."""

    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.addCleanup(self.tmp.cleanup)
        root = self.tmp.name
        self.site = os.path.join(root, "site")
        os.makedirs(os.path.join(self.site, "img"))
        os.makedirs(os.path.join(self.site, "parts"))
        os.makedirs(os.path.join(self.site, "fonts"))
        for path, data in [("site/img/pic.png", PNG), ("outside.png", b"outside"), ("secret.png", b"secret"),
                           ("site/app.js", b"1;"), ("site/fonts/f.woff", b"wOFF"), ("site/parts/part.svg", PART.encode()),
                           ("evil.png", b"evil"), ("site/doc.svg", PAGE.encode())]:
            with open(os.path.join(root, path), "wb") as f:
                f.write(data)
        os.symlink(os.path.join(root, "secret.png"), os.path.join(self.site, "img", "link.png"))
        self.doc = SVGDocument(os.path.join(self.site, "doc.svg"))
        self.out = os.path.join(root, "out")
        os.makedirs(self.out)

    def files(self):
        return sorted(os.path.relpath(os.path.join(d, f), self.out) for d, _, fs in os.walk(self.out) for f in fs)

    def save(self, configure=None, options_type=saving.SVGSaveOptions, name="doc.svg"):
        options = options_type()
        if configure:
            configure(options.resource_handling_options)
        target = os.path.join(self.out, name)
        self.doc.save(target, options)
        return references(target)

    def test_defaults_copy_what_lies_below_the_document(self):
        refs = self.save()
        self.assertEqual(self.files(), ["app.js", "doc.svg", "fonts/f.woff", "img/pic.png", "parts/part.svg"])
        self.assertEqual((refs["local"], refs["old"], refs["script"]), ("img/pic.png", "img/pic.png", "app.js"))
        self.assertEqual(refs["part"], "parts/part.svg#p")
        # the nested page was handled too: its reference points at the copy, relative to where it went
        self.assertEqual(references(os.path.join(self.out, "parts", "part.svg"))["deep"], "../img/pic.png")
        # left as they were: outside the folder, a link out of it, missing, internal, inline and navigation
        for ident, href in [("outside", "../outside.png"), ("link", "img/link.png"), ("missing", "img/missing.png"),
                            ("escape", "img/..%2F..%2Fevil.png"),
                            ("internal", "#local"), ("inline", "data:image/png;base64,AAAA"), ("nav", "other.svg")]:
            with self.subTest(ident=ident):
                self.assertEqual(refs[ident], href)
        with open(os.path.join(self.out, "img", "pic.png"), "rb") as f:
            self.assertEqual(f.read(), PNG)
        # style sheets and style attributes: url() references are handled, those into the document kept
        with open(os.path.join(self.out, "doc.svg")) as f:
            saved = f.read()
        self.assertIn("@font-face { src: url(fonts/f.woff) } .a { fill: url(#grad) }", saved)
        self.assertIn('style="mask: url(img/pic.png); fill: url(#grad)"', saved)
        # the document itself is not changed by saving it
        self.assertEqual(self.doc.get_element_by_id("local").get_attribute("href"), "img/pic.png")

    def test_no_restriction_still_keeps_names_inside_the_output(self):
        def configure(handling):
            handling.resource_url_restriction = saving.UrlRestriction.NONE
        refs = self.save(configure)
        self.assertEqual(refs["outside"], "outside.png")
        self.assertEqual(refs["link"], "img/link.png")  # copied as a file, the link's target read
        with open(os.path.join(self.out, "img", "link.png"), "rb") as f:
            self.assertEqual(f.read(), b"secret")
        # an encoded "../" names one file in its own folder
        self.assertEqual(refs["escape"], "img/.._.._evil.png")
        self.assertIn("img/.._.._evil.png", self.files())

    def test_long_names_are_cut_where_a_character_ends(self):
        name = "a" + "\xe9" * 120 + ".png"  # 245 bytes: the cut at 200 falls inside a character
        with open(os.path.join(self.site, "img", name), "wb") as f:
            f.write(PNG)
        self.doc.get_element_by_id("local").set_attribute("href", "img/" + name)
        self.save()
        self.assertIn(os.path.join("img", "a" + "\xe9" * 99), self.files())

    def test_a_name_that_ends_in_a_space_keeps_it(self):
        with open(os.path.join(self.site, "img", "pic.png "), "wb") as f:
            f.write(b"spaced")
        self.doc.get_element_by_id("local").set_attribute("href", "img/pic.png%20")
        refs = self.save()
        self.assertEqual(refs["local"], "img/pic.png%20")
        with open(os.path.join(self.out, "img", "pic.png "), "rb") as f:
            self.assertEqual(f.read(), b"spaced")

    def test_embed_discard_ignore(self):
        def embed(handling):
            handling.default = saving.ResourceHandling.EMBED
            handling.java_script = saving.ResourceHandling.DISCARD
        refs = self.save(embed)
        self.assertTrue(refs["local"].startswith("data:image/png;base64,iVBORw0KGgo"))
        with open(os.path.join(self.out, "doc.svg")) as f:
            self.assertIn('url(data:font/woff;base64,d09GRg==)', f.read())
        self.assertIsNone(refs["script"])
        self.assertEqual(self.files(), ["doc.svg"])

        def ignore(handling):
            handling.default = saving.ResourceHandling.IGNORE
        refs = self.save(ignore, name="ignored.svg")
        self.assertEqual((refs["local"], refs["script"]), ("img/pic.png", "app.js"))

    def test_style_sheet_imports_named_by_a_string(self):
        os.makedirs(os.path.join(self.site, "css"))
        with open(os.path.join(self.site, "css", "a.css"), "w") as f:
            f.write("rect { fill: red }")
        self.doc = SVGDocument('<svg xmlns="http://www.w3.org/2000/svg"><style>@import "css/a.css"; '
                               "@import 'missing.css' screen; /* @import \"app.js\" */</style></svg>",
                               Url("file://" + os.path.join(self.site, "doc.svg")))

        def embed(handling):
            handling.default = saving.ResourceHandling.EMBED
        self.save(embed)
        with open(os.path.join(self.out, "doc.svg")) as f:
            saved = f.read()
        self.assertIn('@import "data:text/css;base64,cmVjdCB7IGZpbGw6IHJlZCB9"; '
                      "@import 'missing.css' screen; /* @import \"app.js\" */", saved)
        self.save(name="copied.svg")
        self.assertEqual(self.files(), ["copied.svg", "css/a.css", "doc.svg"])

    def test_style_sheets_linked_by_an_instruction(self):
        os.makedirs(os.path.join(self.site, "css"))
        with open(os.path.join(self.site, "css", "a.css"), "w") as f:
            f.write("rect { fill: red }")
        self.doc = SVGDocument('<?xml-stylesheet type="text/css" href="css/a.css" media="screen"?>'
                               '<?xml-stylesheet href="missing.css"?><?other href="app.js"?>'
                               '<svg xmlns="http://www.w3.org/2000/svg"/>',
                               Url("file://" + os.path.join(self.site, "doc.svg")))
        kept = '<?xml-stylesheet href="missing.css"?><?other href="app.js"?>'
        cases = [
            (saving.ResourceHandling.SAVE, 'type="text/css" href="css/a.css" media="screen"', kept, ["css/a.css"]),
            (saving.ResourceHandling.EMBED,
             'type="text/css" href="data:text/css;base64,cmVjdCB7IGZpbGw6IHJlZCB9" media="screen"', kept, []),
            (saving.ResourceHandling.DISCARD, 'type="text/css" media="screen"',
             '<?xml-stylesheet?><?other href="app.js"?>', []),
            (saving.ResourceHandling.IGNORE, 'type="text/css" href="css/a.css" media="screen"', kept, []),
        ]
        for handling, data, rest, copies in cases:
            with self.subTest(handling=handling):
                shutil.rmtree(self.out)
                os.makedirs(self.out)

                def configure(options):
                    options.default = handling
                self.save(configure)
                self.assertEqual(self.files(), sorted(["doc.svg"] + copies))
                with open(os.path.join(self.out, "doc.svg")) as f:
                    self.assertIn("<?xml-stylesheet %s?>%s<svg" % (data, rest), f.read())

    def test_a_linked_sheet_brings_what_it_references(self):
        # A sheet's imports and url() references resolve against the sheet: copied beside it, or embedded in
        # the embedded sheet, as far as the handling depth reaches.
        os.makedirs(os.path.join(self.site, "css", "more"))
        for path, text in [("css/a.css", '@import "more/b.css"; rect { fill: url(../img/pic.png) }'),
                           ("css/more/b.css", 'circle { fill: url("../../img/pic.png") }')]:
            with open(os.path.join(self.site, path), "w") as f:
                f.write(text)
        for link in ('<?xml-stylesheet href="css/a.css"?><svg xmlns="http://www.w3.org/2000/svg"/>',
                     '<svg xmlns="http://www.w3.org/2000/svg"><style>@import url(css/a.css);</style></svg>'):
            self.doc = SVGDocument(link, Url("file://" + os.path.join(self.site, "doc.svg")))
            for depth, sheets, copies in ((3, 2, 4), (0, 1, 2)):
                with self.subTest(link=link, depth=depth):
                    shutil.rmtree(self.out)
                    os.makedirs(self.out)
                    self.save(lambda handling: setattr(handling, "max_handling_depth", depth))
                    self.assertEqual(len(self.files()), copies)
                    saved = [name for name in self.files() if name.endswith(".css")]
                    self.assertEqual(len(saved), sheets)
                    if depth:
                        for name in saved:  # every reference of a copied sheet finds its copy
                            with open(os.path.join(self.out, name)) as f:
                                for ref in re.findall(r"url\(\s*[\"']?([^\"')]+)|@import\s+[\"']([^\"']+)", f.read()):
                                    target = os.path.join(self.out, os.path.dirname(name), "".join(ref))
                                    self.assertTrue(os.path.isfile(target), (name, ref))

            def embed(handling):
                handling.default = saving.ResourceHandling.EMBED
            self.save(embed, name="embedded.svg")
            with open(os.path.join(self.out, "embedded.svg")) as f:
                sheet = base64.b64decode(re.search("data:text/css;base64,([A-Za-z0-9+/=]+)", f.read()).group(1))
            inner = base64.b64decode(re.search(b"data:text/css;base64,([A-Za-z0-9+/=]+)", sheet).group(1))
            self.assertIn(b"url(data:image/png;base64,", sheet)
            self.assertIn(b"url(data:image/png;base64,", inner)

    def test_depth_zero_copies_a_nested_page_as_it_is(self):
        def configure(handling):
            handling.max_handling_depth = 0
        self.save(configure)
        self.assertEqual(references(os.path.join(self.out, "parts", "part.svg"))["deep"], "../img/pic.png")
        with open(os.path.join(self.out, "parts", "part.svg")) as f:
            self.assertEqual(f.read(), PART)

    def test_svgz_and_url_targets(self):
        refs = self.save(options_type=saving.SVGZSaveOptions, name="doc.svgz")
        self.assertEqual(refs["local"], "img/pic.png")
        with open(os.path.join(self.out, "doc.svgz"), "rb") as f:
            self.assertEqual(f.read(2), b"\x1f\x8b")
        # Options typed as their base class reach the overload of the class they are.
        for options, start in ((saving.SVGZSaveOptions(), b"\x1f\x8b"), (saving.SVGSaveOptions(), b"<?")):
            as_base = saving.SaveOptions._cast_to(options).value
            self.assertIs(type(as_base), saving.SaveOptions)
            self.doc.save(os.path.join(self.out, "as base"), as_base)
            with open(os.path.join(self.out, "as base"), "rb") as f:
                self.assertEqual(f.read(2), start)
        target = Url("file://" + self.out + "/by%20url.svg")
        self.doc.save(target)
        self.doc.save(target, saving.SVGSaveFormat.SVGZ)
        self.doc.save(url=Url("file://" + self.out + "/opts.svg"), save_options=saving.SVGSaveOptions())
        self.assertIn("by url.svg", os.listdir(self.out))
        for call in (lambda: self.doc.save(Url("http://example.invalid/x.svg")),
                     lambda: self.doc.save(Url("http://example.invalid/x.svg"), saving.SVGSaveOptions())):
            with self.assertRaisesRegex(RuntimeError, r"NotSupportedException.*only file: URLs"):
                call()

    def test_through_a_resource_handler(self):
        folder = os.path.join(self.out, "handled")
        self.doc.save(handlers.FileSystemResourceHandler(folder))
        self.assertEqual(sorted(os.listdir(folder)), ["app.js", "doc.svg", "fonts", "img", "parts"])
        self.assertEqual(references(os.path.join(folder, "doc.svg"))["local"], "img/pic.png")
        zipped = os.path.join(self.out, "zipped")
        self.doc.save(handlers.FileSystemResourceHandler(Url("file://" + zipped)), saving.SVGSaveFormat.SVGZ)
        with open(os.path.join(zipped, "doc.svg"), "rb") as f:
            self.assertEqual(f.read(2), b"\x1f\x8b")
        with self.assertRaisesRegex(RuntimeError, r"ArgumentNullException"):
            self.doc.save(resource_handler=None)

    def test_a_handler_folder_that_cannot_be_made_is_named_with_the_reason(self):
        blocker = os.path.join(self.out, "file")
        with open(blocker, "w") as f:
            f.write("kept")
        for folder in (blocker, os.path.join(blocker, "below")):
            with self.subTest(folder=folder):
                refused = r"^Proxy error\(IOException\): Could not create the folder '%s': Not a directory$"
                with self.assertRaisesRegex(RuntimeError, refused % re.escape(folder)):
                    self.doc.save(handlers.FileSystemResourceHandler(folder))
        with open(blocker) as f:
            self.assertEqual(f.read(), "kept")

    def test_no_link_in_the_output_leads_out_of_it(self):
        # A link where a copied file or a provider's stream goes would have the write follow it outside.
        outside = os.path.join(self.tmp.name, "outside.png")
        os.makedirs(os.path.join(self.out, "img"))
        os.symlink(outside, os.path.join(self.out, "img", "pic.png"))
        os.symlink(outside, os.path.join(self.out, "page.png"))
        provider = svg.io.FileCreateStreamProvider(self.out, "page")
        target = os.path.join(self.out, "doc.svg")
        writes = [("copied resource", lambda: self.doc.save(target, saving.SVGSaveOptions())),
                  ("provider's stream", lambda: provider.get_stream("", ".png"))]
        for name, write in writes:
            with self.subTest(write=name):
                refused = r"^Proxy error\(IOException\): .* is no file of the output"
                with self.assertRaisesRegex(RuntimeError, refused):
                    write()
                with open(outside, "rb") as f:
                    self.assertEqual(f.read(), b"outside")

    def test_refusals_leave_the_target_as_it_was(self):
        target = os.path.join(self.out, "doc.svg")
        with open(target, "w") as f:
            f.write("old")
        options = saving.SVGSaveOptions()
        options.vectorize_text = True
        with self.assertRaisesRegex(RuntimeError, r"NotSupportedException.*vectorize_text"):
            self.doc.save(target, options)
        # a file where a resource folder has to go
        with open(os.path.join(self.out, "img"), "w") as f:
            f.write("in the way")
        with self.assertRaisesRegex(RuntimeError, r"IOException"):
            self.doc.save(target, saving.SVGSaveOptions())
        with open(target) as f:
            self.assertEqual(f.read(), "old")
        with self.assertRaisesRegex(RuntimeError, r"ArgumentNullException"):
            self.doc.save(target, None)


class ConstructorTest(unittest.TestCase):
    def test_url_and_configuration_constructors(self):
        with tempfile.TemporaryDirectory() as folder:
            path = os.path.join(folder, "a b.svg")
            with open(path, "w") as f:
                f.write('<svg xmlns="http://www.w3.org/2000/svg"><rect id="r"/></svg>')
            url = Url("file://" + folder + "/a%20b.svg")
            config = svg.Configuration()
            for doc in (SVGDocument(url), SVGDocument(url, config), SVGDocument(url=url, configuration=config),
                        SVGDocument(path, config)):
                self.assertEqual(doc.document_element.first_element_child.get_attribute("id"), "r")
                self.assertEqual(doc.url, url.href)
            with open(path, "rb") as f:
                from_stream = SVGDocument(f, Url("file:///base/dir/"))
            markup = '<svg xmlns="http://www.w3.org/2000/svg"/>'
            for doc in (from_stream, SVGDocument(markup, Url("file:///base/dir/")),
                        SVGDocument(io.BytesIO(markup.encode()), Url("file:///base/dir/"), config),
                        SVGDocument(markup, Url("file:///base/dir/"), config)):
                self.assertEqual(doc.base_uri, "file:///base/dir/")
            for doc in (SVGDocument(markup, "file:///b/", config),
                        SVGDocument(io.BytesIO(markup.encode()), "file:///b/", config)):
                self.assertEqual(doc.base_uri, "file:///b/")
            empty = SVGDocument(config)
            self.assertEqual(empty.document_element.local_name, "svg")
            with self.assertRaisesRegex(RuntimeError, r"FileNotFoundException"):
                SVGDocument(Url("file://" + folder + "/missing.svg"))
            for doc in (SVGDocument(net.RequestMessage(url)), SVGDocument(request=net.RequestMessage(url.href),
                                                                          configuration=config)):
                self.assertEqual(doc.url, url.href)
            with self.assertRaisesRegex(RuntimeError, r"ArgumentNullException"):
                SVGDocument(markup, Url("file:///x/"), None)


class LocalReadTest(unittest.TestCase):
    """Every reader of a local file reads regular files only, and 64 MiB of them at most: a device, a FIFO
    with no writer or a huge file is refused at once rather than read without end or waited on."""

    def test_what_no_reader_reads(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        fifo = os.path.join(folder, "fifo")
        os.mkfifo(fifo)
        big = os.path.join(folder, "big.svg")
        with open(big, "wb") as f:
            f.truncate((64 << 20) + 1)  # sparse: nothing is written
        readers = [
            ("document", SVGDocument),
            ("document from a file: URL", lambda path: SVGDocument(Url("file://" + path))),
            ("converter", lambda path: Converter.convert_svg(path, saving.ImageSaveOptions(),
                                                             os.path.join(folder, "o.png"))),
            ("vectorizer", lambda path: imagevectorization.ImageVectorizer().vectorize(path)),
            ("image builder",
             lambda path: builder.SVGImageElementBuilder().href_base_64_from_file(path, "image/png")),
        ]
        sources = [("/dev/zero", "The path '/dev/zero' is not a regular file"),
                   (fifo, "is not a regular file"), (big, "is larger than 67108864 bytes"),
                   (folder, "is a folder, not a file")]
        for name, read in readers:
            for path, message in sources:
                with self.subTest(reader=name, path=path):
                    refused = r"^Proxy error\(IOException\): .*" + re.escape(message)
                    with self.assertRaisesRegex(RuntimeError, refused):
                        read(path)


    def test_a_path_with_a_nul_names_no_file(self):
        # The system would read each path only up to its NUL: the file or folder before it.
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        source = os.path.join(folder, "in.svg")
        with open(source, "w") as f:
            f.write('<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>')
        doc = SVGDocument(source)
        images = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, images)
        Converter.convert_svg(doc, saving.ImageSaveOptions(), os.path.join(images, "in.png"))
        with open(os.path.join(images, "in.png"), "rb") as f:
            image = f.read()
        cut = os.path.join(folder, "cut")
        uses = [
            ("document", lambda: SVGDocument(source + "\0.old")),
            ("navigate", lambda: SVGDocument(source).navigate(source + "\0.old")),
            ("converter source", lambda: Converter.convert_svg(source + "\0x", saving.ImageSaveOptions(),
                                                               os.path.join(folder, "o.png"))),
            ("vectorizer", lambda: imagevectorization.ImageVectorizer().vectorize(source + "\0x")),
            ("image builder", lambda: builder.SVGImageElementBuilder().href_base_64_from_file(source + "\0x")),
            ("save", lambda: doc.save(cut + "\0.svg")),
            ("save as svgz", lambda: doc.save(cut + "\0.svg", saving.SVGSaveFormat.SVGZ)),
            ("save with options", lambda: doc.save(cut + "\0.svg", saving.SVGSaveOptions())),
            ("save through a handler", lambda: doc.save(handlers.FileSystemResourceHandler(cut + "\0d"),
                                                        saving.SVGSaveOptions())),
            ("converter output", lambda: Converter.convert_svg(doc, saving.PdfSaveOptions(), cut + "\0.pdf")),
            ("stream provider folder", lambda: Converter.convert_svg(
                doc, saving.ImageSaveOptions(), svg.io.FileCreateStreamProvider(cut + "\0d", "n"))),
            ("vectorized output", lambda: Converter.convert_image_to_svg(None, io.BytesIO(image), cut + "\0.svg")),
        ]
        for name, use in uses:
            with self.subTest(use=name):
                with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(ArgumentException\): Null character in path"):
                    use()
                self.assertEqual(os.listdir(folder), ["in.svg"])


def replacing_writers(target):
    """Each way of writing a file over `target`, by name."""
    doc = SVGDocument('<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>', ".")
    return [
        ("save", lambda: doc.save(target)),
        ("save as svgz", lambda: doc.save(target, saving.SVGSaveFormat.SVGZ)),
        ("save with options", lambda: doc.save(target, saving.SVGSaveOptions())),
        ("image", lambda: Converter.convert_svg(doc, saving.ImageSaveOptions(), target)),
        ("pdf", lambda: Converter.convert_svg(doc, saving.PdfSaveOptions(), target)),
    ]


class WriteTargetTest(unittest.TestCase):
    """Every writer of a whole file replaces a regular file only: a device, a FIFO or a socket that the path
    names is refused before anything is written, and stays what it was."""

    def test_what_no_writer_replaces(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        doc = SVGDocument('<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>', ".")
        fifo = os.path.join(folder, "fifo")
        os.mkfifo(fifo)
        link = os.path.join(folder, "link")
        os.symlink("fifo", link)
        sock = socket.socket(socket.AF_UNIX)
        self.addCleanup(sock.close)
        sock.bind(os.path.join(folder, "socket"))
        # What a descriptor's link names has no path: a pipe's, a deleted file's.
        read_end, write_end = os.pipe()
        self.addCleanup(os.close, read_end)
        self.addCleanup(os.close, write_end)
        deleted = os.open(os.path.join(folder, "deleted"), os.O_RDWR | os.O_CREAT, 0o644)
        self.addCleanup(os.close, deleted)
        os.unlink(os.path.join(folder, "deleted"))
        not_regular = "is not a regular file"
        targets = {"fifo": (fifo, stat.S_ISFIFO, not_regular), "link to a fifo": (link, stat.S_ISFIFO, not_regular),
                   "socket": (os.path.join(folder, "socket"), stat.S_ISSOCK, not_regular),
                   "a pipe's link": ("/proc/self/fd/%d" % write_end, stat.S_ISFIFO, not_regular),
                   "a deleted file's link": ("/proc/self/fd/%d" % deleted, stat.S_ISREG, "has no name in a folder")}
        device = os.path.join(folder, "null")
        try:
            os.mknod(device, 0o666 | stat.S_IFCHR, os.makedev(1, 3))  # another name of the null device
            targets["device"] = (device, stat.S_ISCHR, not_regular)
        except PermissionError:
            pass  # only a privileged user can make one
        writers = [
            ("save", lambda path: doc.save(path)),
            ("save as svgz", lambda path: doc.save(path, saving.SVGSaveFormat.SVGZ)),
            ("save with options", lambda path: doc.save(path, saving.SVGSaveOptions())),
            ("image", lambda path: Converter.convert_svg(doc, saving.ImageSaveOptions(), path)),
            ("pdf", lambda path: Converter.convert_svg(doc, saving.PdfSaveOptions(), path)),
        ]
        for name, write in writers:
            for kind, (path, still, refusal) in targets.items():
                with self.subTest(writer=name, target=kind):
                    with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(IOException\): .*" + refusal):
                        write(path)
                    self.assertTrue(still(os.stat(path).st_mode))
        made = ["fifo", "link", "socket"] + (["null"] if "device" in targets else [])
        self.assertEqual(sorted(os.listdir(folder)), sorted(made))

    @unittest.skipUnless(os.geteuid() == 0, "only a privileged user can give a file to another")
    def test_a_replaced_file_keeps_its_owner_group_and_mode(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        target = os.path.join(folder, "kept")
        for name, write in replacing_writers(target):
            with self.subTest(writer=name):
                with open(target, "w") as f:
                    f.write("old")
                os.chown(target, 65534, 65533)
                os.chmod(target, 0o2640)
                write()
                st = os.stat(target)
                self.assertEqual((st.st_uid, st.st_gid, stat.S_IMODE(st.st_mode)), (65534, 65533, 0o2640))
                self.assertGreater(st.st_size, 3)

    def test_a_file_the_caller_may_not_write_is_not_replaced(self):
        # A writer puts a new file in place of the old one, which only asks for the right to write the
        # folder; a read-only file is refused all the same, as opening it for writing would be. Root may write
        # any file, so as root the writes run as another user.
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        os.chmod(folder, 0o777)
        target = os.path.join(folder, "kept")
        for name, write in replacing_writers(target):
            with self.subTest(writer=name):
                with open(target, "w") as f:
                    f.write("old")
                os.chmod(target, 0o444)
                refused = r"^Proxy error\(IOException\): Access to the path '.*kept' is denied\.$"
                if os.getuid() == 0:
                    os.seteuid(65534)
                try:
                    with self.assertRaisesRegex(RuntimeError, refused):
                        write()
                finally:
                    if os.getuid() == 0:
                        os.seteuid(0)
                with open(target) as f:
                    self.assertEqual(f.read(), "old")
                self.assertEqual(sorted(os.listdir(folder)), ["kept"])
                os.unlink(target)

# A static file server of its own process (the library holds the interpreter lock while it waits for an
# answer, so a server thread of this process could never answer): prints its port, serves the folder given
# until its input closes.
SERVER = """
import functools, http.server, sys, threading
class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=sys.argv[1]))
threading.Thread(target=server.serve_forever, daemon=True).start()
print(server.server_address[1], flush=True)
sys.stdin.read()
"""


class RemoteSiteTest(SiteTest):
    """The same site served over HTTP on loopback: loaded by URL, its resources fetched while saving."""

    def setUp(self):
        super().setUp()
        server = subprocess.Popen([sys.executable, "-c", SERVER, self.tmp.name], stdin=subprocess.PIPE,
                                  stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.addCleanup(server.wait, 10)
        self.addCleanup(server.stdout.close)
        self.addCleanup(server.stdin.close)
        base = "http://127.0.0.1:%d/site/" % int(server.stdout.readline())
        self.doc = SVGDocument(Url(base + "doc.svg"), svg.Configuration())

    def test_remote_resources_below_the_document_are_copied(self):
        refs = self.save()
        self.assertEqual(self.files(), ["app.js", "doc.svg", "fonts/f.woff", "img/link.png", "img/pic.png",
                                        "parts/part.svg"])
        self.assertEqual((refs["local"], refs["outside"], refs["missing"], refs["escape"]),
                         ("img/pic.png", "../outside.png", "img/missing.png", "img/..%2F..%2Fevil.png"))
        with open(os.path.join(self.out, "img", "pic.png"), "rb") as f:
            self.assertEqual(f.read(), PNG)

    # a link on the server is its own affair
    test_defaults_copy_what_lies_below_the_document = None
    test_no_restriction_still_keeps_names_inside_the_output = None


if __name__ == "__main__":
    unittest.main()
