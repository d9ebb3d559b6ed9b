"""The value builders write the text of SVG, CSS and SMIL values; a refused call leaves the builder as it
was, so that the chain can go on from it."""
import datetime
import unittest

from decimal_comma import use_decimal_comma
from pexalo.graphix import Color
from pexalo.svg import builder as b

L = b.LengthType
SECOND = datetime.timedelta(seconds=1)


def proxy_error(test, kind):
    return test.assertRaisesRegex(RuntimeError, r"^Proxy error\(%s\): " % kind)


class ValueTextTest(unittest.TestCase):
    def test_each_builder_writes_its_grammar(self):
        utc = datetime.timezone.utc
        cases = [
            (b.PathBuilder().m(0.0, 0.0).l(10.5, -3.0).h(4.0).vr(2.0).z(), "M0 0 L10.5 -3 H4 v2 Z"),
            (b.PathBuilder().c(1.0, 2.0, 3.0, 4.0, 5.0, 6.0).sr(1.0, 1.0, 2.0, 2.0).q(1.0, 1.0, 2.0, 0.0).t(3.0, 3.0),
             "C1 2 3 4 5 6 s1 1 2 2 Q1 1 2 0 T3 3"),
            (b.PathBuilder().a(5.0, 5.0, 30.0, False, True, 10.0, 0.0).ar(1.0, 2.0, 0.0, True, False, -1.0, 0.0),
             "A5 5 30 0 1 10 0 a1 2 0 1 0 -1 0"),
            (b.PathBuilder().mr(1.0, 1.0).add_path_segment("l 2 2"), "m1 1 l 2 2"),
            (b.TransformBuilder().translate(10.0, 0.0).rotate(45.0, 5.0, 5.0).scale(2.0, 0.5),
             "translate(10 0) rotate(45 5 5) scale(2 0.5)"),
            (b.TransformBuilder().matrix(1.0, 0.0, 0.0, 1.0, 3.0, 4.0).skew_x(10.0).skew_y(-10.0),
             "matrix(1 0 0 1 3 4) skewX(10) skewY(-10)"),
            (b.PaintBuilder().color(Color.from_argb(255, 255, 0, 128)), "#ff0080"),
            (b.PaintBuilder().color(Color.from_argb(128, 0, 0, 255)), "rgba(0, 0, 255, 0.5)"),
            (b.PaintBuilder().paint_server_id("grad1", None), "url(#grad1)"),
            (b.PaintBuilder().paint_server_id("g 1", Color.from_argb(255, 0, 0, 0)), 'url("#g 1") #000000'),
            (b.PaintBuilder().paint_server_id("a\x7fb", None), 'url("#a\x7fb")'),
            (b.PaintBuilder().color(Color.from_argb(255, 1, 2, 3)).none(), "none"),
            (b.PaintBuilder().context_stroke(), "context-stroke"),
            (b.ColorBuilder().current(), "currentColor"),
            (b.ClipPathBuilder().circle(5.0, 10.0, 10.0, L.PX).geometry_box(b.GeometryBox.FILL_BOX),
             "circle(5px at 10px 10px) fill-box"),
            (b.ClipPathBuilder().ellipse(4.0, 2.0, 50.0, 50.0, L.PERCENTAGE), "ellipse(4% 2% at 50% 50%)"),
            (b.ClipPathBuilder().rectangle(0.0, 0.0, 10.0, 20.0, 2.0, 3.0, L.MM), "xywh(0mm 0mm 10mm 20mm round 2mm / 3mm)"),
            (b.ClipPathBuilder().polygon((0.0, 0.0, 10.0, 0.0, 5.0, 8.0)), "polygon(0px 0px, 10px 0px, 5px 8px)"),
            (b.ClipPathBuilder().clip_source_id("c"), "url(#c)"),
            (b.MaskBuilder().mask_source_id("m1").position(b.HorizontalPosition.CENTER, b.VerticalPosition.TOP)
             .repeat_style(b.RepeatStyle.NO_REPEAT), "url(#m1) center top no-repeat"),
            (b.MaskBuilder().position(b.VerticalPosition.BOTTOM, 10.0, L.PX).background_size(5.0, 6.0, L.PX)
             .geometry_box_noclip(b.GeometryBox.VIEW_BOX).compositing_operator(b.CompositingOperator.EXCLUDE),
             "10px bottom / 5px 6px view-box no-clip exclude"),
            (b.MaskBuilder().position(b.HorizontalEdge.RIGHT, 1.0, b.VerticalEdge.TOP, 2.0, L.EMS),
             "right 1em top 2em"),
            (b.MaskBuilder().background_size(1.0, 2.0, L.NUMBER), "0% 0% / 1 2"),
            (b.FilterValueListBuilder().filter_id("f").blur(2.0).brightness(50.0).hue_rotate(90.0)
             .drop_shadow(1.0, 2.0, 3.0), "url(#f) blur(2px) brightness(50%) hue-rotate(90deg) drop-shadow(1px 2px 3px)"),
            (b.TimingValueBuilder().add_offset(2 * SECOND).add_offset(datetime.timedelta(seconds=-1.5))
             .add_indefinite(), "2s;-1.5s;indefinite"),
            (b.TimingValueBuilder().add_event("button", "click", datetime.timedelta(milliseconds=500))
             .add_event(None, "focus", None).add_syncbase("a.b-c", "end", -SECOND).add_repeat("anim", 3, None),
             r"button.click+0.5s;focus;a\.b\-c.end-1s;anim.repeat(3)"),
            (b.TimingValueBuilder().add_repeat(None, 2, SECOND), "repeat(2)+1s"),
            (b.TimingValueBuilder().add_event("b", "a.b-c", None).add_event(None, "x-y", SECOND),
             r"b.a\.b\-c;x\-y+1s"),
            (b.TimingValueBuilder().add_access_key("s", SECOND)
             .add_wallclock(datetime.datetime(2026, 12, 28, 22, 5, 7, 250000, tzinfo=utc)),
             "accessKey(s)+1s;wallclock(2026-12-28T22:05:07.25Z)"),
            (b.AnimationSplineBuilder().add_spline(0.25, 0.1, 0.25, 1.0).add_spline(0.0, 0.0, 1.0, 1.0),
             "0.25 0.1 0.25 1; 0 0 1 1"),
        ]
        for made, text in cases:
            with self.subTest(text=text):
                self.assertEqual(made.build(), text)

    def test_a_clip_reference_or_none_is_a_whole_value_that_takes_no_box(self):
        C, box = b.ClipPathBuilder, b.GeometryBox
        cases = [
            (C().clip_source_id("c").geometry_box(box.FILL_BOX), "fill-box"),
            (C().none().geometry_box(box.FILL_BOX).circle(1.0, 2.0, 3.0, L.PX), "circle(1px at 2px 3px) fill-box"),
            (C().geometry_box(box.VIEW_BOX).clip_source_id("c"), "url(#c)"),
            (C().circle(1.0, 2.0, 3.0, L.PX).geometry_box(box.STROKE_BOX).none(), "none"),
            (C().geometry_box(box.BORDER_BOX).polygon([0.0, 0.0]), "polygon(0px 0px) border-box"),
            (C().clip_source_id("c").circle(1.0, 2.0, 3.0, L.PX), "circle(1px at 2px 3px)"),
        ]
        for made, text in cases:
            with self.subTest(text=text):
                self.assertEqual(made.build(), text)

    def test_numbers_are_shortest_round_trip_whatever_the_locale(self):
        for value, text in [(0.1 + 0.2, "0.30000000000000004"), (-0.0, "0"), (1e21, "1e+21"), (1e-7, "1e-07"),
                            (123456789.0, "123456789"), (2.5, "2.5")]:
            with self.subTest(value=value):
                self.assertEqual(b.PathBuilder().h(value).build(), "H" + text)
                self.assertEqual(float(text), value)

    def test_numbers_ignore_the_process_locale(self):
        use_decimal_comma(self)
        self.assertEqual(b.TransformBuilder().scale(1.5, 0.25).build(), "scale(1.5 0.25)")
        self.assertEqual(b.PaintBuilder().color(Color.from_argb(64, 0, 0, 0)).build(), "rgba(0, 0, 0, 0.25)")
        self.assertEqual(b.TimingValueBuilder.format_time_span(datetime.timedelta(milliseconds=1500)), "1.5s")

    def test_static_formatters(self):
        self.assertEqual(b.SVGBuilderExtensions.format_svg_lengths([1.0, 2.5], L.PX), "1px 2.5px")
        self.assertEqual(b.SVGBuilderExtensions.format_svg_lengths((), L.CM), "")
        self.assertEqual(b.TimingValueBuilder.format_time_span(datetime.timedelta(minutes=1, microseconds=1)),
                         "60.000001s")

    def test_rules_keep_first_order_and_replace_in_place(self):
        rules = b.RuleBuilder()
        for name, value in [("fill", "red"), ("stroke", "blue"), ("fill", "green"), ("opacity", "1")]:
            self.assertIsNone(rules.attribute(name, value))
        rules.attribute("opacity", None)
        self.assertEqual(rules.build(), "fill:green;stroke:blue")


class RefusedValueTest(unittest.TestCase):
    def test_bad_values_raise_and_leave_the_builder_as_it_was(self):
        nan, inf = float("nan"), float("inf")
        cases = [
            (b.PathBuilder().m(1.0, 1.0), lambda p: p.l(nan, 0.0), "ArgumentException"),
            (b.PathBuilder().m(1.0, 1.0), lambda p: p.add_path_segment(None), "ArgumentNullException"),
            (b.TransformBuilder().scale(2.0, 2.0), lambda t: t.rotate(inf, 0.0, 0.0), "ArgumentException"),
            (b.ClipPathBuilder().clip_source_id("a"), lambda c: c.circle(1.0, 1.0, 1.0, L(0)),
             "ArgumentOutOfRangeException"),
            (b.ClipPathBuilder().clip_source_id("a"), lambda c: c.geometry_box(b.GeometryBox(7)),
             "ArgumentOutOfRangeException"),
            (b.ClipPathBuilder().clip_source_id("a"), lambda c: c.polygon([1.0, 2.0, 3.0]), "ArgumentException"),
            (b.ClipPathBuilder().clip_source_id("a"), lambda c: c.polygon(None), "ArgumentNullException"),
            (b.ClipPathBuilder().clip_source_id("a"), lambda c: c.clip_source_id(""), "ArgumentException"),
            (b.MaskBuilder().repeat_style(b.RepeatStyle.SPACE), lambda m: m.repeat_style(b.RepeatStyle(99)),
             "ArgumentOutOfRangeException"),
            (b.PaintBuilder().none(), lambda p: p.paint_server_id("a\nb", None), "ArgumentException"),
            (b.TimingValueBuilder().add_indefinite(), lambda t: t.add_syncbase("a", "middle", None),
             "ArgumentException"),
            (b.TimingValueBuilder().add_indefinite(), lambda t: t.add_event("not an id", "click", None),
             "ArgumentException"),
            (b.TimingValueBuilder().add_indefinite(), lambda t: t.add_repeat("a", -1, None),
             "ArgumentOutOfRangeException"),
            (b.TimingValueBuilder().add_indefinite(), lambda t: t.add_access_key(";", None), "ArgumentException"),
            (b.TimingValueBuilder().add_indefinite(), lambda t: t.add_access_key(")", None), "ArgumentException"),
            (b.AnimationSplineBuilder().add_spline(0.0, 0.0, 1.0, 1.0), lambda s: s.add_spline(0.0, 0.0, 1.5, 1.0),
             "ArgumentOutOfRangeException"),
        ]
        for made, call, kind in cases:
            before = made.build()
            with self.subTest(before=before, kind=kind):
                with proxy_error(self, kind):
                    call(made)
                self.assertEqual(made.build(), before)

    def test_a_number_without_text_is_refused_by_its_parameter(self):
        nan = float("nan")
        cases = [
            (lambda: b.PathBuilder().m(0.0, nan), "y"),
            (lambda: b.PathBuilder().c(1.0, 2.0, 3.0, nan, 5.0, 6.0), "y2"),
            (lambda: b.PathBuilder().qr(nan, 0.0, 1.0, 1.0), "x1"),
            (lambda: b.PathBuilder().s(1.0, nan, 1.0, 1.0), "y2"),
            (lambda: b.PathBuilder().a(1.0, nan, 0.0, True, True, 1.0, 1.0), "r2"),
            (lambda: b.PathBuilder().ar(1.0, 1.0, 0.0, True, True, nan, 1.0), "x"),
            (lambda: b.TransformBuilder().matrix(1.0, 0.0, 0.0, 1.0, nan, 0.0), "e"),
            (lambda: b.TransformBuilder().rotate(45.0, 0.0, nan), "cy"),
            (lambda: b.TransformBuilder().translate(nan, 0.0), "tx"),
            (lambda: b.SVGFEGaussianBlurElementBuilder().std_deviation(1.0, nan), "dy"),
            (lambda: b.SVGFETurbulenceElementBuilder().base_frequency(nan, None), "base_frequency_x"),
            (lambda: b.SVGFEConvolveMatrixElementBuilder().divisor(nan), "divisor"),
            (lambda: b.SVGFESpecularLightingElementBuilder().specular_exponent(nan), "specular_exponent"),
        ]
        for call, parameter in cases:
            with self.subTest(parameter=parameter):
                with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(ArgumentException\): '%s' must be a finite"
                                            % parameter):
                    call()

    def test_every_member_has_its_own_keyword_and_no_more(self):
        V = b.VerticalPosition
        cases = [
            (b.GeometryBox, lambda v: b.ClipPathBuilder().geometry_box(v)),
            (b.RepeatStyle, lambda v: b.MaskBuilder().repeat_style(v)),
            (b.CompositingOperator, lambda v: b.MaskBuilder().compositing_operator(v)),
            (b.HorizontalPosition, lambda v: b.MaskBuilder().position(v, V.TOP)),
            (V, lambda v: b.MaskBuilder().position(b.HorizontalPosition.LEFT, v)),
            (b.HorizontalEdge, lambda v: b.MaskBuilder().position(v, 1.0, b.VerticalEdge.TOP, 1.0, L.PX)),
            (b.VerticalEdge, lambda v: b.MaskBuilder().position(b.HorizontalEdge.LEFT, 1.0, v, 1.0, L.PX)),
            (L, lambda v: b.ClipPathBuilder().circle(1.0, 1.0, 1.0, v)),
        ]
        for enum, write in cases:
            with self.subTest(enum=enum.__name__):
                members = list(enum.__members__.values())  # iterating a flag class skips multi-bit values
                texts = {write(member).build() for member in members}
                self.assertEqual(len(texts), len(members))
                with proxy_error(self, "ArgumentOutOfRangeException"):
                    write(enum(max(members).value + 1))

    def test_rule_names_must_be_property_names(self):
        rules = b.RuleBuilder()
        rules.attribute("fill", "red")
        for name in ("", "a:b", "x;y", "1st", None):
            with self.subTest(name=name):
                with proxy_error(self, "ArgumentException|ArgumentNullException"):
                    rules.attribute(name, "v")
        self.assertEqual(rules.build(), "fill:red")

    def test_rule_values_cannot_end_their_declaration(self):
        rules = b.RuleBuilder()
        for good in ["url(#a)", "red /* c */", '"a;b"', "f(;)", "var(--x, {a})", "red !important"]:
            with self.subTest(good=good):
                rules.attribute("fill", good)
                self.assertEqual(rules.build(), "fill:" + good)
        rules.attribute("fill", "red")
        for bad in ["red;stroke:blue", "red }", "a{b}", "rgb(1,2", "'x", "url(x", "red /* c", ")", "]"]:
            with self.subTest(bad=bad):
                with proxy_error(self, "ArgumentException"):
                    rules.attribute("fill", bad)
        self.assertEqual(rules.build(), "fill:red")

    def test_polygon_items_must_be_floats(self):
        with self.assertRaises(TypeError):
            b.ClipPathBuilder().polygon([1, 2])


class SetterChainTest(unittest.TestCase):
    def test_setters_hand_back_the_same_builder(self):
        path = b.PathBuilder()
        first = path.m(0.0, 0.0)
        second = path.l(1.0, 1.0)
        self.assertIsNot(first, path)
        self.assertEqual(first, path)
        self.assertEqual(path.build(), second.build())
        self.assertEqual(first.build(), "M0 0 L1 1")


if __name__ == "__main__":
    unittest.main()
