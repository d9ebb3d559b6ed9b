"""Converting SVG files and text to raster images, PDF and XPS, as independent readers see the result."""
import datetime
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import textwrap
import unittest
import urllib.request
import zipfile

import pexalo.svg  # noqa: F401  (builds the submodules)
from pexalo.graphix import PointF, SizeF
from pexalo.svg.converters import Converter
from pexalo.svg.drawing import Unit
from pexalo.svg.io import FileCreateStreamProvider
from pexalo.svg.rendering.pdf import PdfDevice, PdfRenderingOptions
from pexalo.svg.rendering.pdf.encryption import PdfEncryptionAlgorithm, PdfEncryptionInfo, PdfPermissions
from pexalo.svg.rendering.image import ImageFormat
from pexalo.svg.saving import ImageSaveOptions, PdfSaveOptions, XpsSaveOptions

from render_support import fixture, image_density, image_size, make_png, pdf_info, pdf_page_png, pdf_pages, read_png

SHAPES = fixture("shapes.svg")
GREEN, ORANGE, CLEAR = (0x33, 0xAA, 0x77, 255), (255, 165, 0, 255), (0, 0, 0, 0)


def solid_png(width, height, rgb):
    return make_png(width, height, lambda x, y: rgb)


class ConvertTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)

    def out(self, name):
        return os.path.join(self.dir, name)

    def test_png_has_the_documents_size_and_picture(self):
        Converter.convert_svg(SHAPES, ImageSaveOptions(), self.out("a.png"))
        with open(self.out("a.png"), "rb") as f:
            width, height, rows = read_png(f.read())
        self.assertEqual((width, height), (120, 80))
        self.assertEqual(rows[40][60], ORANGE)
        self.assertEqual(rows[40][15], GREEN)
        self.assertEqual(rows[2][2], CLEAR)

    def test_png_pixels_are_those_of_the_reference_converter(self):
        # Straight colour from premultiplied pixels, at every alpha, and opaque images without alpha.
        drawings = {
            "shapes": open(SHAPES).read(),
            "opaque": '<svg xmlns="http://www.w3.org/2000/svg" width="40" height="30"><rect width="40" '
                      'height="30" fill="#123456"/><circle cx="20" cy="15" r="9" fill="#fe8"/></svg>',
            "alpha": '<svg xmlns="http://www.w3.org/2000/svg" width="64" height="8"><defs><linearGradient '
                     'id="g"><stop offset="0" stop-color="#f80" stop-opacity="0"/><stop offset="1" '
                     'stop-color="#38c"/></linearGradient></defs><rect width="64" height="8" fill="url(#g)"/></svg>',
        }
        for name, text in drawings.items():
            with self.subTest(name):
                source = self.out(name + ".svg")
                with open(source, "w") as f:
                    f.write(text)
                Converter.convert_svg(source, ImageSaveOptions(), self.out(name + ".png"))
                subprocess.run(["rsvg-convert", source, "-o", self.out(name + ".r.png")], check=True)
                with open(self.out(name + ".png"), "rb") as ours, open(self.out(name + ".r.png"), "rb") as theirs:
                    self.assertEqual(read_png(ours.read()), read_png(theirs.read()))

    def test_a_write_that_fails_leaves_old_files_and_no_new_ones(self):
        # A file size limit makes the write fail part-way, as a full disk would.
        script = textwrap.dedent("""
            import resource, signal, sys
            import pexalo.svg
            from pexalo.svg.converters import Converter
            from pexalo.svg.saving import ImageSaveOptions
            signal.signal(signal.SIGXFSZ, signal.SIG_IGN)
            resource.setrlimit(resource.RLIMIT_FSIZE, (100, 100))
            for target in sys.argv[2:]:
                try:
                    Converter.convert_svg(sys.argv[1], ImageSaveOptions(), target)
                except RuntimeError as e:
                    print(e)
        """)
        old, new = self.out("old.png"), self.out("new.png")
        with open(old, "wb") as f:
            f.write(b"old")
        out = subprocess.run([sys.executable, "-c", script, SHAPES, old, new], capture_output=True, text=True,
                             env=dict(os.environ), timeout=60)
        self.assertEqual(out.stdout.count("IOException): The file '"), 2, out.stdout + out.stderr)
        self.assertEqual(sorted(os.listdir(self.dir)), ["old.png"])
        with open(old, "rb") as f:
            self.assertEqual(f.read(), b"old")

    def test_a_configuration_that_sandboxes_images_is_refused(self):
        config = pexalo.svg.Configuration()
        config.security = pexalo.svg.Sandbox.IMAGES
        doc = pexalo.svg.SVGDocument('<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>', ".", config)
        with self.assertRaisesRegex(RuntimeError, r"Proxy error\(NotSupportedException\): .*images sandboxed"):
            Converter.convert_svg(doc, ImageSaveOptions(), self.out("s.png"))
        self.assertFalse(os.path.exists(self.out("s.png")))

    def test_each_raster_format_has_its_own_encoding(self):
        for fmt, name in [(ImageFormat.PNG, "PNG"), (ImageFormat.JPEG, "JPEG"), (ImageFormat.BMP, "BMP"),
                          (ImageFormat.GIF, "GIF"), (ImageFormat.TIFF, "TIFF"), (ImageFormat.WEBP, "WEBP")]:
            with self.subTest(fmt=name):
                path = self.out("a." + name.lower())
                Converter.convert_svg(SHAPES, ImageSaveOptions(fmt), path)
                with open(path, "rb") as f:
                    self.assertEqual(image_size(f.read()), (name, 120, 80))

    def test_gif_keeps_the_colours_of_an_image_that_has_few(self):
        colours = [(255, 128, 0), (18, 52, 86), (0, 127, 254), (254, 255, 253)]
        rects = "".join('<rect x="%d" width="1" height="2" fill="#%02x%02x%02x"/>' % ((x,) + rgb)
                        for x, rgb in enumerate(colours))
        for background in ("", '<rect width="4" height="3" fill="#fff"/>'):  # a transparent row, or none
            with self.subTest(transparent=not background):
                markup = '<svg xmlns="http://www.w3.org/2000/svg" width="4" height="3">%s%s</svg>' % (background, rects)
                Converter.convert_svg(markup, ".", ImageSaveOptions(ImageFormat.GIF), self.out("c.gif"))
                with open(self.out("c.gif"), "rb") as f:
                    data = f.read()
                self.assertTrue(data[10] & 0x80)  # a global colour table
                table = data[13:13 + 3 * (2 << (data[10] & 7))]
                palette = {tuple(table[i:i + 3]) for i in range(0, len(table), 3)}
                self.assertLessEqual(set(colours), palette)

    def test_raster_formats_state_the_density_they_were_drawn_at(self):
        for fmt in (ImageFormat.PNG, ImageFormat.BMP, ImageFormat.JPEG, ImageFormat.TIFF):
            for dpi in ((96.0, 96.0), (300.0, 150.0)):
                with self.subTest(fmt=fmt.name, dpi=dpi):
                    options = ImageSaveOptions(fmt)
                    options.horizontal_resolution = Unit.from_dots_per_inch(dpi[0])
                    options.vertical_resolution = Unit.from_dots_per_inch(dpi[1])
                    path = self.out("d." + fmt.name.lower())
                    Converter.convert_svg(SHAPES, options, path)
                    with open(path, "rb") as f:
                        data = f.read()
                    self.assertEqual(image_density(data), dpi)
                    self.assertEqual(image_size(data)[1:], (round(120 * dpi[0] / 96), round(80 * dpi[1] / 96)))

    def test_file_url_source(self):
        url = pexalo.svg.Url("file://" + urllib.request.pathname2url(SHAPES))
        Converter.convert_svg(url, ImageSaveOptions(), self.out("u.png"))
        with open(self.out("u.png"), "rb") as f:
            self.assertEqual(read_png(f.read())[:2], (120, 80))
        with self.assertRaisesRegex(RuntimeError, r"NotSupportedException\): Rendering reads file: URLs only"):
            Converter.convert_svg(pexalo.svg.Url("http://example.invalid/a.svg"), ImageSaveOptions(),
                                  self.out("u.png"))

    def test_through_a_stream_provider(self):
        with FileCreateStreamProvider(self.dir, "made") as provider:
            Converter.convert_svg(SHAPES, PdfSaveOptions(), provider)
            Converter.convert_svg(content=open(SHAPES).read(), base_uri="", options=ImageSaveOptions(),
                                  provider=provider)
        with open(self.out("made.png"), "rb") as f:
            self.assertEqual(image_size(f.read()), ("PNG", 120, 80))
        with open(self.out("made.pdf"), "rb") as f:
            self.assertEqual(f.read(5), b"%PDF-")

    def test_size_from_the_viewbox(self):
        Converter.convert_svg(fixture("viewbox_only.svg"), ImageSaveOptions(), self.out("v.png"))
        with open(self.out("v.png"), "rb") as f:
            self.assertEqual(read_png(f.read())[:2], (40, 30))

    def test_one_side_given_keeps_its_length(self):
        # The other side comes from the viewBox's proportions, or without one from what is drawn.
        box = ' viewBox="0 0 100 50"'
        for size, expected in [
            ('width="50"' + box, (50, 25)),
            ('height="40"' + box, (80, 40)),
            ('width="50" height="100%"' + box, (50, 25)),
            ('width="50%" height="40"' + box, (80, 40)),
            ('width="2in"' + box, (192, 96)),
            ('width="10em"' + box, (120, 60)),
            ('width="50%" height="50%"' + box, (100, 50)),
            ('width="60"', (60, 50)),
            ('height="2in" width="100%"', (100, 192)),
            ("", (100, 50)),
        ]:
            with self.subTest(size):
                content = ('<svg xmlns="http://www.w3.org/2000/svg" %s>'
                           '<rect width="100" height="50" fill="orange"/></svg>' % size)
                Converter.convert_svg(content, "", ImageSaveOptions(), self.out("s.png"))
                with open(self.out("s.png"), "rb") as f:
                    width, height, rows = read_png(f.read())
                self.assertEqual((width, height), expected)
                self.assertEqual(rows[min(height, 50) - 1][min(width, 100) - 1], ORANGE)

    def test_content_with_a_base_reads_images_only_below_its_folder(self):
        inside = os.path.join(self.dir, "doc")
        os.mkdir(inside)
        with open(os.path.join(inside, "red.png"), "wb") as f:
            f.write(solid_png(4, 4, (255, 0, 0)))
        with open(os.path.join(self.dir, "blue.png"), "wb") as f:
            f.write(solid_png(4, 4, (0, 0, 255)))
        content = ('<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">'
                   '<image href="red.png" width="10" height="10"/>'
                   '<image x="10" href="../blue.png" width="10" height="10"/></svg>')
        Converter.convert_svg(content, os.path.join(inside, "doc.svg"), ImageSaveOptions(), self.out("i.png"))
        with open(self.out("i.png"), "rb") as f:
            rows = read_png(f.read())[2]
        self.assertEqual(rows[5][5], (255, 0, 0, 255))
        self.assertEqual(rows[5][15], CLEAR)  # the file outside the document's folder is not read

    def test_pdf_page_has_the_documents_size(self):
        Converter.convert_svg(SHAPES, PdfSaveOptions(), self.out("a.pdf"))
        with open(self.out("a.pdf"), "rb") as f:
            self.assertEqual(f.read(5), b"%PDF-")
        pages = pdf_pages(self.out("a.pdf"))
        if pages is None:
            self.skipTest("pdfinfo is not installed")
        self.assertEqual(pages, [(90.0, 60.0)])  # 120 x 80 px at 96 px to 72 pt
        width, height, rows = read_png(pdf_page_png(self.out("a.pdf")))
        self.assertEqual((width, height), (120, 80))
        self.assertEqual(rows[40][60][:3], ORANGE[:3])

    def test_pdf_document_information(self):
        options = PdfSaveOptions()
        info = options.document_info
        info.title, info.author, info.subject = "Tïtle", "Author", "Subject"
        info.keywords, info.creator, info.producer = "a, b", "Creator", "Producer"
        info.creation_date = datetime.datetime(2024, 2, 29, 7, 8, 9)
        self.assertEqual((info.title, info.creation_date), ("Tïtle", datetime.datetime(2024, 2, 29, 7, 8, 9)))
        Converter.convert_svg(SHAPES, options, self.out("info.pdf"))
        fields = pdf_info(self.out("info.pdf"))
        if fields is None:
            self.skipTest("pdfinfo is not installed")
        got = {k: fields[k].strip() for k in ("Title", "Author", "Subject", "Keywords", "Creator", "Producer")}
        self.assertEqual(got, {"Title": "Tïtle", "Author": "Author", "Subject": "Subject", "Keywords": "a, b",
                               "Creator": "Creator", "Producer": "Producer"})
        self.assertEqual(fields["CreationDate"].strip(), "2024-02-29T07:08:09Z")

    def test_pdf_dates_are_written_as_pdf_dates(self):
        # D:YYYYMMDDHHmmSS, with Z for a time in UTC (an aware time is given as its UTC instant); a naive
        # time states no zone.
        options = PdfSaveOptions()
        zone = datetime.timezone(datetime.timedelta(hours=5, minutes=30))
        options.document_info.creation_date = datetime.datetime(2024, 2, 29, 7, 8, 9, tzinfo=zone)
        options.document_info.modification_date = datetime.datetime(1999, 12, 31, 23, 59, 58)
        Converter.convert_svg(SHAPES, options, self.out("dates.pdf"))
        with open(self.out("dates.pdf"), "rb") as f:
            raw = f.read()
        dates = dict(re.findall(rb"/(CreationDate|ModDate)\s*\(([^)]*)\)", raw))
        self.assertEqual(dates, {b"CreationDate": b"D:20240229013809Z", b"ModDate": b"D:19991231235958"})

    def test_pdf_document_information_keeps_a_nul(self):
        # Every text of the information dictionary is written whole, a NUL and what follows it included.
        def text(raw, key):
            found = re.search(rb"/" + key + rb"\s*<([0-9A-Fa-f]*)>", raw)
            if found is None:
                return None
            data = bytes.fromhex(found.group(1).decode())
            return data[2:].decode("utf-16-be") if data[:2] == b"\xfe\xff" else data.decode("latin-1")
        fields = ["title", "author", "subject", "keywords", "creator", "producer"]
        for field in fields:
            with self.subTest(field):
                options = PdfSaveOptions()
                setattr(options.document_info, field, "before\0after")
                Converter.convert_svg(SHAPES, options, self.out("nul.pdf"))
                with open(self.out("nul.pdf"), "rb") as f:
                    raw = f.read()
                self.assertEqual(text(raw, field.capitalize().encode()), "before\0after")

    def test_encrypted_pdf_is_never_written_in_the_clear(self):
        class Recorder(io.RawIOBase):
            def __init__(self):
                self.chunks = []

            def writable(self):
                return True

            def write(self, data):
                chunk = bytes(data)
                self.chunks.append(chunk)
                return len(chunk)

        for algorithm, revision in [(PdfEncryptionAlgorithm.RC4_40, "R = 2"), (PdfEncryptionAlgorithm.RC4_128, "R = 3")]:
            with self.subTest(algorithm=algorithm):
                options = PdfRenderingOptions()
                options.document_info.title = "Secret title"
                options.encryption = PdfEncryptionInfo("user", "owner", PdfPermissions.PRINT_DOCUMENT, algorithm)
                sink = Recorder()
                with PdfDevice(options, sink) as device:
                    device.begin_page(SizeF(10.0, 10.0))
                    device.fill_text("Secret text", PointF(1.0, 9.0))
                data = b"".join(sink.chunks)
                self.assertIn(b"/Encrypt", data)
                self.assertFalse(any(b"Secret" in chunk for chunk in sink.chunks))
                path = self.out("enc.pdf")
                with open(path, "wb") as f:
                    f.write(data)
                if not shutil.which("qpdf"):
                    continue
                shown = subprocess.run(["qpdf", "--show-encryption", "--password=user", path],
                                       capture_output=True, text=True).stdout
                self.assertIn(revision, shown)
                self.assertIn("print low resolution: allowed", shown)
                self.assertIn("modify anything: not allowed", shown)
                refused = subprocess.run(["qpdf", "--check", path], capture_output=True, text=True)
                self.assertNotEqual(refused.returncode, 0)  # no password, no content

    def test_encryption_writes_the_permission_bits_asked_for(self):
        if not shutil.which("qpdf"):
            self.skipTest("qpdf is not installed")
        # /P of revision 3: bits 7, 8 and 13 to 32 set, and of the permission bits exactly those asked for.
        cases = [(PdfPermissions.PRINTING_QUALITY, 0x800), (PdfPermissions.PRINT_DOCUMENT, 0x4),
                 (PdfPermissions.PRINT_DOCUMENT | PdfPermissions.PRINTING_QUALITY, 0x804), (PdfPermissions(0), 0),
                 (PdfPermissions.FILL_FORM | PdfPermissions.EXTRACT_CONTENT | PdfPermissions.ASSEMBLE_DOCUMENT,
                  0x510)]
        for permissions, bits in cases:
            with self.subTest(permissions=permissions):
                options = PdfSaveOptions()
                options.encryption = PdfEncryptionInfo("user", "owner", permissions, PdfEncryptionAlgorithm.RC4_128)
                Converter.convert_svg(SHAPES, options, self.out("p.pdf"))
                shown = subprocess.run(["qpdf", "--show-encryption", "--password=user", self.out("p.pdf")],
                                       capture_output=True, text=True).stdout
                self.assertIn("P = %d\n" % (0xFFFFF0C0 + bits - (1 << 32)), shown)
                for password in ("user", "owner"):
                    checked = subprocess.run(["qpdf", "--check", "--password=" + password, self.out("p.pdf")],
                                             capture_output=True, text=True)
                    self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)

    def test_passwords_the_handler_cant_hold_are_refused(self):
        # Not written as some other password: a NUL would end it, and "\0secret" would open with none.
        for user, owner in [("пароль", "owner"), ("\0secret", "owner"), ("user", "\0owner"), ("us\0er", "owner")]:
            for algorithm in (PdfEncryptionAlgorithm.RC4_40, PdfEncryptionAlgorithm.RC4_128):
                with self.subTest(user=user, owner=owner, algorithm=algorithm):
                    options = PdfSaveOptions()
                    options.encryption = PdfEncryptionInfo(user, owner, PdfPermissions(0), algorithm)
                    with self.assertRaisesRegex(RuntimeError, r"ArgumentException.*password holds characters"):
                        Converter.convert_svg(SHAPES, options, self.out("p.pdf"))
                    self.assertFalse(os.path.exists(self.out("p.pdf")))

    def test_xps_is_a_fixed_document_package(self):
        Converter.convert_svg(SHAPES, XpsSaveOptions(), self.out("a.xps"))
        with zipfile.ZipFile(self.out("a.xps")) as z:
            names = set(z.namelist())
            self.assertLessEqual({"[Content_Types].xml", "_rels/.rels", "FixedDocumentSequence.fdseq",
                                  "Documents/1/FixedDocument.fdoc", "Documents/1/Pages/1.fpage"}, names)
            self.assertIn(b'Width="120" Height="80"', z.read("Documents/1/Pages/1.fpage"))
        if not shutil.which("xpstopng"):
            self.skipTest("xpstopng is not installed")
        subprocess.run(["xpstopng", "-r", "96", self.out("a.xps"), self.out("x")], check=True, capture_output=True)
        with open(self.out("x-1.png"), "rb") as f:
            width, height, rows = read_png(f.read())
        self.assertEqual((width, height), (120, 80))
        self.assertEqual(rows[40][60][:3], ORANGE[:3])


class BadInputTest(unittest.TestCase):
    """A failed conversion raises a clear error and leaves an existing output file as it was."""

    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)
        self.target = os.path.join(self.dir, "out.png")
        with open(self.target, "wb") as f:
            f.write(b"previous")

    def assert_refused(self, pattern, call):
        with self.assertRaisesRegex(RuntimeError, pattern):
            call()
        with open(self.target, "rb") as f:
            self.assertEqual(f.read(), b"previous")
        self.assertEqual(os.listdir(self.dir), ["out.png"])  # nothing left beside it

    def test_unreadable_sources(self):
        cases = [
            ("missing file", lambda: Converter.convert_svg(os.path.join(self.dir, "none.svg"), ImageSaveOptions(),
                                                            self.target), r"FileNotFoundException"),
            ("a folder", lambda: Converter.convert_svg(self.dir, ImageSaveOptions(), self.target), r"IOException"),
            ("malformed", lambda: Converter.convert_svg(fixture("malformed.svg"), ImageSaveOptions(), self.target),
             r"Proxy error\(FormatException\): The SVG document can't be read"),
            ("not SVG", lambda: Converter.convert_svg("hello", "", ImageSaveOptions(), self.target),
             r"FormatException"),
        ]
        for name, call, pattern in cases:
            with self.subTest(name):
                self.assert_refused(pattern, call)

    def test_sizes_that_make_no_image(self):
        for name, size, pattern in [
            ("zero", 'width="0" height="10"', "FormatException.*must be positive"),
            ("enormous", 'width="100000" height="100000"', "ArgumentOutOfRangeException.*too large"),
        ]:
            with self.subTest(name):
                content = '<svg xmlns="http://www.w3.org/2000/svg" %s><rect width="5" height="5"/></svg>' % size
                self.assert_refused(pattern, lambda: Converter.convert_svg(content, "", ImageSaveOptions(),
                                                                           self.target))

    def test_a_page_refused_after_its_document_was_read_leaves_the_next_drawings_their_own(self):
        # A document for a raster page of its own size is drawn as it is read. A page then refused (too wide
        # for a raster image, 40000 x 10) leaves that drawing unused, which no later drawing may take for its
        # own: neither the next conversion nor a page drawn at another size; and the drawing host that made
        # it goes on drawing.
        def hosts():
            with open("/proc/self/task/%d/children" % os.getpid()) as f:
                return f.read().split()

        Converter.convert_svg(SHAPES, ImageSaveOptions(), self.target)
        host = hosts()
        wide = '<svg xmlns="http://www.w3.org/2000/svg" width="40000" height="10"><rect width="5" height="5"/></svg>'
        blue = ('<svg xmlns="http://www.w3.org/2000/svg" width="4" height="3"><rect width="4" height="3" '
                'fill="#00f"/></svg>')
        for then in ("own size", "twice the size"):
            with self.subTest(then=then):
                with open(self.target, "wb") as f:
                    f.write(b"previous")
                self.assert_refused("ArgumentOutOfRangeException.*too large",
                                    lambda: Converter.convert_svg(wide, "", ImageSaveOptions(), self.target))
                options = ImageSaveOptions()
                if then == "twice the size":
                    options.horizontal_resolution = Unit.from_dots_per_inch(192.0)
                    options.vertical_resolution = Unit.from_dots_per_inch(192.0)
                Converter.convert_svg(blue, "", options, self.target)
                with open(self.target, "rb") as f:
                    width, height, rows = read_png(f.read())
                self.assertEqual((width, height), (4, 3) if then == "own size" else (8, 6))
                self.assertEqual({pixel for row in rows for pixel in row}, {(0, 0, 255, 255)})
                self.assertEqual(hosts(), host)

    def test_unwritable_targets(self):
        for name, target, pattern in [
            ("missing folder", os.path.join(self.dir, "no", "out.png"), r"IOException\): Could not find a part"),
            ("a folder", self.dir, "IOException"),
        ]:
            with self.subTest(name):
                self.assert_refused(pattern, lambda: Converter.convert_svg(SHAPES, ImageSaveOptions(), target))


class ImportTest(unittest.TestCase):
    def test_import_loads_no_drawing_library(self):
        # Reaching a font matcher loads nothing either: only matching does.
        code = ("import pexalo.svg, pexalo.svg.converters\n"
                "from pexalo.svg import services\n"
                "c = pexalo.svg.Configuration()\n"
                "c.get_service(services.IUserAgentService._type_of()).fonts_settings.font_matcher\n"
                "maps = open('/proc/self/maps').read()\n"
                "print('librsvg' in maps, 'libcairo' in maps, 'libfontconfig' in maps)\n")
        out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True)
        self.assertEqual(out.stdout.split(), ["False", "False", "False"])


if __name__ == "__main__":
    unittest.main()
