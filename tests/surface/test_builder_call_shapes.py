"""The call shapes of the builders: first-fit overloads decided by the arguments' types, nullable values that
hand over a has-value flag, static members reached alike through the class and an instance, and the surface
that every element builder shares."""
import datetime
import subprocess
import sys
import unittest

import _pexalo_testctl as testctl
from pexalo import svg
from pexalo.svg import builder
from recording import recorded


def make(cls):
    return testctl.make("plain", "Pexalo.Svg.Builder." + cls.__name__, cls)


def texts(call):
    """The list of overload messages that a call fitting no overload raises."""
    try:
        call()
    except TypeError as e:
        (messages,) = e.args
        return messages
    raise AssertionError("no TypeError")


class OverloadTest(unittest.TestCase):
    def test_first_fitting_overload_is_called(self):
        blend = make(builder.SVGFEBlendElementBuilder)
        me = "<Pexalo.Svg.Builder.SVGFEBlendElementBuilder>"
        cases = [
            (lambda: blend.in2("blur1"), "call_000_In2(%s, 'blur1')" % me),
            (lambda: blend.in2(None), "call_000_In2(%s, None)" % me),
            (lambda: blend.in2(builder.FilterInput.SOURCE_ALPHA), "call_001_In2(%s, 1)" % me),
            (lambda: blend.in2(input=builder.FilterInput.FILL_PAINT), "call_001_In2(%s, 4)" % me),
        ]
        for call, entry in cases:
            with self.subTest(entry=entry):
                self.assertEqual(recorded(call), ["SVGFEBlendElementBuilder." + entry])
        self.assertEqual(texts(lambda: blend.in2(3)),
                         ["can't build String from 'int'", "can't build FilterInput value from 'int'"])
        self.assertEqual(len(texts(lambda: blend.in2(value=builder.FilterInput.FILL_PAINT))), 2)

    def test_group_of_six_is_decided_by_count_and_types(self):
        mask = make(builder.MaskBuilder)
        H, V, px = builder.HorizontalPosition, builder.VerticalPosition, builder.LengthType.PX
        cases = [
            ((10.5, px), "call_000_Position(<Pexalo.Svg.Builder.MaskBuilder>, 10.5, 5)"),
            ((1.5, 2.5, px), "call_001_Position(<Pexalo.Svg.Builder.MaskBuilder>, 1.5, 2.5, 5)"),
            ((H.RIGHT, 2.5, px), "call_002_Position(<Pexalo.Svg.Builder.MaskBuilder>, 2, 2.5, 5)"),
            ((V.TOP, 10.5, px), "call_003_Position(<Pexalo.Svg.Builder.MaskBuilder>, 0, 10.5, 5)"),
            ((H.CENTER, V.BOTTOM), "call_004_Position(<Pexalo.Svg.Builder.MaskBuilder>, 1, 2)"),
            ((builder.HorizontalEdge.RIGHT, 1.5, builder.VerticalEdge.BOTTOM, 2.5, px),
             "call_005_Position(<Pexalo.Svg.Builder.MaskBuilder>, 1, 1.5, 1, 2.5, 5)"),
        ]
        for args, entry in cases:
            with self.subTest(entry=entry):
                self.assertEqual(recorded(lambda: mask.position(*args)), ["MaskBuilder." + entry])
        self.assertEqual(len(texts(lambda: mask.position(10.0))), 6)
        self.assertEqual(len(texts(mask.position)), 6)

    def test_build_takes_a_document_or_an_element_of_its_class(self):
        circle = make(builder.SVGCircleElementBuilder)
        me = "SVGCircleElementBuilder.%s(<Pexalo.Svg.Builder.SVGCircleElementBuilder>, null)"
        self.assertEqual(recorded(lambda: circle.build(None)), [me % "call_000_Build"])
        self.assertEqual(recorded(lambda: circle.build(element=None)), [me % "call_001_Build"])
        self.assertEqual(recorded(lambda: circle.build_element(document=None)), [me % "call_000_BuildElement"])
        self.assertEqual(texts(lambda: circle.build(3)),
                         ["can't build Document value from 'int'", "can't build SVGCircleElement value from 'int'"])
        self.assertEqual(len(texts(circle.build)), 2)


class NullableTest(unittest.TestCase):
    def test_none_clears_the_flag_and_a_value_sets_it(self):
        blur = make(builder.SVGFEGaussianBlurElementBuilder)
        convolve = make(builder.SVGFEConvolveMatrixElementBuilder)
        timing = make(builder.TimingValueBuilder)
        blur_entry = "SVGFEGaussianBlurElementBuilder.call_000_StdDeviation(" \
                     "<Pexalo.Svg.Builder.SVGFEGaussianBlurElementBuilder>, %s)"
        order_entry = "SVGFEConvolveMatrixElementBuilder.call_000_Order(" \
                      "<Pexalo.Svg.Builder.SVGFEConvolveMatrixElementBuilder>, %s)"
        key_entry = "TimingValueBuilder.call_000_AddAccessKey(<Pexalo.Svg.Builder.TimingValueBuilder>, %s)"
        cases = [
            (lambda: blur.std_deviation(2.5, None), blur_entry % "2.5, 0, 0"),
            (lambda: blur.std_deviation(dy=3.5, dx=2.5), blur_entry % "2.5, 1, 3.5"),
            (lambda: convolve.order(3, None), order_entry % "3, 0, 0"),
            (lambda: convolve.order(3, 5), order_entry % "3, 1, 5"),
            (lambda: timing.add_access_key("k", None), key_entry % "'k', 0, 0"),
            (lambda: timing.add_access_key("k", datetime.timedelta(milliseconds=500)), key_entry % "'k', 1, 5000000"),
        ]
        for call, entry in cases:
            with self.subTest(entry=entry):
                self.assertEqual(recorded(call), [entry])

    def test_the_value_is_converted_and_still_required(self):
        blur = make(builder.SVGFEGaussianBlurElementBuilder)
        timing = make(builder.TimingValueBuilder)
        paint = make(builder.PaintBuilder)
        for call, error, text in [
            (lambda: blur.std_deviation(2.0, 3), TypeError, "numeric argument expected, got 'int'"),
            (lambda: timing.add_access_key("ab", None), TypeError, "string must contain one UTF-16 code unit"),
            (lambda: timing.add_access_key(None, None), TypeError, "can't build Char from 'NoneType'"),
            (lambda: timing.add_repeat("a", 2**31, None), OverflowError, "value '2147483648' is out of the INT32 range"),
            (lambda: timing.add_repeat("a", True, None), TypeError, "integer argument expected, got 'bool'"),
        ]:
            with self.subTest(text=text):
                with self.assertRaises(error) as caught:
                    call()
                self.assertEqual(str(caught.exception), text)
        for call in (lambda: blur.std_deviation(2.0), lambda: timing.add_event("b", "click"),
                     lambda: paint.paint_server_id("grad1")):
            with self.assertRaises(TypeError):
                call()


class StaticMemberTest(unittest.TestCase):
    def test_class_and_instance_reach_the_same_entry(self):
        one = "TimingValueBuilder.call_000_FormatTimeSpan(10000000)"
        timing = make(builder.TimingValueBuilder)
        for call in (lambda: builder.TimingValueBuilder.format_time_span(datetime.timedelta(seconds=1)),
                     lambda: timing.format_time_span(time_span=datetime.timedelta(seconds=1))):
            self.assertEqual(recorded(call), [one])

    def test_extensions_take_a_sequence_and_have_no_objects(self):
        ext = builder.SVGBuilderExtensions
        self.assertEqual(len(recorded(lambda: ext.format_svg_lengths((1.0, 2.5), builder.LengthType.PX))), 1)
        for call, text in [(lambda: ext.format_svg_lengths([1.0], 5), "can't build LengthType value from 'int'"),
                           (lambda: ext.format_svg_lengths(1.0, builder.LengthType.PX),
                            "can't build Array value from 'float'"),
                           (ext, "type has no available constructor")]:
            with self.subTest(text=text):
                with self.assertRaises(TypeError) as caught:
                    call()
                self.assertEqual(str(caught.exception), text)
        for x in (None, 1, make(builder.PathBuilder)):
            self.assertFalse(ext._is_assignable(x))
            self.assertFalse(ext._cast_to(x))
            self.assertFalse(ext._cast_as(x))
        with self.assertRaises(TypeError) as caught:
            ext._reinterpret_obj(None)
        self.assertEqual(str(caught.exception), "cannot convert from  'NoneType' to "
                                                "'pexalo.svg.builder.SVGBuilderExtensions'")


class RoleTest(unittest.TestCase):
    def test_element_builder_role_builds_and_sets_attributes(self):
        role = make(builder.ISVGElementBuilder)
        self.assertEqual(recorded(lambda: role.attribute("fill", None)),
                         ["IAttributeSetter.call_000_Attribute(<Pexalo.Svg.Builder.ISVGElementBuilder>, 'fill', None)"])
        self.assertEqual(recorded(lambda: role.build_element(None)),
                         ["ISVGElementBuilder.call_000_BuildElement(<Pexalo.Svg.Builder.ISVGElementBuilder>, null)"])
        with self.assertRaises(TypeError) as caught:
            role.build_element(3)
        self.assertEqual(str(caught.exception), "can't build Document value from 'int'")
        with self.assertRaises(TypeError) as caught:
            builder.IXAttributeSetter()
        self.assertEqual(str(caught.exception), "type has no available constructor")

    def test_marks_are_closed_sets(self):
        marks = builder.SVGCircleElementBuilder.__dict__["_implicit_interfaces"]
        self.assertEqual(len(marks), 17)
        self.assertTrue({builder.ISVGElementBuilder, builder.IAttributeSetter, builder.ICoreAttributeSetter} <= marks)
        positioning = builder.ITextContentPositioningAttributeSetter.__dict__
        expected = {builder.ITextContentSetter, builder.IXYAttributeSetter, builder.IXAttributeSetter,
                    builder.IYAttributeSetter}
        self.assertEqual(positioning["_implicit_interfaces"], expected)
        self.assertEqual(positioning["_additional_interfaces"], expected)
        self.assertNotIn("_implicit_interfaces", builder.IXAttributeSetter.__dict__)
        self.assertEqual(builder.RuleBuilder.__dict__["_implicit_interfaces"],
                         {builder.IAttributeSetter, builder.IPresentationAttributeSetter,
                          builder.ITransformAttributeSetter})

    def test_element_builder_role_needs_the_attribute_setter(self):
        # The role's own host binds, but the one it takes `attribute` from does not: every check says so.
        script = "\n".join([
            "import _pexalo_testctl as testctl",
            "testctl.fail_binding('WrpNs_Pexalo.WrpNs_Svg.WrpNs_Builder.WrpCs_IAttribu_97350637.call_000_Attribute')",
            "from pexalo.svg import builder",
            "for _ in range(2):",
            "    try: builder.ISVGElementBuilder._type_of()",
            "    except TypeError as e: print(e, '|', e.__cause__)",
            "print(builder.IShapeAttributeSetter._type_of() is not None)",
        ])
        out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, check=True)
        first, second, shape = out.stdout.strip().split("\n")
        self.assertEqual(first, second)
        self.assertTrue(first.startswith("one or more refereced type is not initialized | While initializing"))
        self.assertIn("call_000_Attribute", first)
        self.assertEqual(shape, "True")


if __name__ == "__main__":
    unittest.main()
