"""Text and lines on the devices: fonts picked by the fonts settings' matcher, the glyphs a device drew, dash
patterns, and documents whose text uses the fonts in a configuration's folders."""
import io
import os
import shutil
import subprocess
import tempfile
import unittest

import _pexalo_testctl as testctl
import pexalo.svg as svg
from pexalo.graphix import PointF, RectangleF, SizeF
from pexalo.svg import services
from pexalo.svg.drawing import FillRule
from pexalo.svg.rendering import GlyphInfo, GraphicContext
from pexalo.svg.rendering.fonts import FontMatcher, FontMatchingProperties
from pexalo.svg.rendering.image import ImageDevice
from pexalo.svg.rendering.pdf import PdfDevice

from render_support import font_file, read_png, renamed_font


def properties(text):
    return testctl.make("fonts.properties", text, FontMatchingProperties)


class Fonts:
    """A configuration's fonts settings, kept with their configuration."""

    def __init__(self):
        self.configuration = svg.Configuration()
        agent = self.configuration.get_service(services.IUserAgentService._type_of())
        self.settings = agent.fonts_settings

    def match(self, text, char="A"):
        return self.settings.font_matcher.match_font_fallback(properties(text), ord(char))


def ink(png):
    """The pixels of a PNG that anything was drawn on."""
    rows = read_png(png)[2]
    return {(x, y) for y, row in enumerate(rows) for x, p in enumerate(row) if p[3]}


def draw_text(font, text, size=24.0, spacing=0.0):
    """A 120 x 40 PNG of `text` in `font`, and the glyphs the device reports."""
    buffer = io.BytesIO()
    with ImageDevice(buffer) as device:
        context = device.graphic_context
        context.font = font
        context.font_size = size
        context.character_spacing = spacing
        device.begin_page(SizeF(120.0, 40.0))
        device.fill_text(text, PointF(4.0, 30.0))
        glyphs = list(context.text_info.glyph_infos)
    return buffer.getvalue(), glyphs


class FontMatcherTest(unittest.TestCase):
    def setUp(self):
        if not font_file("DejaVuSerif-Bold.ttf"):
            self.skipTest("the DejaVu fonts are not installed")
        self.fonts = Fonts()

    def test_matches_by_family_style_and_weight(self):
        cases = [("DejaVu Serif", "DejaVu Serif", "Book"),
                 ("DejaVu Serif;normal;700", "DejaVu Serif", "Bold"),
                 ("No Such Family, DejaVu Serif;normal;700", "DejaVu Serif", "Bold"),
                 ("DejaVu Sans Mono;normal;400", "DejaVu Sans Mono", "Book")]
        if font_file("DejaVuSans-Oblique.ttf"):
            cases.append(("DejaVu Sans;italic;400", "DejaVu Sans", "Oblique"))
        for text, family, style in cases:
            with self.subTest(properties=text):
                font = self.fonts.match(text)
                self.assertEqual((font.family_name, font.sub_family_name), (family, style))
        # Without properties, the system's sans-serif.
        self.assertTrue(self.fonts.settings.font_matcher.match_font_fallback(None, ord("A")).data_size > 0)

    def test_characters_that_no_font_has_and_bad_codes(self):
        self.assertIsNone(self.fonts.match("DejaVu Sans", "\U0010FFFD"))
        matcher = self.fonts.settings.font_matcher
        for code in (-1, 0x110000):
            with self.assertRaisesRegex(RuntimeError, r"ArgumentOutOfRangeException"):
                matcher.match_font_fallback(None, code)
        with self.assertRaisesRegex(TypeError, "integer argument expected, got 'str'"):
            matcher.match_font_fallback(None, "A")
        with self.assertRaisesRegex(OverflowError, "value '2147483648' is out of the INT32 range"):
            matcher.match_font_fallback(None, 2147483648)
        with self.assertRaisesRegex(TypeError, "can't build FontMatchingProperties value from "
                                               "'pexalo.svg.rendering.fonts.FontMatcher'"):
            matcher.match_font_fallback(matcher, 65)

    def test_fonts_in_the_lookup_folders(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        os.mkdir(os.path.join(folder, "inner"))
        renamed_font(os.path.join(folder, "inner"), font_file("DejaVuSerif.ttf"), "DejaVu Serif", "Pexalo Serif")
        for recursive, found in [(False, False), (True, True)]:
            with self.subTest(recursive=recursive):
                self.fonts.settings.set_fonts_lookup_folder(folder, recursive)
                self.assertEqual(self.fonts.match("Pexalo Serif").family_name == "Pexalo Serif", found)
        self.fonts.settings.set_fonts_lookup_folders([])
        self.assertNotEqual(self.fonts.match("Pexalo Serif").family_name, "Pexalo Serif")

    def test_the_settings_matcher(self):
        settings = self.fonts.settings
        own = settings.font_matcher
        self.assertIs(type(own), FontMatcher)
        self.assertEqual(own, settings.font_matcher)
        other = Fonts().settings.font_matcher
        settings.font_matcher = other
        self.assertEqual(settings.font_matcher, other)
        settings.font_matcher = None  # gives back the settings' own
        self.assertEqual(settings.font_matcher, own)
        with self.assertRaisesRegex(TypeError, "can't build FontMatcher value from "
                                               "'pexalo.svg.rendering.GraphicContext'"):
            settings.font_matcher = GraphicContext()

    def test_properties(self):
        p = properties("DejaVu Serif, serif;oblique;300;0.75")
        self.assertEqual((list(p.font_families), p.font_style, p.font_weight, p.font_stretch),
                         (["DejaVu Serif", "serif"], "oblique", 300, 0.75))
        for make in (FontMatcher, FontMatchingProperties):
            with self.assertRaisesRegex(TypeError, "type has no available constructor"):
                make()


class DeviceTextTest(unittest.TestCase):
    def setUp(self):
        if not font_file("DejaVuSerif-Bold.ttf"):
            self.skipTest("the DejaVu fonts are not installed")
        fonts = Fonts()
        self.serif = fonts.match("DejaVu Serif;normal;700")
        self.sans = fonts.match("DejaVu Sans")

    def test_text_is_drawn_in_the_context_font(self):
        serif_png, serif = draw_text(self.serif, "Hi")
        sans_png, sans = draw_text(self.sans, "Hi")
        self.assertTrue(ink(serif_png))
        self.assertNotEqual(ink(serif_png), ink(sans_png))
        self.assertEqual([g.string_representation for g in serif], ["H", "i"])
        self.assertEqual(serif[0].offset, 0.0)
        self.assertAlmostEqual(serif[1].offset, serif[0].width, places=3)
        # The two fonts number and size their glyphs each their own way.
        self.assertNotEqual([(g.index, g.width) for g in serif], [(g.index, g.width) for g in sans])
        _, bigger = draw_text(self.serif, "Hi", size=48.0)
        self.assertAlmostEqual(bigger[0].width, 2 * serif[0].width, places=2)

    def test_character_spacing_moves_the_glyphs(self):
        _, plain = draw_text(self.serif, "AV")
        _, spaced = draw_text(self.serif, "AV", spacing=5.0)
        self.assertAlmostEqual(spaced[1].offset, plain[1].offset + 5.0, places=3)

    def test_a_nul_ends_no_text_and_size_zero_draws_none(self):
        png, glyphs = draw_text(self.serif, "H\0i")
        self.assertEqual([g.string_representation for g in glyphs], ["H", "i"])
        self.assertEqual(ink(png), ink(draw_text(self.serif, "Hi")[0]))
        png, glyphs = draw_text(self.serif, "Hi", size=0.0)
        self.assertEqual(ink(png), set())
        self.assertEqual([(g.string_representation, g.width, g.offset) for g in glyphs], [("H", 0.0, 0.0), ("i", 0.0, 0.0)])

    def test_text_leaves_the_path_being_built(self):
        for draw in ("fill_text", "stroke_text"):
            with self.subTest(draw=draw):
                buffer = io.BytesIO()
                with ImageDevice(buffer) as device:
                    device.begin_page(SizeF(40.0, 40.0))
                    device.add_rect(RectangleF(30.0, 30.0, 10.0, 10.0))
                    getattr(device, draw)("x", PointF(0.0, 20.0))
                    device.flush()
                    self.assertNotIn((35, 35), ink(buffer.getvalue()))  # not painted with the text
                    device.fill(FillRule.NONZERO)
                self.assertIn((35, 35), ink(buffer.getvalue()))

    def test_font_property(self):
        context = GraphicContext()
        self.assertIsNone(context.font)
        context.font = self.serif
        self.assertEqual(context.font.full_font_name, "DejaVu Serif Bold")
        self.assertEqual(context.clone().font.full_font_name, "DejaVu Serif Bold")
        context.font = None
        self.assertIsNone(context.font)
        with self.assertRaisesRegex(TypeError, "can't build ITrueTypeFont value from 'int'"):
            context.font = 3

    def test_glyph_values(self):
        self.assertIsNone(GraphicContext().text_info)
        _, glyphs = draw_text(self.serif, "ab")
        blank = GlyphInfo()
        self.assertEqual((blank.width, blank.offset, blank.index, blank.string_representation), (0.0, 0.0, 0, None))
        buffer = io.BytesIO()
        with ImageDevice(buffer) as device:
            device.begin_page(SizeF(20.0, 20.0))
            device.graphic_context.font = self.serif
            device.graphic_context.font_size = 24.0
            device.stroke_text("ab", PointF(0.0, 15.0))
            items = device.graphic_context.text_info.glyph_infos
            first, again = items[0], items[0]
            self.assertIsNot(first, again)
            self.assertEqual(first, again)
            self.assertEqual(hash(first), hash(again))
            self.assertEqual(first, glyphs[0])
            self.assertNotEqual(items[0], items[1])
            with self.assertRaisesRegex(TypeError, "can't build GlyphInfo value from 'NoneType'"):
                items[0] = None
            items[1] = blank
            self.assertEqual(items[1], GlyphInfo())

    def test_pdf_embeds_the_font(self):
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        target = os.path.join(folder, "text.pdf")
        with PdfDevice(target) as device:
            device.graphic_context.font = self.serif
            device.begin_page(SizeF(100.0, 40.0))
            device.fill_text("Serif", PointF(4.0, 30.0))
        if not shutil.which("pdffonts"):
            self.skipTest("pdffonts is not installed")
        listing = subprocess.run(["pdffonts", target], capture_output=True, text=True, check=True).stdout
        self.assertIn("DejaVuSerif-Bold", listing)


class DashPatternTest(unittest.TestCase):
    def test_dashed_line(self):
        buffer = io.BytesIO()
        with ImageDevice(buffer) as device:
            context = device.graphic_context
            self.assertIsNone(context.line_dash_pattern)
            context.line_dash_pattern = [4.0, 2.0]
            self.assertEqual(type(context.line_dash_pattern).__name__, "_ArrayWrapper_FCB07591")
            self.assertEqual(list(context.line_dash_pattern), [4.0, 2.0])
            context.line_dash_offset = 1.0
            context.line_width = 2.0
            device.begin_page(SizeF(24.0, 4.0))
            device.move_to(PointF(0.0, 2.0))
            device.line_to(PointF(24.0, 2.0))
            device.stroke()
        row = read_png(buffer.getvalue())[2][2]
        # Offset 1 into a 4-on 2-off pattern: 3 on, 2 off, 4 on, 2 off ...
        self.assertEqual("".join("#" if p[3] else "." for p in row), "###..####..####..####..#")

    def test_patterns_that_draw_solid_and_bad_ones(self):
        context = GraphicContext()
        for solid in ([], [0.0, 0.0], None):
            with self.subTest(pattern=solid):
                context.line_dash_pattern = [1.0]
                context.line_dash_pattern = solid
                self.assertIsNone(context.line_dash_pattern)
        context.line_dash_pattern = (3.0,)  # any sequence
        self.assertEqual(list(context.line_dash_pattern), [3.0])
        for bad in ([-1.0, 2.0], [float("nan")], [float("inf")]):
            with self.subTest(pattern=bad):
                with self.assertRaisesRegex(RuntimeError, r"ArgumentOutOfRangeException"):
                    context.line_dash_pattern = bad
        self.assertEqual(list(context.line_dash_pattern), [3.0])
        with self.assertRaisesRegex(TypeError, "can't build Array value from 'int'"):
            context.line_dash_pattern = 5


class DocumentFontsTest(unittest.TestCase):
    def test_document_text_uses_the_configuration_font_folders(self):
        if not font_file("DejaVuSerif.ttf"):
            self.skipTest("the DejaVu fonts are not installed")
        folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, folder)
        renamed_font(folder, font_file("DejaVuSerif.ttf"), "DejaVu Serif", "Pexalo Serif")

        def render(family, configure=None):
            """The pixels drawn and the text's measured length."""
            fonts = Fonts()
            if configure:
                configure(fonts.settings)
            text = ('<svg xmlns="http://www.w3.org/2000/svg" width="120" height="40"><text x="4" y="30" '
                    'font-size="24" font-family="%s">Serif</text></svg>' % family)
            doc = svg.SVGDocument(io.BytesIO(text.encode()), folder, fonts.configuration)
            buffer = io.BytesIO()
            with ImageDevice(buffer) as device:
                doc.render_to(device)
            element = svg.SVGTextElement._cast_to(doc.get_elements_by_tag_name("text")[0]).value
            length = element.get_computed_text_length()
            return ink(buffer.getvalue()), round(length, 3)

        serif = render("DejaVu Serif")
        missing = render("Pexalo Serif")
        self.assertNotEqual(missing[0], serif[0])
        self.assertNotEqual(missing[1], serif[1])
        self.assertEqual(render("Pexalo Serif", lambda s: s.set_fonts_lookup_folder(folder)), serif)
        # The folder counts for that configuration alone.
        self.assertEqual(render("Pexalo Serif"), missing)


if __name__ == "__main__":
    unittest.main()
