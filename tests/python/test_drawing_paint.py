"""Matrices, brushes and interpolation colours made by the drawing factory."""
import glob
import struct
import unittest
import zlib

import _pexalo_testctl as testctl
import pexalo.graphix as graphix
from pexalo.svg import drawing as d

P = graphix.PointF
ORDER = d.WebMatrixOrder


def factory():
    return testctl.make("drawing.factory", "", d.IDrawingFactory)


def png(width, height):
    """A small opaque grey PNG."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    rows = b"".join(b"\x00" + b"\x80\x80\x80" * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def elements(m):
    return [round(v, 5) for v in m.get_elements()]


class MatrixTest(unittest.TestCase):
    def setUp(self):
        self.f = factory()

    def test_made_by_the_factory(self):
        self.assertTrue(self.f.create_matrix().is_identity)
        m = self.f.create_matrix(1.0, 2.0, 3.0, 4.0, 5.0, 6.0)
        self.assertEqual([m.m11, m.m12, m.m21, m.m22, m.m31, m.m32], [1.0, 2.0, 3.0, 4.0, 5.0, 6.0])
        copy = self.f.create_matrix(m)
        copy.m31 = 0.0
        self.assertEqual((m.m31, copy.m31), (5.0, 0.0))  # a copy, not the same matrix
        self.assertTrue(self.f.create_matrix(None).is_identity)

    def test_order_of_composition(self):
        # Without an order, an operation applies to coordinates before those already in the matrix.
        m = self.f.create_matrix()
        m.translate(10.0, 20.0)
        m.scale(2.0, 3.0)
        self.assertEqual(m.transform_point(P(1.0, 1.0)), P(12.0, 23.0))
        m = self.f.create_matrix()
        m.translate(10.0, 20.0)
        m.scale(2.0, 3.0, ORDER.APPEND)
        self.assertEqual(m.transform_point(P(1.0, 1.0)), P(22.0, 63.0))
        m = self.f.create_matrix()
        m.rotate(90.0)
        self.assertEqual(elements(m), [0.0, 1.0, -1.0, 0.0, 0.0, 0.0])
        m.rotate(-90.0, ORDER.PREPEND)
        self.assertTrue(m.is_identity)

    def test_rotate_at_skew_and_rectangles(self):
        m = self.f.create_matrix()
        m.rotate_at(180.0, P(5.0, 5.0))
        self.assertEqual(m.transform_point(P(0.0, 0.0)), P(10.0, 10.0))
        m = self.f.create_matrix()
        m.skew(45.0, 0.0)
        p = m.transform_point(P(0.0, 2.0))
        self.assertAlmostEqual(p.x, 2.0, places=5)
        self.assertAlmostEqual(p.y, 2.0, places=5)
        m = self.f.create_matrix()
        m.rotate(90.0)
        r = m.transform_rectangle(graphix.RectangleF(0.0, 0.0, 4.0, 2.0))  # the bounds of the turned corners
        self.assertEqual((r.x, r.y, r.width, r.height), (-2.0, 0.0, 2.0, 4.0))

    def test_inversion(self):
        m = self.f.create_matrix(2.0, 0.0, 0.0, 4.0, 6.0, 8.0)
        inverse = m.clone()
        inverse.invert()
        self.assertEqual(inverse.transform_point(m.transform_point(P(3.0, -5.0))), P(3.0, -5.0))
        product = m.clone()
        product.multiply(inverse)
        self.assertTrue(product.is_identity)
        singular = self.f.create_matrix(1.0, 2.0, 2.0, 4.0, 0.0, 0.0)
        self.assertFalse(singular.is_invertible)
        with self.assertRaisesRegex(RuntimeError, r"Proxy error\(InvalidOperationException\): .*not invertible"):
            singular.invert()
        self.assertEqual(elements(singular), [1.0, 2.0, 2.0, 4.0, 0.0, 0.0])
        singular.reset()
        self.assertTrue(singular.is_identity)

    def test_bad_arguments(self):
        m = self.f.create_matrix()
        with self.assertRaisesRegex(RuntimeError, r"Proxy error\(ArgumentNullException\)"):
            m.multiply(None)
        with self.assertRaisesRegex(RuntimeError, r"Proxy error\(ArgumentOutOfRangeException\)"):
            m.rotate(1.0, ORDER.APPEND | ORDER.PREPEND | 2)

    def test_elements_stay_finite(self):
        # A value that is not finite, given or made, is refused and leaves the matrix as it was.
        nan, inf = float("nan"), float("inf")
        given = r"Proxy error\(ArgumentOutOfRangeException\): The matrix elements must be finite"
        made = r"Proxy error\(OverflowException\): The result has elements out of the range"
        cases = [
            ("rotate", lambda m: m.rotate(nan), given),
            ("rotate past float", lambda m: m.rotate(1e300), given),
            ("rotate at", lambda m: m.rotate_at(90.0, P(nan, 0.0), ORDER.APPEND), given),
            ("scale", lambda m: m.scale(inf, 1.0), given),
            ("translate", lambda m: m.translate(1.0, nan), given),
            ("skew", lambda m: m.skew(nan, 0.0), given),
            ("element", lambda m: setattr(m, "m22", nan), given),
            ("offset", lambda m: setattr(m, "m31", -inf), given),
            ("scale overflow", lambda m: m.scale(1e30, 1e30), made),
            ("translate overflow", lambda m: m.translate(3e38, 0.0), made),
            ("multiply overflow", lambda m: m.multiply(self.f.create_matrix(1e30, 0.0, 0.0, 1.0, 0.0, 0.0)),
             made),
            ("inverse overflow", lambda m: m.invert(), made),
        ]
        for name, change, message in cases:
            with self.subTest(name):
                if name == "inverse overflow":
                    m = self.f.create_matrix(1e-39, 0.0, 0.0, 1e-39, 0.0, 0.0)
                else:
                    m = self.f.create_matrix(1e10, 0.0, 0.0, 1e10, 3e38, 0.0)
                before = elements(m)
                with self.assertRaisesRegex(RuntimeError, message):
                    change(m)
                self.assertEqual(elements(m), before)
        with self.assertRaisesRegex(RuntimeError, given):
            self.f.create_matrix(1.0, 0.0, 0.0, 1.0, nan, 0.0)

    def test_transform_points_refuses_what_it_cannot_change(self):
        # The points are changed in place; a Python list would keep its items and lose the result.
        m = self.f.create_matrix()
        m.translate(1.0, 1.0)
        points = [P(0.0, 0.0), P(1.0, 2.0)]
        for given in (points, tuple(points)):
            with self.assertRaisesRegex(RuntimeError, r"Proxy error\(ArgumentException\): .*transform_point"):
                m.transform_points(given)
        self.assertEqual(points, [P(0.0, 0.0), P(1.0, 2.0)])
        with self.assertRaisesRegex(RuntimeError, r"Proxy error\(ArgumentNullException\)"):
            m.transform_points(None)


class BrushTest(unittest.TestCase):
    def setUp(self):
        self.f = factory()
        self.red = graphix.Color.from_argb(255, 255, 0, 0)

    def test_solid_brush(self):
        with self.f.create_solid_brush(self.red) as b:
            self.assertIsInstance(b, d.ISolidBrush)
            self.assertEqual(b.type, d.BrushType.SOLID)
            self.assertEqual(b.color, self.red)
        with self.assertRaisesRegex(RuntimeError, r"Proxy error\(ObjectDisposedException\)"):
            b.color

    def test_linear_gradient(self):
        stops = [self.f.create_interpolation_color(self.red, 0.0),
                 self.f.create_interpolation_color(graphix.Color.from_argb(255, 0, 0, 255), 1.0)]
        b = self.f.create_linear_gradient_brush(graphix.RectangleF(0.0, 0.0, 10.0, 5.0), stops)
        self.assertEqual(b.type, d.BrushType.LINEAR_GRADIENT)
        self.assertEqual(b.rect, graphix.RectangleF(0.0, 0.0, 10.0, 5.0))
        self.assertEqual([c.position for c in b.interpolation_colors], [0.0, 1.0])
        self.assertEqual(b.spread_mode, d.SpreadMode.CLAMP)
        b.spread_mode = d.SpreadMode.TILE_FLIP_X
        self.assertEqual(b.spread_mode, d.SpreadMode.TILE_FLIP_X)
        b.angle = 45.0
        self.assertEqual(b.angle, 45.0)
        b.blend_positions = [0.0, 0.5, 1.0]
        b.blend_factors = [0.0, 0.2, 1.0]
        self.assertEqual([round(v, 6) for v in b.blend_factors], [0.0, 0.2, 1.0])
        self.assertEqual(list(b.blend_positions), [0.0, 0.5, 1.0])
        m = self.f.create_matrix()
        m.scale(2.0, 2.0)
        b.transformation_matrix = m
        m.reset()  # the brush keeps its own copy
        self.assertEqual(b.transformation_matrix.m11, 2.0)
        b.transformation_matrix = None
        self.assertTrue(b.transformation_matrix.is_identity)
        b.interpolation_colors = stops[:1]
        self.assertEqual(len(b.interpolation_colors), 1)

    def test_gradient_values_are_checked(self):
        b = self.f.create_linear_gradient_brush(graphix.RectangleF(0.0, 0.0, 1.0, 1.0), None)
        self.assertEqual(len(b.interpolation_colors), 0)
        cases = [("blend_positions", [0.5, 0.2], "ArgumentException"),
                 ("blend_factors", [1.5], "ArgumentOutOfRangeException"),
                 ("interpolation_colors", [None], "ArgumentNullException"),
                 ("angle", float("nan"), "ArgumentOutOfRangeException")]
        for name, value, error in cases:
            with self.subTest(name=name):
                with self.assertRaisesRegex(RuntimeError, r"Proxy error\(%s\)" % error):
                    setattr(b, name, value)
        with self.assertRaisesRegex(RuntimeError, r"Proxy error\(ArgumentOutOfRangeException\)"):
            self.f.create_interpolation_color(self.red, 1.5)
        stop = self.f.create_interpolation_color(self.red, 0.5)
        with self.assertRaisesRegex(RuntimeError, r"Proxy error\(ArgumentOutOfRangeException\)"):
            stop.position = -0.1
        stop.color = graphix.Color.from_argb(10, 1, 2, 3)
        self.assertEqual(stop.color, graphix.Color.from_argb(10, 1, 2, 3))

    def test_texture_brush(self):
        image = png(3, 2)
        b = self.f.create_texture_brush(bytearray(image))
        self.assertEqual(b.type, d.BrushType.TEXTURE)
        self.assertEqual(b.image, image)
        self.assertEqual(b.image_area, graphix.RectangleF(0.0, 0.0, 3.0, 2.0))
        b.opacity = 0.25
        self.assertEqual(b.opacity, 0.25)
        with self.assertRaisesRegex(RuntimeError, r"Proxy error\(ArgumentOutOfRangeException\)"):
            b.opacity = 2.0
        cases = [(b"not an image", "can't be read"), (image[:30], "can't be read"), (b"", "empty")]
        for data, why in cases:
            with self.subTest(data=data[:8]):
                with self.assertRaisesRegex(RuntimeError, r"Proxy error\(ArgumentException\): .*" + why):
                    self.f.create_texture_brush(data)
        with self.assertRaisesRegex(RuntimeError, r"Proxy error\(ArgumentNullException\)"):
            self.f.create_texture_brush(None)

    def test_image_bytes_are_any_contiguous_buffer(self):
        image = png(3, 2)
        for data in [image, bytearray(image), memoryview(image), memoryview(b"x" + image)[1:]]:
            with self.subTest(kind=type(data).__name__):
                self.assertEqual(self.f.create_texture_brush(data).image, image)
        strided = memoryview(image + image)[::2]
        with self.assertRaisesRegex(BufferError, "^buffer is not contiguous$"):
            self.f.create_texture_brush(strided)
        with self.assertRaisesRegex(TypeError, "^can't build byte\\[\\] from 'str'$"):
            self.f.create_texture_brush("x")


def font_file(name):
    found = glob.glob("/usr/share/fonts/**/" + name, recursive=True)
    return found[0] if found else None


class FontTest(unittest.TestCase):
    def test_names_style_and_metrics_come_from_the_font(self):
        cases = [("DejaVuSans.ttf", "", d.WebFontStyle.REGULAR),
                 ("DejaVuSans-Bold.ttf", " Bold", d.WebFontStyle.BOLD),
                 ("DejaVuSans-BoldOblique.ttf", " Bold Oblique", d.WebFontStyle.BOLD | d.WebFontStyle.ITALIC)]
        for name, suffix, style in cases:
            path = font_file(name)
            if path is None:
                self.skipTest("the DejaVu fonts are not installed")
            with self.subTest(font=name):
                font = testctl.make("drawing.font", path, d.ITrueTypeFont)
                self.assertEqual(font.family_name, "DejaVu Sans")
                self.assertEqual(font.full_font_name, "DejaVu Sans" + suffix)
                self.assertEqual(font.sub_family_name, suffix.strip() or "Book")
                self.assertEqual(font.style, style)
                with open(path, "rb") as f:
                    data = f.read()
                self.assertEqual(font.data_size, float(len(data)))
                self.assertEqual(font.get_data().read(), data)
                # DejaVu Sans: 2048 units to the em, ascender 1901, descender 483.
                self.assertAlmostEqual(font.get_ascent(2048.0), 1901.0)
                self.assertAlmostEqual(font.get_descent(20.48), 4.83, places=4)

    def test_bad_fonts_and_sizes(self):
        with self.assertRaisesRegex(RuntimeError, r"Proxy error\(ArgumentException\): .*no font"):
            testctl.make("drawing.font", __file__, d.ITrueTypeFont)
        path = font_file("DejaVuSans.ttf")
        if path is None:
            self.skipTest("the DejaVu fonts are not installed")
        with self.assertRaisesRegex(RuntimeError, r"Proxy error\(ArgumentOutOfRangeException\)"):
            testctl.make("drawing.font", path, d.ITrueTypeFont).get_ascent(-1.0)


if __name__ == "__main__":
    unittest.main()
