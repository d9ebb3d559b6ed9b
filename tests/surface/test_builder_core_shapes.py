"""The builder module's own shape: keyword enumerations whose converters take members of their class only,
value builders that hand their arguments over in keyword order, and role interfaces whose inheritance lives
only in their marks."""
import unittest

import _pexalo_testctl as testctl
from pexalo.svg import builder
from recording import recorded


class EnumerationTest(unittest.TestCase):
    def test_flags_combine_into_other_members(self):
        self.assertEqual(int(builder.LengthType.NUMBER), 1)
        self.assertIs(builder.LengthType.NUMBER | builder.LengthType.PERCENTAGE, builder.LengthType.EMS)
        self.assertIs(builder.PaintOrder.FILL | builder.PaintOrder.STROKE, builder.PaintOrder.MARKERS)

    def test_converter_takes_any_value_of_its_class_and_nothing_else(self):
        clip = testctl.make("plain", "Pexalo.Svg.Builder.ClipPathBuilder", builder.ClipPathBuilder)
        prefix = "ClipPathBuilder.call_000_Circle(<Pexalo.Svg.Builder.ClipPathBuilder>, 5.5, 10.25, 10.75, "
        for value, passed in [(builder.LengthType.PX, "5"), (builder.LengthType(100), "100"),
                              (builder.LengthType.MM | builder.LengthType.NUMBER, "7")]:
            with self.subTest(value=value):
                self.assertEqual(recorded(lambda: clip.circle(5.5, 10.25, 10.75, value)), [prefix + passed + ")"])
        for value, name in [(5, "int"), (None, "NoneType"), (builder.LengthAdjust.SPACING, "LengthAdjust")]:
            with self.subTest(value=value):
                with self.assertRaises(TypeError) as caught:
                    clip.circle(5.0, 10.0, 10.0, value)
                self.assertEqual(str(caught.exception), "can't build LengthType value from '%s'" % name)
        # A value past 32 bits is refused rather than handed over as another member.
        with self.assertRaises(OverflowError):
            clip.circle(5.0, 10.0, 10.0, builder.LengthType(2**32 + 5))


class ValueBuilderTest(unittest.TestCase):
    def test_arguments_reach_the_builder_in_keyword_order(self):
        clip = testctl.make("plain", "Pexalo.Svg.Builder.ClipPathBuilder", builder.ClipPathBuilder)
        by_keyword = recorded(lambda: clip.rectangle(ry=6.5, rx=5.5, height=4.5, width=3.5, y=2.5, x=1.5,
                                                     type=builder.LengthType.PT))
        self.assertEqual(by_keyword, ["ClipPathBuilder.call_000_Rectangle(<Pexalo.Svg.Builder.ClipPathBuilder>, "
                                      "1.5, 2.5, 3.5, 4.5, 5.5, 6.5, 9)"])
        self.assertEqual(recorded(lambda: clip.geometry_box(box=builder.GeometryBox.FILL_BOX)),
                         ["ClipPathBuilder.call_000_GeometryBox(<Pexalo.Svg.Builder.ClipPathBuilder>, 4)"])
        spline = testctl.make("plain", "Pexalo.Svg.Builder.AnimationSplineBuilder", builder.AnimationSplineBuilder)
        with self.assertRaises(TypeError) as caught:
            recorded(lambda: spline.add_spline(0, 0, 1, 1))
        self.assertEqual(str(caught.exception), "numeric argument expected, got 'int'")
        for call in (lambda: clip.none(1), lambda: clip.build(1), lambda: builder.ColorBuilder(1)):
            with self.assertRaises(TypeError):
                call()


class RoleInterfaceTest(unittest.TestCase):
    def test_inheritance_lives_in_the_marks(self):
        composite = builder.ICompositeAttributeSetter
        marks = composite.__dict__["_additional_interfaces"]
        self.assertEqual(marks, composite.__dict__["_implicit_interfaces"])
        self.assertIsNot(marks, composite.__dict__["_implicit_interfaces"])
        self.assertEqual(len(marks), 8)
        self.assertIn(builder.ITransformAttributeSetter, marks)
        self.assertNotIn("_additional_interfaces", builder.ICoreAttributeSetter.__dict__)
        self.assertEqual(composite.__bases__, (object,))
        obj = testctl.make("plain", "Pexalo.Svg.Builder.ICompositeAttributeSetter", composite)
        self.assertNotIsInstance(obj, builder.ICoreAttributeSetter)

    def test_attribute_hands_over_a_null_value(self):
        setter = testctl.make("plain", "Pexalo.Svg.Builder.IAttributeSetter", builder.IAttributeSetter)
        self.assertEqual(recorded(lambda: setter.attribute(value=None, name="fill")),
                         ["IAttributeSetter.call_000_Attribute(<Pexalo.Svg.Builder.IAttributeSetter>, 'fill', None)"])
        with self.assertRaises(TypeError) as caught:
            setter.attribute(1, "x")
        self.assertEqual(str(caught.exception), "can't build String from 'int'")


if __name__ == "__main__":
    unittest.main()
