"""The image, PDF and XPS devices driven call by call, writing to paths and Python binary files."""
import gc
import io
import os
import random
import shutil
import subprocess
import tempfile
import unittest
import weakref
import zipfile

import _pexalo_testctl as testctl
import pexalo.svg  # noqa: F401
from pexalo.graphix import Color, PointF, RectangleF, SizeF
from pexalo.svg.drawing import FillRule, IDrawingFactory, SpreadMode, StrokeLineCap, WebImageFormat
from pexalo.svg.rendering.image import ImageDevice, ImageFormat, ImageRenderingOptions
from pexalo.svg.rendering.pdf import PdfDevice, PdfRenderingOptions
from pexalo.svg.rendering.pdf.encryption import PdfEncryptionAlgorithm, PdfEncryptionInfo, PdfPermissions
from pexalo.svg.rendering.skia import ISkiaCanvasProvider, SkiaCanvasDevice, SkiaCanvasRenderingOptions
from pexalo.svg.rendering.xps import XpsDevice

from render_support import image_size, make_png, pdf_pages, read_png
from test_render_convert import solid_png

BLACK, WHITE, CLEAR = (0, 0, 0, 255), (255, 255, 255, 255), (0, 0, 0, 0)


def square_ring(device, rule):
    """Two nested squares drawn the same way round: the fill rule decides whether the middle is filled."""
    device.add_rect(RectangleF(0.0, 0.0, 30.0, 30.0))
    device.add_rect(RectangleF(10.0, 10.0, 10.0, 10.0))
    device.fill(rule)


class ImageDeviceTest(unittest.TestCase):
    def test_drawing_to_a_python_stream(self):
        buffer = io.BytesIO()
        options = ImageRenderingOptions()
        options.background_color = Color.from_argb(255, 255, 255, 255)
        with ImageDevice(options, buffer) as device:
            device.begin_page(SizeF(40.0, 30.0))
            square_ring(device, FillRule.EVEN_ODD)
            device.end_page()
        self.assertFalse(buffer.closed)  # the caller's stream stays open
        width, height, rows = read_png(buffer.getvalue())
        self.assertEqual((width, height), (40, 30))
        self.assertEqual((rows[5][5], rows[15][15], rows[5][35]), (BLACK, WHITE, WHITE))
        with self.assertRaisesRegex(RuntimeError, r"ObjectDisposedException"):
            device.begin_page(SizeF(1.0, 1.0))

    def test_the_device_keeps_the_callers_stream_alive(self):
        buffer = io.BytesIO()
        alive = weakref.ref(buffer)
        device = ImageDevice(buffer)
        del buffer
        gc.collect()
        self.assertIsNotNone(alive())
        device.begin_page(SizeF(2.0, 2.0))
        device.__exit__(None, None, None)
        self.assertEqual(image_size(alive().getvalue()), ("PNG", 2, 2))
        del device
        gc.collect()
        self.assertIsNone(alive())

    def test_every_device_casts_to_the_drawing_factory(self):
        for device in (ImageDevice(io.BytesIO()), PdfDevice(io.BytesIO()), XpsDevice(io.BytesIO())):
            with self.subTest(device=type(device).__name__):
                self.assertTrue(IDrawingFactory._is_assignable(device))
                self.assertTrue(IDrawingFactory._cast_to(device).ok)

    def test_brushes_paint_as_their_settings_say(self):
        red, blue = Color.from_argb(255, 255, 0, 0), Color.from_argb(255, 0, 0, 255)
        RED, BLUE = (255, 0, 0, 255), (0, 0, 255, 255)

        def row(setup):
            """The second row of a 10 x 10 page filled with the brush that `setup` makes."""
            buffer = io.BytesIO()
            with ImageDevice(buffer) as device:
                factory = IDrawingFactory._cast_to(device).value
                device.begin_page(SizeF(10.0, 10.0))
                device.graphic_context.fill_brush = setup(factory)
                device.add_rect(RectangleF(0.0, 0.0, 10.0, 10.0))
                device.fill(FillRule.NONZERO)
            return read_png(buffer.getvalue())[2][1]

        def gradient(spread=SpreadMode.CLAMP, positions=None, factors=None):
            def setup(f):
                # red to blue between x = 4 and x = 6
                b = f.create_linear_gradient_brush(RectangleF(4.0, 0.0, 2.0, 10.0), [
                    f.create_interpolation_color(red, 0.0), f.create_interpolation_color(blue, 1.0)])
                b.spread_mode = spread
                if positions:
                    b.blend_positions, b.blend_factors = positions, factors
                return b
            return setup

        def texture(spread, opacity=1.0):
            def setup(f):
                b = f.create_texture_brush(make_png(2, 2, lambda x, y: (0, 0, 0)))
                b.spread_mode, b.opacity = spread, opacity
                return b
            return setup

        purple, reddish, bluish = (128, 0, 128, 255), (191, 0, 64, 255), (64, 0, 191, 255)
        cases = [
            # (brush, pixels of that row at x = 1, 2, 5 and 9)
            (gradient(), [RED, RED, bluish, BLUE]),  # the end colours go on
            (gradient(SpreadMode.TILE), [bluish, reddish, bluish, bluish]),
            (gradient(SpreadMode.TILE_FLIP_XY), [bluish, bluish, bluish, bluish]),
            (gradient(positions=[0.0, 0.5, 1.0], factors=[0.0, 0.0, 1.0]), [RED, RED, purple, BLUE]),
            (texture(SpreadMode.CLAMP), [BLACK, CLEAR, CLEAR, CLEAR]),  # the image once, at the origin
            (texture(SpreadMode.TILE), [BLACK] * 4),
            (texture(SpreadMode.TILE_FLIP_XY), [BLACK] * 4),
            (texture(SpreadMode.TILE, 0.5), [(0, 0, 0, 128)] * 4),
        ]
        for number, (setup, expected) in enumerate(cases):
            with self.subTest(case=number):
                pixels = row(setup)
                self.assertEqual([pixels[1], pixels[2], pixels[5], pixels[9]], expected)
        refused = [
            (texture(SpreadMode.TILE_FLIP_X), "NotSupportedException"),
            (gradient(positions=[0.0, 1.0], factors=[0.5]), "ArgumentException"),
            (lambda f: f.create_linear_gradient_brush(RectangleF(float("nan"), 0.0, 1.0, 1.0), None),
             "ArgumentOutOfRangeException"),
        ]
        for number, (setup, error) in enumerate(refused):
            with self.subTest(refused=number):
                with self.assertRaisesRegex(RuntimeError, r"Proxy error\(%s\)" % error):
                    row(setup)

    def test_fill_rules(self):
        for rule, middle in [(FillRule.EVEN_ODD, CLEAR), (FillRule.NONZERO, BLACK)]:
            with self.subTest(rule=rule):
                buffer = io.BytesIO()
                with ImageDevice(buffer) as device:
                    device.begin_page(SizeF(30.0, 30.0))
                    square_ring(device, rule)
                self.assertEqual(read_png(buffer.getvalue())[2][15][15], middle)

    def test_drawing_without_antialiasing_covers_each_pixel_or_not(self):
        slanted = [PointF(1.3, 1.1), PointF(40.7, 30.2), PointF(3.3, 35.9)]

        def path(device):
            device.move_to(slanted[0])
            for point in slanted[1:]:
                device.line_to(point)

        draws = {"fill": lambda d: (path(d), d.fill(FillRule.NONZERO)), "stroke": lambda d: (path(d), d.stroke()),
                 "fill_text": lambda d: d.fill_text("Ag", PointF(20.5, 30.5)),
                 "stroke_text": lambda d: d.stroke_text("Ag", PointF(20.5, 30.5))}
        for name, draw in draws.items():
            for antialias in (True, False):
                with self.subTest(name, antialias=antialias):
                    options = ImageRenderingOptions()
                    options.use_antialiasing = antialias
                    buffer = io.BytesIO()
                    with ImageDevice(options, buffer) as device:
                        device.begin_page(SizeF(50.0, 40.0))
                        device.graphic_context.font_size = 20.0
                        draw(device)
                    alphas = {p[3] for row in read_png(buffer.getvalue())[2] for p in row}
                    self.assertGreater(len(alphas), 1)
                    self.assertEqual(alphas <= {0, 255}, not antialias)

    def test_graphic_context_is_saved_and_restored(self):
        buffer = io.BytesIO()
        with ImageDevice(buffer) as device:
            context = device.graphic_context
            self.assertIs(type(context), ImageDevice.ImageGraphicContext)
            self.assertIs(type(device.options), ImageRenderingOptions)
            device.begin_page(SizeF(30.0, 10.0))
            context.line_width = 4.0
            device.save_graphic_context()
            context.line_width = 10.0
            context.line_cap = StrokeLineCap.SQUARE
            self.assertEqual(device.graphic_context.line_cap, StrokeLineCap.SQUARE)
            device.restore_graphic_context()
            self.assertEqual((context.line_width, context.line_cap), (4.0, StrokeLineCap.BUTT))
            device.move_to(PointF(0.0, 5.0))
            device.line_to(PointF(30.0, 5.0))
            device.stroke()
            with self.assertRaisesRegex(RuntimeError, r"InvalidOperationException.*no saved graphic context"):
                device.restore_graphic_context()
        rows = read_png(buffer.getvalue())[2]
        self.assertEqual([rows[y][15] for y in (2, 3, 6, 7)], [CLEAR, BLACK, BLACK, CLEAR])

    def test_draw_image(self):
        buffer = io.BytesIO()
        with ImageDevice(buffer) as device:
            device.begin_page(SizeF(20.0, 10.0))
            device.draw_image(solid_png(2, 2, (255, 0, 0)), WebImageFormat.PNG, RectangleF(10.0, 0.0, 10.0, 10.0))
            with self.assertRaisesRegex(RuntimeError, r"FormatException\): The image can't be decoded"):
                device.draw_image(b"\x89PNG\r\n\x1a\nbroken", WebImageFormat.PNG, RectangleF(0.0, 0.0, 5.0, 5.0))
        rows = read_png(buffer.getvalue())[2]
        self.assertEqual((rows[5][5], rows[5][15]), (CLEAR, (255, 0, 0, 255)))

    def test_draw_image_reads_the_bytes_whatever_their_format_says(self):
        # The format is a hint, any member of it; the bytes decide, WebP among them. An opaque image drawn
        # larger than its pixels stays opaque to the rectangle's edges, and a TIFF's straight alpha is not
        # applied twice.
        from pexalo.svg import SVGDocument
        from pexalo.svg.converters import Converter
        from pexalo.svg.rendering.image import Compression
        from pexalo.svg.saving import ImageSaveOptions

        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        options = ImageSaveOptions(ImageFormat.TIFF)
        options.compression = Compression.NONE
        Converter.convert_svg(SVGDocument('<svg xmlns="http://www.w3.org/2000/svg" width="2" height="1"><rect '
                                          'width="1" height="1" fill="red"/><rect x="1" width="1" height="1" '
                                          'fill="blue" fill-opacity="0.5"/></svg>', "."),
                              options, os.path.join(folder, "a.tiff"))
        with open(os.path.join(folder, "a.tiff"), "rb") as f:
            tiff = f.read()
        Converter.convert_svg(SVGDocument('<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect '
                                          'width="4" height="4" fill="lime"/></svg>', "."),
                              ImageSaveOptions(ImageFormat.WEBP), os.path.join(folder, "a.webp"))
        with open(os.path.join(folder, "a.webp"), "rb") as f:
            webp = f.read()
        for value in range(15):
            fmt = WebImageFormat(value)
            with self.subTest(format=fmt.name):
                buffer = io.BytesIO()
                with ImageDevice(buffer) as device:
                    device.begin_page(SizeF(20.0, 24.0))
                    device.draw_image(solid_png(2, 2, (255, 0, 0)), fmt, RectangleF(0.0, 0.0, 20.0, 10.0))
                    device.draw_image(tiff, fmt, RectangleF(0.0, 10.0, 20.0, 10.0))
                    device.draw_image(webp, fmt, RectangleF(0.0, 20.0, 4.0, 4.0))
                rows = read_png(buffer.getvalue())[2]
                self.assertLessEqual(max(abs(a - b) for a, b in zip(rows[22][2], (0, 255, 0, 255))), 8)
                self.assertEqual([rows[y][x] for x, y in ((0, 0), (19, 9), (10, 5))], [(255, 0, 0, 255)] * 3)
                self.assertEqual(rows[15][2], (255, 0, 0, 255))
                self.assertEqual(rows[15][17][2:], (255, 128))

    def test_page_sizes_that_make_no_image(self):
        device = ImageDevice(io.BytesIO())
        for size, pattern in [((0.0, 10.0), "positive"), ((-5.0, 10.0), "positive"),
                              ((float("nan"), 10.0), "positive"), ((float("inf"), 10.0), "positive"),
                              ((40000.0, 10.0), "too large"), ((30000.0, 30000.0), "too large")]:
            with self.subTest(size=size):
                with self.assertRaisesRegex(RuntimeError, r"ArgumentOutOfRangeException\).*" + pattern):
                    device.begin_page(SizeF(*size))
        device.begin_page(SizeF(5.0, 5.0))  # the device is still usable
        device.__exit__(None, None, None)
        for size in ((1e-30, 1e-30), (0.5, 1e-6), (1e-9, 3.2)):  # less than a pixel still makes one
            with self.subTest(size=size):
                buffer = io.BytesIO()
                with ImageDevice(buffer) as device:
                    device.begin_page(SizeF(*size))
                self.assertEqual(read_png(buffer.getvalue())[:2], (1, 1 if size[1] < 1 else 4))

    def test_calls_outside_a_page(self):
        device = ImageDevice(io.BytesIO())
        for call in [lambda: device.move_to(PointF(0.0, 0.0)), device.end_page, device.stroke, device.end_document]:
            with self.assertRaisesRegex(RuntimeError, r"InvalidOperationException"):
                call()
        device.__exit__(None, None, None)

    def test_pages_to_a_path_and_to_a_stream(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        target = os.path.join(folder, "out.gif")
        with ImageDevice(ImageRenderingOptions(ImageFormat.GIF), target) as device:
            for width in (10.0, 20.0):
                device.begin_page(SizeF(width, 5.0))
                device.end_page()
        with open(target, "rb") as a, open(os.path.join(folder, "out_2.gif"), "rb") as b:
            self.assertEqual([image_size(a.read()), image_size(b.read())], [("GIF", 10, 5), ("GIF", 20, 5)])
        device = ImageDevice(io.BytesIO())
        device.begin_page(SizeF(1.0, 1.0))
        device.end_page()
        device.begin_page(SizeF(1.0, 1.0))
        device.end_page()
        with self.assertRaisesRegex(RuntimeError, r"InvalidOperationException\): A stream holds one image"):
            device.end_document()

    def test_a_stream_whose_write_fails(self):
        class Full(io.RawIOBase):
            def writable(self):
                return True

            def write(self, data):
                raise OSError("no space left")

        device = ImageDevice(Full())
        device.begin_page(SizeF(4.0, 4.0))
        with self.assertRaisesRegex(OSError, "no space left"):
            device.end_document()


class CanvasDeviceTest(unittest.TestCase):
    def test_drawing_on_a_canvas_that_managed_code_provides(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        target = os.path.join(folder, "canvas.png")
        provider = testctl.make("raster_canvas_provider", target, ISkiaCanvasProvider)
        with SkiaCanvasDevice(SkiaCanvasRenderingOptions(), provider) as device:
            self.assertIs(type(device.graphic_context), SkiaCanvasDevice.SkiaCanvasGraphicContext)
            device.begin_page(SizeF(30.0, 30.0))
            square_ring(device, FillRule.NONZERO)
            device.end_page()
        with open(target, "rb") as f:
            self.assertEqual(read_png(f.read())[2][15][15], BLACK)
        with self.assertRaisesRegex(RuntimeError, r"ArgumentNullException"):
            SkiaCanvasDevice(None, None)


class DocumentDeviceTest(unittest.TestCase):
    def test_pdf_pages(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        target = os.path.join(folder, "out.pdf")
        with PdfDevice(target) as device:
            for size in ((96.0, 48.0), (48.0, 96.0)):
                device.begin_page(SizeF(*size))
                device.add_rect(RectangleF(0.0, 0.0, 10.0, 10.0))
                device.fill(FillRule.NONZERO)
                device.end_page()
            self.assertFalse(os.path.exists(target))  # written once the document is complete
        pages = pdf_pages(target)
        if pages is None:
            self.skipTest("pdfinfo is not installed")
        self.assertEqual(pages, [(72.0, 36.0), (36.0, 72.0)])

    def test_pdf_keeps_opaque_images_at_the_jpeg_quality(self):
        rng = random.Random(5)
        noise = make_png(48, 48, lambda x, y: (rng.randrange(256), rng.randrange(256), rng.randrange(256)))
        sizes = []
        for quality in (10, 95):
            options = PdfRenderingOptions()
            options.jpeg_quality = quality
            buffer = io.BytesIO()
            with PdfDevice(options, buffer) as device:
                device.begin_page(SizeF(48.0, 48.0))
                device.draw_image(noise, WebImageFormat.PNG, RectangleF(0.0, 0.0, 48.0, 48.0))
            self.assertIn(b"/DCTDecode", buffer.getvalue())
            sizes.append(len(buffer.getvalue()))
        self.assertLess(sizes[0], sizes[1])
        with self.assertRaisesRegex(RuntimeError, r"ArgumentOutOfRangeException"):
            options.jpeg_quality = 101

    def test_xps_to_a_stream(self):
        buffer = io.BytesIO()
        with XpsDevice(buffer) as device:
            device.begin_page(SizeF(20.0, 10.0))
            device.fill_text("x", PointF(2.0, 8.0))
            device.end_page()
        with zipfile.ZipFile(io.BytesIO(buffer.getvalue())) as z:
            page = z.read("Documents/1/Pages/1.fpage")
            self.assertIn(b'Width="20" Height="10"', page)
            # the glyph is a vector path, not a page image
            self.assertIn(b'<Path RenderTransform="1,0,0,1,2,8" Data="F 1 M ', page)
            self.assertFalse([name for name in z.namelist() if "Resources" in name])

    def test_empty_document_is_refused(self):
        for make in (PdfDevice, XpsDevice):
            with self.subTest(device=make.__name__):
                device = make(io.BytesIO())
                device.begin_document(None)
                with self.assertRaisesRegex(RuntimeError, r"InvalidOperationException\): The document has no page"):
                    device.end_document()


def black_square(device, x):
    device.add_rect(RectangleF(x, 0.0, 10.0, 10.0))
    device.fill(FillRule.NONZERO)


class FlushTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)

    def test_flush_writes_the_document_so_far_to_a_path(self):
        target = os.path.join(self.folder, "page.png")
        with ImageDevice(target) as device:
            device.flush()  # nothing drawn: nothing written
            self.assertFalse(os.path.exists(target))
            device.begin_page(SizeF(30.0, 10.0))
            black_square(device, 0.0)
            device.flush()
            with open(target, "rb") as f:
                rows = read_png(f.read())[2]
            self.assertEqual((rows[5][5], rows[5][15]), (BLACK, CLEAR))
            black_square(device, 10.0)
            device.end_page()
            device.begin_page(SizeF(5.0, 5.0))
            device.flush()
            self.assertEqual(sorted(os.listdir(self.folder)), ["page.png", "page_2.png"])  # no file left aside
            with open(target, "rb") as f:
                self.assertEqual(read_png(f.read())[2][5][15], BLACK)

    def test_flush_rewrites_the_callers_stream_in_place(self):
        buffer = io.BytesIO()
        buffer.write(b"HEAD")
        with ImageDevice(buffer) as device:
            device.begin_page(SizeF(40.0, 40.0))
            device.fill_text("a long text that compresses badly 0123456789", PointF(0.0, 20.0))
            device.flush()
            self.assertEqual(image_size(buffer.getvalue()[4:]), ("PNG", 40, 40))
            device.graphic_context.fill_brush = None
            device.add_rect(RectangleF(0.0, 0.0, 40.0, 40.0))
            device.fill(FillRule.NONZERO)  # the final image is smaller than the one flushed
            device.flush()
        data = buffer.getvalue()
        self.assertTrue(data.startswith(b"HEAD"))
        width, height, rows = read_png(data[4:])
        self.assertEqual(rows[39][39], BLACK)
        self.assertEqual(data.count(b"IEND"), 1)

    def test_a_stream_that_cant_seek_is_written_once(self):
        class Forward(io.RawIOBase):
            def __init__(self):
                self.data = b""

            def writable(self):
                return True

            def write(self, data):
                chunk = bytes(data)
                self.data += chunk
                return len(chunk)

        sink = Forward()
        with ImageDevice(sink) as device:
            device.begin_page(SizeF(4.0, 4.0))
            with self.assertRaisesRegex(RuntimeError, r"NotSupportedException\): A stream that can't seek"):
                device.flush()
        self.assertEqual(image_size(sink.data), ("PNG", 4, 4))

    def test_flushed_pdf_is_complete_and_encrypted(self):
        target = os.path.join(self.folder, "out.pdf")
        options = PdfRenderingOptions()
        options.encryption = PdfEncryptionInfo("user", "owner", PdfPermissions.PRINT_DOCUMENT,
                                               PdfEncryptionAlgorithm.RC4_128)
        with PdfDevice(options, target) as device:
            device.begin_page(SizeF(96.0, 48.0))
            device.fill_text("Secret", PointF(4.0, 30.0))
            device.end_page()
            device.begin_page(SizeF(48.0, 96.0))
            black_square(device, 0.0)
            device.flush()
            with open(target, "rb") as f:
                flushed = f.read()
            self.assertIn(b"/Encrypt", flushed)
            self.assertNotIn(b"Secret", flushed)
            if shutil.which("qpdf"):
                checked = subprocess.run(["qpdf", "--check", "--password=user", target], capture_output=True, text=True)
                self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
                pages = subprocess.run(["qpdf", "--show-npages", "--password=user", target],
                                       capture_output=True, text=True).stdout.strip()
                self.assertEqual(pages, "2")
            device.end_page()
            device.begin_page(SizeF(10.0, 10.0))
        if shutil.which("qpdf"):
            pages = subprocess.run(["qpdf", "--show-npages", "--password=user", target],
                                   capture_output=True, text=True).stdout.strip()
            self.assertEqual(pages, "3")


if __name__ == "__main__":
    unittest.main()
