"""Raster images vectorised into SVG documents: the traced picture is checked by drawing it again and
comparing it with the image it came from."""
import io
import os
import re
import shutil
import struct
import tempfile
import unittest
import zlib

import pexalo.svg
from pexalo.svg import drawing as d
from pexalo.svg import imagevectorization as iv
from pexalo.svg.converters import Converter
from pexalo.svg.saving import ImageSaveOptions

import render_support

RED, GREEN, BLUE, WHITE, BLACK = (255, 0, 0, 255), (0, 160, 0, 255), (0, 0, 255, 255), (255, 255, 255, 255), (0, 0, 0, 255)
CLEAR = (0, 0, 0, 0)


def png(width, height, pixel, claimed=None):
    """An RGBA PNG whose pixel (x, y) is pixel(x, y); its header may claim another size."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    w, h = claimed or (width, height)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def three_colours(x, y):
    """Red left, blue right, a green disc in the middle: 60 x 40."""
    if (x - 30) ** 2 + (y - 20) ** 2 < 12 ** 2:
        return GREEN
    return RED if x < 30 else BLUE


def fills(doc):
    return re.findall(r'<path fill="([^"]*)"', doc.document_element.outer_html)


class VectorizerTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)

    def write(self, name, data):
        path = os.path.join(self.folder, name)
        with open(path, "wb") as f:
            f.write(data)
        return path

    def drawn(self, doc, name="drawn.png"):
        out = os.path.join(self.folder, name)
        Converter.convert_svg(content=doc.document_element.outer_html, base_uri="", options=ImageSaveOptions(),
                              output_path=out)
        with open(out, "rb") as f:
            return render_support.read_png(f.read())

    def assert_same_picture(self, doc, width, height, pixel, tolerance=0.04):
        w, h, rows = self.drawn(doc)
        self.assertEqual((w, h), (width, height))
        wrong = 0
        for y in range(h):
            for x in range(w):
                want, got = pixel(x, y), rows[y][x]
                if want[3] == 0:
                    wrong += got[3] > 64
                else:
                    wrong += max(abs(a - b) for a, b in zip(want[:3], got[:3])) > 64 or got[3] < 192
        self.assertLessEqual(wrong / (w * h), tolerance, "%d of %d pixels differ" % (wrong, w * h))

    def test_colour_image_by_path_and_by_stream(self):
        data = png(60, 40, three_colours)
        path = self.write("in.png", data)
        for doc in (iv.ImageVectorizer().vectorize(path), iv.ImageVectorizer().vectorize(io.BytesIO(data))):
            root = doc.document_element
            self.assertEqual((root.get_attribute("width"), root.get_attribute("height")), ("60", "40"))
            self.assertEqual(root.get_attribute("viewBox"), "0 0 60 40")
            self.assertEqual(sorted(fills(doc)), ["#0000ff", "#00a000", "#ff0000"])
            self.assert_same_picture(doc, 60, 40, three_colours)
        with open(path, "rb") as f:
            self.assertEqual(sorted(fills(iv.ImageVectorizer().vectorize(f))), ["#0000ff", "#00a000", "#ff0000"])

    def test_the_colour_limit_merges_colours(self):
        config = iv.ImageVectorizerConfiguration()
        self.assertEqual(config.colors_limit, 25)
        config.colors_limit = 2
        doc = iv.ImageVectorizer(config).vectorize(io.BytesIO(png(60, 40, three_colours)))
        self.assertEqual(len(fills(doc)), 2)

    def test_path_builders_trace_the_same_picture(self):
        image = png(60, 40, three_colours)
        for builder in (iv.BezierPathBuilder(), iv.SplinePathBuilder(0.2)):
            with self.subTest(builder=type(builder).__name__):
                config = iv.ImageVectorizerConfiguration()
                config.path_builder = builder
                self.assertIsInstance(config.path_builder, type(builder))
                doc = iv.ImageVectorizer(config).vectorize(io.BytesIO(image))
                self.assert_same_picture(doc, 60, 40, three_colours, tolerance=0.08)

    def test_transparency_and_background(self):
        def square(x, y):
            return RED if 10 <= x < 30 and 10 <= y < 30 else CLEAR
        image = png(40, 40, square)
        doc = iv.ImageVectorizer().vectorize(io.BytesIO(image))
        self.assertEqual(fills(doc), ["#ff0000"])  # the clear pixels are left out
        self.assert_same_picture(doc, 40, 40, square)
        config = iv.ImageVectorizerConfiguration()
        config.background_color = d.Color(255, 255, 255)
        doc = iv.ImageVectorizer(config).vectorize(io.BytesIO(image))
        self.assertEqual(doc.document_element.outer_html.count("<rect"), 1)
        self.assert_same_picture(doc, 40, 40, lambda x, y: square(x, y) if square(x, y) != CLEAR else WHITE)
        config.background_color = d.Color(0, 0, 0, 0)  # a clear background is none
        doc = iv.ImageVectorizer(config).vectorize(io.BytesIO(image))
        self.assertEqual(fills(doc), ["#ff0000"])
        self.assert_same_picture(doc, 40, 40, square)

    def test_tiff_colours_under_alpha_are_read_straight(self):
        from pexalo.svg.rendering.image import Compression, ImageFormat

        options = ImageSaveOptions(ImageFormat.TIFF)
        options.compression = Compression.NONE
        tiff = os.path.join(self.folder, "a.tiff")
        Converter.convert_svg(pexalo.svg.SVGDocument(
            '<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20"><rect width="20" height="20" '
            'fill="#3366ff" fill-opacity="0.8"/></svg>', "."), options, tiff)
        [fill] = fills(iv.ImageVectorizer().vectorize(tiff))
        channels = [int(fill[i:i + 2], 16) for i in (1, 3, 5)]
        self.assertLessEqual(max(abs(a - b) for a, b in zip(channels, (0x33, 0x66, 0xFF))), 2, fill)

    def test_webp_images_are_read(self):
        from pexalo.svg.rendering.image import ImageFormat

        webp = os.path.join(self.folder, "a.webp")
        Converter.convert_svg(pexalo.svg.SVGDocument(
            '<svg xmlns="http://www.w3.org/2000/svg" width="60" height="40"><rect width="30" height="40" '
            'fill="red"/><rect x="30" width="30" height="40" fill="blue"/></svg>', "."),
            ImageSaveOptions(ImageFormat.WEBP), webp)
        doc = iv.ImageVectorizer().vectorize(webp)
        self.assert_same_picture(doc, 60, 40, lambda x, y: RED if x < 30 else BLUE, tolerance=0.1)  # lossy

    def test_stencil(self):
        def mark(x, y):
            return BLACK if 8 <= x < 24 and 4 <= y < 28 else WHITE
        image = png(32, 32, mark)
        stencil = iv.StencilConfiguration()
        self.assertEqual(stencil.type, iv.StencilType.NONE)
        stencil.type = iv.StencilType.MONO_COLOR
        stencil.color = d.Color(0, 0, 255)
        config = iv.ImageVectorizerConfiguration()
        config.stencil = stencil
        doc = iv.ImageVectorizer(config).vectorize(io.BytesIO(image))
        self.assertEqual(fills(doc), ["#0000ff"])  # only the dark mark, in the stencil's colour
        self.assert_same_picture(doc, 32, 32, lambda x, y: BLUE if mark(x, y) == BLACK else CLEAR)
        stencil.type = iv.StencilType.AUTO
        self.assertEqual(fills(iv.ImageVectorizer(config).vectorize(io.BytesIO(image))), ["#0000ff"])
        self.assertEqual(len(fills(iv.ImageVectorizer(config).vectorize(io.BytesIO(png(60, 40, three_colours))))), 3)

    def test_small_and_thin_pictures_keep_every_pixel(self):
        cases = [
            (1, 1, lambda x, y: RED),
            (2, 1, lambda x, y: BLUE),
            (2, 2, lambda x, y: RED if (x + y) % 2 else BLUE),
            (3, 3, lambda x, y: RED if (x, y) == (1, 1) else WHITE),
            (8, 8, lambda x, y: RED if x < 4 else CLEAR),
            (1, 100, lambda x, y: GREEN),
            (100, 1, lambda x, y: GREEN if x % 10 else CLEAR),
            (1, 3000, lambda x, y: GREEN),  # traced smaller first, to 1 x 2048
            (10, 10, lambda x, y: BLACK if x == 5 or (x, y) == (2, 2) else WHITE),
            (20, 20, lambda x, y: BLACK if (x // 2) % 2 else WHITE),
        ]
        for width, height, pixel in cases:
            with self.subTest(size=(width, height)):
                doc = iv.ImageVectorizer().vectorize(io.BytesIO(png(width, height, pixel)))
                traced = (width, height) if max(width, height) <= 2048 else (1, 2048)
                self.assertEqual(doc.document_element.get_attribute("viewBox"), "0 0 %d %d" % traced)
                self.assert_same_picture(doc, width, height, pixel, tolerance=0)

    def test_large_images_are_traced_smaller(self):
        config = iv.ImageVectorizerConfiguration()
        config.image_size_limit = 30
        doc = iv.ImageVectorizer(config).vectorize(io.BytesIO(png(60, 40, three_colours)))
        root = doc.document_element
        self.assertEqual((root.get_attribute("width"), root.get_attribute("viewBox")), ("60", "0 0 30 20"))
        self.assert_same_picture(doc, 60, 40, three_colours, tolerance=0.08)
        # Traced to whole pixels, a picture need not keep the image's proportions; it still covers it.
        config.image_size_limit = 2
        doc = iv.ImageVectorizer(config).vectorize(io.BytesIO(png(90, 30, lambda x, y: RED)))
        self.assertEqual(doc.document_element.get_attribute("viewBox"), "0 0 2 1")
        self.assert_same_picture(doc, 90, 30, lambda x, y: RED, tolerance=0)

    def test_limits_of_the_result(self):
        image = png(60, 40, three_colours)
        config = iv.ImageVectorizerConfiguration()
        config.max_nodes = 1
        with self.assertRaisesRegex(RuntimeError, r"Proxy error\(InvalidOperationException\): .*limit of 1\."):
            iv.ImageVectorizer(config).vectorize(io.BytesIO(image))
        config.max_nodes = 0
        config.max_output_bytes = 100
        with self.assertRaisesRegex(RuntimeError, r"Proxy error\(InvalidOperationException\): .*bytes"):
            iv.ImageVectorizer(config).vectorize(io.BytesIO(image))
        # A limit the full picture exceeds gives a coarser one rather than an error.
        full = iv.ImageVectorizer().vectorize(io.BytesIO(image))
        config.max_output_bytes = len(full.document_element.outer_html) - 1
        self.assertLessEqual(len(fills(iv.ImageVectorizer(config).vectorize(io.BytesIO(image)))), 3)

    def test_bad_input(self):
        cases = [
            (os.path.join(self.folder, "missing.png"), "FileNotFoundException"),
            (self.write("bad.png", b"\x89PNG\r\n\x1a\nnot really"), "ArgumentException"),
            (self.write("empty.png", b""), "ArgumentException"),
        ]
        for path, error in cases:
            with self.subTest(path=os.path.basename(path)):
                with self.assertRaisesRegex(RuntimeError, r"Proxy error\(%s\)" % error):
                    iv.ImageVectorizer().vectorize(path)
        # A header that claims a huge picture is refused before any pixel is made.
        huge = png(1, 1, lambda x, y: RED, claimed=(100000, 100000))
        with self.assertRaisesRegex(RuntimeError, r"Proxy error\(ArgumentException\): .*larger than the limit"):
            iv.ImageVectorizer().vectorize(io.BytesIO(huge))
        with self.assertRaisesRegex(RuntimeError, r"Proxy error\(ArgumentNullException\)"):
            iv.ImageVectorizer().vectorize(None)
        with self.assertRaisesRegex(RuntimeError, r"Proxy error\(ArgumentNullException\)"):
            iv.ImageVectorizer().vectorize(image_stream=None)

    def test_converter_writes_svg_files(self):
        image = png(60, 40, three_colours)
        source = self.write("in.png", image)
        out = os.path.join(self.folder, "out.svg")
        Converter.convert_image_to_svg(None, source, out)
        self.assertEqual(sorted(fills(pexalo.svg.SVGDocument(out))), ["#0000ff", "#00a000", "#ff0000"])
        config = iv.ImageVectorizerConfiguration()
        config.colors_limit = 1
        Converter.convert_image_to_svg(config, io.BytesIO(image), out)
        self.assertEqual(len(fills(pexalo.svg.SVGDocument(out))), 1)
        # A failed conversion leaves the file that was there.
        with open(out, "rb") as f:
            kept = f.read()
        with self.assertRaisesRegex(RuntimeError, r"Proxy error\(ArgumentException\)"):
            Converter.convert_image_to_svg(config, io.BytesIO(b"not an image"), out)
        with open(out, "rb") as f:
            self.assertEqual(f.read(), kept)
        with self.assertRaisesRegex(RuntimeError, r"Proxy error\(ArgumentNullException\)"):
            Converter.convert_image_to_svg(config, source, None)

    def test_configuration_values_are_checked(self):
        config = iv.ImageVectorizerConfiguration()
        for name, value in [("colors_limit", 0), ("colors_limit", 257), ("image_size_limit", 0),
                            ("line_width", -1.0), ("max_nodes", -1), ("max_output_bytes", -1)]:
            with self.subTest(name=name, value=value):
                with self.assertRaisesRegex(RuntimeError, r"Proxy error\(ArgumentOutOfRangeException\)"):
                    setattr(config, name, value)
        config.profile = iv.VectorizationProfile.CARTOON
        self.assertEqual(config.profile, iv.VectorizationProfile.CARTOON)
        v = iv.ImageVectorizer(None)
        self.assertEqual(v.configuration.colors_limit, 25)
        v.configuration = None  # the defaults again
        self.assertIsNotNone(v.configuration)
        config.line_width = 1.5
        v.configuration = config
        doc = v.vectorize(io.BytesIO(png(60, 40, three_colours)))
        self.assertTrue(all(p == "1.5" for p in re.findall(r'stroke-width="([^"]*)"', doc.document_element.outer_html)))


if __name__ == "__main__":
    unittest.main()
