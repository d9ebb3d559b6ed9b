"""Drawing values with behaviour: colours and their models, CSS colour text, units and their conversions,
lengths or auto and page geometry."""
import math
import re
import unittest

from decimal_comma import use_decimal_comma
from pexalo.svg import drawing as d

UT = d.UnitType


def proxy_error(kind):
    return r"^Proxy error\(%s\): " % kind


class ColourTextTest(unittest.TestCase):
    def test_css_colours_parse(self):
        cases = [
            ("red", "#ff0000ff"),
            ("  ReBeccaPurple ", "#663399ff"),
            ("transparent", "#00000000"),
            ("#F00", "#ff0000ff"),
            ("#f008", "#ff000088"),
            ("#00ff0080", "#00ff0080"),
            ("rgb(255, 0, 0)", "#ff0000ff"),
            ("rgba(0,0,255,0.5)", "#0000ff80"),
            ("RGB(10%, 20%, 30%)", "#1a334dff"),
            ("rgb(255 0 0 / 50%)", "#ff000080"),
            ("rgb(none 255 0)", "#00ff00ff"),
            ("rgb(300 -20 0)", "#ff0000ff"),
            ("rgb(1e-400 255 0)", "#00ff00ff"),
            ("hsl(120 100% 50%)", "#00ff00ff"),
            ("hsla(240, 100%, 50%, 0.25)", "#0000ff40"),
            ("hsl(0.5turn 100% 50%)", "#00ffffff"),
            ("hwb(0 0% 0%)", "#ff0000ff"),
            ("hwb(0 60% 60%)", "#808080ff"),
            ("lab(54.29% 80.82 69.89)", "#ff0000ff"),
            ("lch(54.29 106.84 40.85)", "#ff0000ff"),
            ("oklab(0.628 0.2249 0.1258)", "#ff0000ff"),
            ("oklch(62.8% 0.2577 29.23)", "#ff0000ff"),
            ("color(srgb 0 0 1 / 0.5)", "#0000ff80"),
            ("device-cmyk(0 1 1 0)", "#ff0000ff"),
        ]
        for text, expected in cases:
            with self.subTest(text=text):
                self.assertEqual(d.Color.from_string(text).to_rgba_hex_string(), expected)

    def test_lightness_is_clamped_before_the_colour_is_worked_out(self):
        # Lightness beyond white or black is white's or black's; the chroma still tints it.
        C = d.Color
        cases = [
            ("lab(150 -40 0)", "lab(100 -40 0)", C.from_lab(150.0, -40.0, 0.0)),
            ("lab(-10 20 0)", "lab(0 20 0)", C.from_lab(-10.0, 20.0, 0.0)),
            ("lch(120% 60 200)", "lch(100 60 200)", C.from_lch(120.0, 60.0, 200.0)),
            ("oklab(1.5 -0.1 0)", "oklab(1 -0.1 0)", C.from_oklab(1.5, -0.1, 0.0)),
            ("oklch(-20% 0.1 30)", "oklch(0 0.1 30)", C.from_oklch(-0.2, 0.1, 30.0)),
        ]
        for text, clamped, made in cases:
            with self.subTest(text=text):
                expected = C.from_string(clamped).to_rgba_hex_string()
                self.assertNotIn(expected, ("#ffffffff", "#000000ff"))
                self.assertEqual(C.from_string(text).to_rgba_hex_string(), expected)
                self.assertEqual(made.to_rgba_hex_string(), expected)

    def test_malformed_colours_are_format_errors(self):
        cases = {
            "": "the text is empty",
            "#12": "3, 4, 6 or 8 digits",
            "#ggg": "not a hexadecimal digit",
            "blurple": "unknown colour name",
            "rgb(1,2)": "takes 3 components",
            "rgb(1 2 3,)": "misplaced ','",
            "rgb(1, 2 3)": "expected ','",
            "rgb(1, 2%, 3)": "all numbers or all percentages",
            "rgb(1 2 3 / 4 / 5)": "misplaced '/'",
            "rgb(1 2 3) x": "unexpected text",
            "rgb(1 2 3": "missing ')'",
            "hsl(10%, 1, 1)": "a hue is a number or an angle",
            "rgb(1px 2 3)": "unknown unit 'px'",
            "lab(1, 2, 3)": "takes no commas",
            "hwb(120, 20%, 30%)": "hwb() takes no commas",
            "hsl(120, none, 50%)": "takes no 'none'",
            "rgb(none, none, none)": "takes no 'none'",
            "rgba(1, 2, 3, none)": "takes no 'none'",
            "rgb(1e999 0 0)": "expected a number",
            "rgb(0 0 0 / -1e4294967297)": "expected a number",
            "color(display-p3 1 0 0)": "'display-p3' is not supported",
            "color(srgb 1 1 1 / 1 / 1)": "misplaced '/'",
            "color(srgb 1 1)": "takes three components",
            "frob(1 2 3)": "unknown colour function",
        }
        for text, why in cases.items():
            with self.subTest(text=text):
                # The refusal quotes the text as it was given.
                with self.assertRaisesRegex(RuntimeError, proxy_error("FormatException") + re.escape("'%s' is not a "
                                            "valid colour: " % text) + ".*" + re.escape(why)):
                    d.Color.from_string(text)
        with self.assertRaisesRegex(RuntimeError, proxy_error("ArgumentNullException")):
            d.Color.from_string(None)

    def test_numbers_ignore_the_process_locale(self):
        use_decimal_comma(self)
        c = d.Color.from_string("rgba(0, 0, 0, 0.5)")
        self.assertEqual(c.to_rgba_string(), "rgba(0, 0, 0, 0.5)")
        self.assertEqual(c.convert(d.ColorModel.HSL).to_string(True, True, 2), "hsl(0 0 0 / 0.5)")
        self.assertEqual(d.Color.from_string("hsl(0.25turn 50.5% 40%)").to_rgb_hex_string(), "#669a32")
        self.assertEqual(str(d.Unit.from_points(1.5)), "1.5pt")

    def test_formats(self):
        c = d.Color.from_rgba(255, 128, 0, 64)
        self.assertEqual(c.to_rgb_hex_string(), "#ff8000")
        self.assertEqual(c.to_rgba_hex_string(), "#ff800040")
        self.assertEqual(c.to_rgb_string(), "rgb(255, 128, 0)")
        self.assertEqual(c.to_rgba_string(), "rgba(255, 128, 0, 0.251)")
        self.assertEqual(c.to_natural_color_string(1), "rgba(255, 128, 0, 0.3)")
        self.assertEqual(str(c), "rgba(255, 128, 0, 0.251)")
        aqua = d.Color.from_string("#0ff")
        self.assertEqual((aqua.to_name(), aqua.to_natural_color_string(2)), ("aqua", "aqua"))
        self.assertEqual(d.Color(1, 2, 3).to_name(), "")
        self.assertEqual(d.Color(1, 2, 3).to_natural_color_string(2), "#010203")
        self.assertEqual(d.Color().to_natural_color_string(2), "transparent")
        with self.assertRaisesRegex(RuntimeError, proxy_error("ArgumentOutOfRangeException")):
            c.to_natural_color_string(-1)


class ColourTest(unittest.TestCase):
    def test_constructors_and_channels(self):
        cases = [
            (d.Color(255, 0, 0), (1.0, 0.0, 0.0, 1.0)),
            (d.Color(1.0, 0.5, 0.0, 0.25), (1.0, 0.5, 0.0, 0.25)),
            (d.Color(256, -1, 0), (1.0, 0.0, 0.0, 1.0)),  # the 32-bit forms clamp into 0..255
            (d.Color(2.0, -1.0, float("nan")), (1.0, 0.0, 0.0, 1.0)),
            (d.Color(), (0.0, 0.0, 0.0, 0.0)),
            (d.Color.from_gray(0.5), (0.5, 0.5, 0.5, 1.0)),
            (d.Color.from_rgb(1000, 0, 0), (1.0, 0.0, 0.0, 1.0)),
            (d.Color.from_uint(0x80FF0000), (1.0, 0.0, 0.0, 128 / 255)),
        ]
        for color, channels in cases:
            with self.subTest(color=str(color)):
                got = (color.red, color.green, color.blue, color.alpha)
                for a, b in zip(got, channels):
                    self.assertAlmostEqual(a, b, places=6)

    def test_packed_forms(self):
        c = d.Color.from_uint(0x80FF2010)
        self.assertEqual(c.to_uint(), 0x80FF2010)
        self.assertEqual(c.to_int(), 0x80FF2010 - 2**32)
        self.assertEqual(d.Color.from_int(-1).to_rgba_hex_string(), "#ffffffff")

    def test_equality_and_hash(self):
        self.assertEqual(d.Color(255, 0, 0), d.Color.from_string("red"))
        self.assertEqual(hash(d.Color(255, 0, 0)), hash(d.Color.from_string("red")))
        self.assertNotEqual(d.Color(255, 0, 0), d.Color(255, 0, 0, 254))

    def test_colours_whose_channels_read_alike_are_equal(self):
        # However a colour was worked out, it equals another whose four 32-bit channels read the same.
        C = d.Color
        pairs = [(C.from_hsl(210.0, 0.5, 0.4), C.from_string("#336699")), (C(0.2, 0.4, 0.6), C(51, 102, 153)),
                 (C.from_hwb(0.0, 0.2, 0.4), C.from_rgb(0.6, 0.2, 0.2))]
        for a, b in pairs:
            with self.subTest(a=str(a)):
                self.assertEqual((a.red, a.green, a.blue, a.alpha), (b.red, b.green, b.blue, b.alpha))
                self.assertEqual((a == b, hash(a) == hash(b)), (True, True))
        for text in ["#9d8700", "#12ab9f80", "#000001", "#fefefe"]:
            c = C.from_string(text)
            for value in range(9):
                with self.subTest(colour=text, model=d.ColorModel(value)):
                    self.assertEqual(c.convert(d.ColorModel(value)).to_color(), c)
        self.assertNotEqual(C(0.5, 0.5, 0.5), C(128, 128, 128))  # 0.5 and 128/255 are two channels

    def test_every_model_round_trips(self):
        colours = ["#ff0000", "#663399", "#0a7f3c", "#ffffff", "#000000", "#808080", "#12ab9f80"]
        for text in colours:
            c = d.Color.from_string(text)
            for value in range(9):
                model = d.ColorModel(value)
                with self.subTest(colour=text, model=model):
                    k = c.convert(model)
                    self.assertEqual(k.model, model)
                    self.assertEqual(len(k.components), 4 if model == d.ColorModel.CMYK else 3)
                    self.assertEqual(k.to_color().to_rgba_hex_string(), c.to_rgba_hex_string())

    def test_components_of_known_colours(self):
        red = d.Color(255, 0, 0)
        cases = [
            (d.ColorModel.HSL, [0, 1, 0.5]),
            (d.ColorModel.HSV, [0, 1, 1]),
            (d.ColorModel.HWB, [0, 0, 0]),
            (d.ColorModel.CMYK, [0, 1, 1, 0]),
            (d.ColorModel.LAB, [54.29, 80.80, 69.89]),
            (d.ColorModel.OKLAB, [0.628, 0.2249, 0.1258]),
            (d.ColorModel.OKLCH, [0.628, 0.2577, 29.23]),
        ]
        for model, expected in cases:
            with self.subTest(model=model):
                got = list(red.convert(model).components)
                for a, b in zip(got, expected):
                    self.assertAlmostEqual(a, b, delta=0.01)

    def test_greys_have_no_chroma(self):
        # A grey lies on the neutral axis of every perceptual model: no a, b or chroma at all, not the
        # rounding noise of low-precision matrices.
        M = d.ColorModel
        for text in ["white", "#808080", "#777777", "#010101"]:
            c = d.Color.from_string(text)
            for model, chroma in [(M.LAB, (1, 2)), (M.OKLAB, (1, 2)), (M.LCH, (1,)), (M.OKLCH, (1,))]:
                with self.subTest(colour=text, model=model):
                    got = list(c.convert(model).components)
                    self.assertEqual([got[i] for i in chroma], [0.0] * len(chroma))
        self.assertAlmostEqual(d.Color.from_string("white").convert(M.OKLAB).components[0], 1.0, places=6)

    def test_component_text(self):
        red = d.Color(255, 0, 0, 128)
        self.assertEqual(red.convert(d.ColorModel.RGB).to_string(False, False, 0), "rgb(255 0 0)")
        self.assertEqual(red.convert(d.ColorModel.HSL).to_string(True, False, 1), "hsl(0 100% 50% / 50.2%)")
        self.assertEqual(red.convert(d.ColorModel.HSL).to_string(True, True, 2), "hsl(0 1 0.5 / 0.5)")
        self.assertEqual(red.convert(d.ColorModel.LCH).to_string(False, False, 1), "lch(54.3% 106.8 40.9)")
        self.assertEqual(red.convert(d.ColorModel.CMYK).to_string(False, False, 0), "device-cmyk(0% 100% 100% 0%)")
        # What a component set writes reads back as the same colour.
        for value in range(9):
            k = d.Color.from_string("#663399").convert(d.ColorModel(value))
            if value != int(d.ColorModel.HSV):  # no CSS notation of its own
                text = k.to_string(True, False, 4)
                self.assertEqual(d.Color.from_string(text).to_rgb_hex_string(), "#663399", text)

    def test_derived_colours(self):
        red = d.Color(255, 0, 0)
        self.assertEqual(red.get_complementary().to_rgb_hex_string(), "#00ffff")
        self.assertEqual(d.Color(128, 128, 128).get_complementary(), d.Color(128, 128, 128))
        self.assertAlmostEqual(red.get_hue(), 0.0)
        self.assertAlmostEqual(red.get_saturation(), 1.0)
        self.assertAlmostEqual(red.get_luminosity(), 0.5)
        self.assertEqual(red.with_hue(240.0).to_rgb_hex_string(), "#0000ff")
        self.assertEqual(red.with_luminosity(1.0).to_rgb_hex_string(), "#ffffff")
        self.assertEqual(red.add_luminosity(-0.25).to_rgb_hex_string(), "#800000")
        self.assertEqual(red.add_luminosity(5.0).to_rgb_hex_string(), "#ffffff")
        self.assertEqual(red.with_saturation(0.0).to_rgb_hex_string(), "#808080")
        half = red.with_alpha(0.5)
        self.assertIsNot(half, red)
        self.assertEqual((red.alpha, half.alpha), (1.0, 0.5))

    def test_model_range_is_checked(self):
        # A combined flag value names no model.
        with self.assertRaisesRegex(RuntimeError, proxy_error("ArgumentOutOfRangeException")):
            d.Color().convert(d.ColorModel.LCH | d.ColorModel.RGB | d.ColorModel.HSL | d.ColorModel.OKLCH)


class UnitTest(unittest.TestCase):
    def test_conversions_follow_the_css_ratios(self):
        U = d.Unit
        cases = [
            (U.from_inches(1.0), UT.PX, 96.0),
            (U.from_points(72.0), UT.IN, 1.0),
            (U.from_centimeters(2.54), UT.IN, 1.0),
            (U.from_millimeters(10.0), UT.CM, 1.0),
            (U.from_quarter_millimeters(4.0), UT.MM, 1.0),
            (U.from_picas(1.0), UT.PX, 16.0),
            (U.from_pixels(96.0), UT.PT, 72.0),
            (U.from_turns(1.0), UT.DEG, 360.0),
            (U.from_radians(math.pi), UT.DEG, 180.0),
            (U.from_gradians(100.0), UT.DEG, 90.0),
            (U.from_degrees(180.0), UT.TURN, 0.5),
            (U.from_milliseconds(1500.0), UT.S, 1.5),
            (U.from_kilo_hertz(1.0), UT.HZ, 1000.0),
            (U.from_dots_per_pixel(1.0), UT.DPI, 96.0),
            (U.from_dots_per_inch(254.0), UT.DPCM, 100.0),
        ]
        for value, unit, expected in cases:
            with self.subTest(value=str(value), unit=str(unit)):
                self.assertAlmostEqual(value.get_value(unit), expected, places=9)

    def test_factories_fix_the_kind(self):
        self.assertIsInstance(d.Length.from_degrees(90.0), d.Angle)
        kinds = [(d.Unit.from_seconds(1.0), d.Time), (d.Unit.from_hertz(1.0), d.Frequency),
                 (d.Unit.from_dots_per_inch(1.0), d.Resolution), (d.Unit.from_pixels(1.0), d.Length)]
        for value, kind in kinds:
            self.assertIs(type(value), kind)
        v = d.Unit.from_millimeters(2.5)
        self.assertEqual((v.get_value(), str(v), str(v.unit_type)), (2.5, "2.5mm", "mm"))
        self.assertTrue(v.unit_type.equals(UT.MM))
        self.assertEqual(v.unit_type, UT.MM)
        self.assertNotEqual(UT.MM, UT.CM)
        # A unit reads the same alone as after its value, in the CSS spelling.
        U = d.Unit
        for value, text, unit in [(U.from_quarter_millimeters(4.0), "4Q", "Q"), (U.from_hertz(2.0), "2Hz", "Hz"),
                                  (U.from_kilo_hertz(1.5), "1.5kHz", "kHz"), (U.from_dots_per_pixel(2.0), "2dppx", "dppx")]:
            with self.subTest(unit=unit):
                self.assertEqual((str(value), str(value.unit_type)), (text, unit))
        self.assertEqual([str(t) for t in (UT.Q, UT.HZ, UT.K_HZ, UT.PERCENTAGE)], ["Q", "Hz", "kHz", "%"])

    def test_unit_type_casts_to_a_type_it_stands_for(self):
        done = UT.PX._cast_from(d.UnitType._type_of())
        self.assertEqual((done.ok, done.status, str(done.value)), (True, 1, "px"))
        refused = UT.PX._cast_from(d.Length._type_of())
        self.assertEqual((refused.ok, refused.value), (False, None))
        # Only the unit types convert; the values answer "not castable" without asking.
        self.assertFalse(d.Unit.from_pixels(1.0)._cast_from(d.Length._type_of()).ok)
        with self.assertRaisesRegex(TypeError, "expects a .Net Type argument"):
            UT.PX._cast_from(5)

    def test_conversions_that_have_no_answer(self):
        with self.assertRaisesRegex(RuntimeError, proxy_error("ArgumentException") + "A value in px has no value in deg"):
            d.Unit.from_pixels(1.0).get_value(UT.DEG)
        # Relative lengths need a context: no absolute length has a value in em.
        px = d.Unit.from_pixels(1.0)
        with self.assertRaisesRegex(RuntimeError, proxy_error("InvalidOperationException")):
            px.get_value(UT.EM)
        with self.assertRaisesRegex(RuntimeError, proxy_error("ArgumentNullException")):
            px.get_value(None)

    def test_comparison_and_equality_across_units(self):
        inch, px96, cm = d.Unit.from_inches(1.0), d.Unit.from_pixels(96.0), d.Unit.from_centimeters(1.0)
        self.assertTrue(inch.equals(px96))
        self.assertEqual(inch, px96)
        self.assertEqual(hash(inch), hash(px96))
        self.assertEqual(d.Unit.from_centimeters(2.54), inch)
        self.assertEqual((inch.compare_to(cm), cm.compare_to(inch), inch.compare_to(px96)), (1, -1, 0))
        self.assertEqual(inch.compare_to(None), 1)
        self.assertFalse(inch.equals(None))
        self.assertFalse(d.Unit.from_degrees(1.0).equals(d.Unit.from_pixels(1.0)))
        with self.assertRaisesRegex(RuntimeError, proxy_error("ArgumentException")):
            inch.compare_to(d.Unit.from_seconds(1.0))

    def test_a_measure_in_two_units_is_one_key(self):
        # Equal values hash alike even where the conversions leave them apart in their last bits (-291dpi
        # lands half way between two steps of a hash that rounded after converting).
        U = d.Unit
        cases = [(U.from_dots_per_inch(-291.0), U.from_dots_per_centimeters(-291.0 * (1 / 2.54))),
                 (U.from_dots_per_inch(174.6), U.from_dots_per_centimeters(174.6 * (1 / 2.54))),
                 (U.from_inches(0.1), U.from_centimeters(0.254)), (U.from_radians(1.0), U.from_degrees(57.29577951308232)),
                 (U.from_pixels(-0.0), U.from_points(0.0))]
        for a, b in cases:
            with self.subTest(a=str(a), b=str(b)):
                self.assertEqual((a == b, a.compare_to(b), hash(a) == hash(b), len({a, b})), (True, 0, True, 1))
        self.assertNotEqual(U.from_pixels(1.0), U.from_pixels(1.000001))

    def test_not_a_number_has_its_place_in_the_order(self):
        # As managed doubles compare: NaN equals NaN, in any unit, and comes before every number, so that
        # compare_to is a total order that agrees with equality and hashing.
        U, nan, inf = d.Unit, math.nan, math.inf
        ordered = [U.from_pixels(nan), U.from_pixels(-inf), U.from_points(-1.0), U.from_pixels(0.0),
                   U.from_inches(1e308), U.from_centimeters(inf)]
        for i, a in enumerate(ordered):
            for j, b in enumerate(ordered):
                with self.subTest(a=str(a), b=str(b)):
                    expected = (i > j) - (i < j) if {i, j} != {4, 5} else 0  # 1e308in is infinitely many px
                    self.assertEqual((a.compare_to(b), b.compare_to(a)), (expected, -expected))
                    self.assertEqual((a.equals(b), a == b), (expected == 0,) * 2)
        others = [U.from_inches(nan), U.from_millimeters(-nan), d.LengthOrAuto(U.from_points(nan))]
        for other in others:
            with self.subTest(other=str(other)):
                self.assertEqual((ordered[0] == other, hash(ordered[0]) == hash(other)), (True, True))
        self.assertEqual(len({ordered[0], others[0], others[1]}), 1)
        self.assertEqual(U.from_degrees(nan).compare_to(U.from_turns(nan)), 0)
        self.assertFalse(U.from_degrees(nan).equals(ordered[0]))  # an angle is no length


class PageGeometryTest(unittest.TestCase):
    def test_length_or_auto(self):
        v = d.LengthOrAuto()
        self.assertTrue(v.is_auto)
        self.assertIsNone(v.length)
        self.assertEqual(v.unit_type, UT.AUTO)
        v.length = d.Unit.from_points(10.0)
        self.assertFalse(v.is_auto)
        self.assertEqual(v.unit_type, UT.PT)
        self.assertTrue(v.equals(d.Unit.from_points(10.0)))
        self.assertEqual(str(v), "10pt")
        v.length = None
        self.assertTrue(v.is_auto)
        v.length = d.Unit.from_pixels(3.0)
        v.set_auto()
        self.assertEqual((v.is_auto, str(v)), (True, "auto"))
        self.assertTrue(d.LengthOrAuto(None).is_auto)
        self.assertTrue(d.LengthOrAuto().equals(d.LengthOrAuto()))

    def test_length_or_auto_equality_is_symmetric(self):
        inch = d.Unit.from_inches(1.0)
        for a, b, equal in [(d.LengthOrAuto(d.Unit.from_pixels(96.0)), inch, True),
                            (d.LengthOrAuto(d.Unit.from_pixels(95.0)), inch, False),
                            (d.LengthOrAuto(), inch, False),
                            (d.LengthOrAuto(inch), d.LengthOrAuto(d.Unit.from_points(72.0)), True)]:
            with self.subTest(a=str(a), b=str(b)):
                self.assertEqual((a.equals(b), b.equals(a), a == b, b == a), (equal,) * 4)
                if equal:
                    self.assertEqual(hash(a), hash(b))

    def test_margin_sides(self):
        m = d.Margin(1, 2, 3, 4)  # left, top, right, bottom
        sides = [m.top, m.right, m.bottom, m.left]
        self.assertEqual([s.length.get_value(UT.PX) for s in sides], [2.0, 3.0, 4.0, 1.0])
        self.assertEqual(str(m), "2px 3px 4px 1px")
        self.assertEqual(str(d.Margin(d.Unit.from_millimeters(5.0))), "5mm 5mm 5mm 5mm")
        self.assertEqual(str(d.Margin()), "0px 0px 0px 0px")
        m.top = None
        self.assertTrue(m.top.is_auto)
        side = d.LengthOrAuto(d.Unit.from_inches(1.0))
        m.left = side
        side.set_auto()  # the margin holds the very value it was given
        self.assertTrue(m.left.is_auto)

    def test_size_and_page(self):
        s = d.Size(10, 20)
        self.assertEqual((s.width.get_value(), s.height.get_value()), (10.0, 20.0))
        s.width = d.Unit.from_inches(2.0)
        self.assertEqual(str(s), "2in x 20px")
        s.height = None
        self.assertEqual(s.height.get_value(UT.PX), 0.0)
        p = d.Page()
        self.assertEqual((str(p.size), str(p.margin)), ("0px x 0px", "0px 0px 0px 0px"))
        p = d.Page(d.Size(100, 200), d.Margin(5))
        self.assertEqual((str(p.size), str(p.margin)), ("100px x 200px", "5px 5px 5px 5px"))
        p.size = None
        self.assertEqual(str(p.size), "0px x 0px")
        self.assertEqual(str(d.Page(margin=d.Margin(1)).margin), "1px 1px 1px 1px")


if __name__ == "__main__":
    unittest.main()
