"""The SVG value types on their own: units, parsing and writing, matrices and transforms, the value lists and
path segments, as free objects made from attribute text."""
import unittest

import _pexalo_testctl as testctl
import pexalo.svg as svg

dt = svg.datatypes
paths = svg.paths
L = dt.SVGLength


def make(kind, text, cls):
    return testctl.make("svg_" + kind, text, cls)


class LengthTest(unittest.TestCase):
    def test_units_convert_at_96_px_per_inch(self):
        cases = [("1in", 96.0), ("2.54cm", 96.0), ("25.4mm", 96.0), ("72pt", 96.0), ("6pc", 96.0), ("5px", 5.0),
                 ("5", 5.0), ("2em", 32.0), ("2ex", 16.0)]
        for text, px in cases:
            with self.subTest(text=text):
                self.assertAlmostEqual(make("length", text, L).value, px, places=4)

    def test_convert_keeps_the_length_and_changes_the_unit(self):
        length = make("length", "96px", L)
        length.convert_to_specified_units(L.SVG_LENGTHTYPE_IN)
        self.assertEqual((length.unit_type, length.value_in_specified_units, length.value_as_string),
                         (L.SVG_LENGTHTYPE_IN, 1.0, "1in"))
        length.value = 48.0  # in px, kept in inches
        self.assertEqual(length.value_as_string, "0.5in")

    def test_bad_text_and_bad_units_change_nothing(self):
        length = make("length", "3mm", L)
        for bad in ("abc", "3 mm", "3mmm", "", "1e", "nan", "inf", "3,"):
            with self.subTest(text=bad):
                with self.assertRaisesRegex(RuntimeError, r"Proxy error\(DOMException\): SyntaxError"):
                    length.value_as_string = bad
        for unit in (0, 11, 65535):
            with self.assertRaisesRegex(RuntimeError, "NotSupportedError"):
                length.new_value_specified_units(unit, 1.0)
            with self.assertRaisesRegex(RuntimeError, "NotSupportedError"):
                length.convert_to_specified_units(unit)
        with self.assertRaisesRegex(RuntimeError, "finite"):
            length.value_in_specified_units = float("nan")
        self.assertEqual(length.value_as_string, "3mm")

    def test_messages_quote_the_whole_text_with_controls_escaped(self):
        length = make("length", "3mm", L)
        cases = [("5\0px", "'5\\x00px'"), ("5\npx\x7f", "'5\\x0Apx\\x7F'"),
                 ("\u00e9" * 60 + "\0", "'" + "\u00e9" * 60 + "\\x00'")]
        for text, quoted in cases:
            with self.subTest(text=text):
                with self.assertRaises(RuntimeError) as caught:
                    length.value_as_string = text
                self.assertEqual(str(caught.exception),
                                 "Proxy error(DOMException): SyntaxError: The length " + quoted + " could not be parsed.")
        self.assertEqual(length.value_as_string, "3mm")

    def test_numbers_beyond_the_double_range_are_malformed(self):
        length = make("length", "3mm", L)
        for text in ("1e400", "-1e999999", "1e4294967297px", "1e39", "1" + "0" * 400):
            with self.subTest(text=text):
                with self.assertRaisesRegex(RuntimeError, r"SyntaxError: The length '.*' could not be parsed"):
                    length.value_as_string = text
                self.assertEqual(length.value_as_string, "3mm")
        for text, written in (("1e-400", "0"), ("-1e-4294967297px", "0px"), ("0." + "0" * 400 + "1%", "0%")):
            with self.subTest(text=text):
                length.value_as_string = text
                self.assertEqual(length.value_as_string, written)
        cases = [("number", dt.SVGNumber, "1e400"), ("angle", dt.SVGAngle, "-1e400deg"),
                 ("transform", dt.SVGTransform, "translate(1e4294967297)"),
                 ("number_list", dt.SVGNumberList, "1 1e309"), ("length_list", dt.SVGLengthList, "1 1e400px"),
                 ("point_list", dt.SVGPointList, "1,1e400"),
                 ("transform_list", dt.SVGTransformList, "scale(1) rotate(1e309)"),
                 ("path_seg_list", paths.SVGPathSegList, "M 1e4294967297 0"),
                 ("path_seg_list", paths.SVGPathSegList, "M0 0 L1e400 1")]
        for kind, cls, text in cases:
            with self.subTest(text=text):
                with self.assertRaisesRegex(RuntimeError, "SyntaxError"):
                    make(kind, text, cls)

    def test_percentage_without_viewport_is_refused(self):
        length = make("length", "50%", L)
        self.assertEqual(length.value_in_specified_units, 50.0)
        with self.assertRaisesRegex(RuntimeError, "NotSupportedError"):
            length.value

    def test_numbers_round_trip_as_single_precision(self):
        length = make("length", "0", L)
        for value in (0.1, 1e-7, 123456.789, -3.5, 3.4e38, 1e-45):
            with self.subTest(value=value):
                length.value_in_specified_units = value
                again = make("length", length.value_as_string, L)
                self.assertEqual(again.value_in_specified_units, length.value_in_specified_units)
        length.value_in_specified_units = 0.1
        self.assertEqual(length.value_as_string, "0.1")
        length.value_as_string = "+.5E1px"
        self.assertEqual(length.value_as_string, "5px")


class AngleTest(unittest.TestCase):
    def test_units(self):
        A = dt.SVGAngle
        cases = [("90", 90.0, A.SVG_ANGLETYPE_UNSPECIFIED), ("90deg", 90.0, A.SVG_ANGLETYPE_DEG),
                 ("100grad", 90.0, A.SVG_ANGLETYPE_GRAD), ("3.14159265rad", 180.0, A.SVG_ANGLETYPE_RAD)]
        for text, degrees, unit in cases:
            with self.subTest(text=text):
                angle = make("angle", text, A)
                self.assertAlmostEqual(angle.value, degrees, places=4)
                self.assertEqual(angle.unit_type, unit)
        angle = make("angle", "180deg", A)
        angle.convert_to_specified_units(A.SVG_ANGLETYPE_GRAD)
        self.assertEqual(angle.value_as_string, "200grad")
        with self.assertRaisesRegex(RuntimeError, "NotSupportedError"):
            angle.new_value_specified_units(new_unit_type=A.SVG_ANGLETYPE_UNKNOWN, value_in_specified_units=1.0)


class MatrixTest(unittest.TestCase):
    def coefficients(self, m):
        return (m.a, m.b, m.c, m.d, m.e, m.f)

    def test_operations_make_new_matrices(self):
        m = make("matrix", "matrix(1 0 0 1 10 20)", dt.SVGMatrix)
        cases = [
            (lambda: m.translate(1.0, 2.0), (1, 0, 0, 1, 11, 22)),
            (lambda: m.scale(2.0), (2, 0, 0, 2, 10, 20)),
            (lambda: m.scale_non_uniform(2.0, 3.0), (2, 0, 0, 3, 10, 20)),
            (lambda: m.rotate(90.0), (0, 1, -1, 0, 10, 20)),
            (lambda: m.multiply(make("matrix", "matrix(2 0 0 2 1 1)", dt.SVGMatrix)), (2, 0, 0, 2, 11, 21)),
        ]
        for op, expected in cases:
            self.assertEqual(self.coefficients(op()), expected)
        self.assertEqual(self.coefficients(m), (1, 0, 0, 1, 10, 20))
        skew = m.skew_x(45.0)
        self.assertAlmostEqual(skew.c, 1.0, places=6)

    def test_point_transform_and_bad_arguments(self):
        p = make("point", "3,4", dt.SVGPoint)
        q = p.matrix_transform(make("matrix", "matrix(0 1 -1 0 10 0)", dt.SVGMatrix))
        self.assertEqual((q.x, q.y), (6.0, 3.0))
        with self.assertRaisesRegex(RuntimeError, "ArgumentNullException"):
            p.matrix_transform(None)
        m = make("matrix", "matrix(1 0 0 1 0 0)", dt.SVGMatrix)
        with self.assertRaisesRegex(RuntimeError, "finite"):
            m.translate(3e38, 0.0).translate(3e38, 0.0)


class TransformTest(unittest.TestCase):
    def test_kinds_as_written(self):
        T = dt.SVGTransform
        cases = [("translate(5)", T.SVG_TRANSFORM_TRANSLATE, 0.0, (1, 0, 0, 1, 5, 0)),
                 ("scale(2 3)", T.SVG_TRANSFORM_SCALE, 0.0, (2, 0, 0, 3, 0, 0)),
                 ("rotate(90 10 10)", T.SVG_TRANSFORM_ROTATE, 90.0, (0, 1, -1, 0, 20, 0)),
                 ("skewY(0)", T.SVG_TRANSFORM_SKEWY, 0.0, (1, 0, 0, 1, 0, 0)),
                 ("matrix(1,2,3,4,5,6)", T.SVG_TRANSFORM_MATRIX, 0.0, (1, 2, 3, 4, 5, 6))]
        for text, kind, angle, coefficients in cases:
            with self.subTest(text=text):
                t = make("transform", text, T)
                m = t.matrix
                self.assertEqual((t.type, t.angle), (kind, angle))
                self.assertEqual((m.a, m.b, m.c, m.d, m.e, m.f), coefficients)

    def test_a_transform_whose_matrix_is_not_finite_is_in_error(self):
        # A rotation about a centre far out makes a matrix past the single-precision range: no matrix may
        # read as infinite, nor be written back as text that does not parse.
        for text in ("rotate(90 3e38 3e38)", "translate(1) rotate(-90 -3e38 3e38)"):
            with self.subTest(text=text):
                with self.assertRaisesRegex(RuntimeError, r"SyntaxError: The transform list '.*' could not"):
                    make("transform_list", text, dt.SVGTransformList)
        doc = svg.SVGDocument('<svg xmlns="http://www.w3.org/2000/svg"><rect transform="rotate(90 3e38 3e38)"/>'
                              '<rect transform="scale(3e38) scale(10)"/></svg>', ".")
        far, large = (svg.SVGRectElement._cast_to(e).value for e in doc.root_element.children)
        self.assertEqual((far.transform.base_val.number_of_items, far.get_ctm().e), (0, 0.0))
        for get in (large.get_ctm, large.get_screen_ctm):  # each transform is finite, their product is not
            with self.assertRaisesRegex(RuntimeError, r"ArgumentException\): The result is not a finite matrix"):
                get()

    def test_transforms_stand_apart_by_one_or_more_separators(self):
        for text, count in [("rotate(1),,rotate(2)", 2), (" scale(2) , ,\t,translate(1) ", 2), ("skewX(1)", 1)]:
            with self.subTest(text=text):
                self.assertEqual(make("transform_list", text, dt.SVGTransformList).number_of_items, count)
        for text in ("rotate(1),", "rotate(1),,", ",rotate(1)", "rotate(1) , "):
            with self.subTest(text=text):
                with self.assertRaisesRegex(RuntimeError, "SyntaxError"):
                    make("transform_list", text, dt.SVGTransformList)

    def test_the_matrix_is_live_and_makes_a_matrix_transform(self):
        t = make("transform", "rotate(30)", dt.SVGTransform)
        m = t.matrix
        t.set_translate(1.0, 2.0)
        self.assertEqual((m.e, m.f), (1.0, 2.0))
        m.a = 3.0
        self.assertEqual((t.type, t.matrix.a, t.matrix.e), (dt.SVGTransform.SVG_TRANSFORM_MATRIX, 3.0, 1.0))

    def test_list_from_an_iterable(self):
        items = [make("transform", "translate(1 2)", dt.SVGTransform),
                 make("transform", "scale(2)", dt.SVGTransform)]
        for source in (items, tuple(items), iter(items)):
            lst = dt.SVGTransformList(source)
            self.assertEqual([t.type for t in lst], [2, 3])
        with self.assertRaisesRegex(TypeError, "^can't build SVGTransform value from 'int'$"):
            dt.SVGTransformList([1, 2])
        self.assertEqual(dt.SVGTransformList().number_of_items, 0)


class AspectRatioTest(unittest.TestCase):
    def test_parse_and_codes(self):
        P = dt.SVGPreserveAspectRatio
        for text, align, mode in [("none", P.SVG_PRESERVEASPECTRATIO_NONE, P.SVG_MEETORSLICE_MEET),
                                  ("xMinYMax slice", P.SVG_PRESERVEASPECTRATIO_XMINYMAX, P.SVG_MEETORSLICE_SLICE),
                                  ("defer xMidYMid meet", P.SVG_PRESERVEASPECTRATIO_XMIDYMID, P.SVG_MEETORSLICE_MEET)]:
            value = make("aspect_ratio", text, P)
            self.assertEqual((value.align, value.meet_or_slice), (align, mode))
        value = make("aspect_ratio", "none", P)
        for bad in (0, 11):
            with self.assertRaisesRegex(RuntimeError, "NotSupportedError"):
                value.align = bad
        with self.assertRaisesRegex(RuntimeError, "NotSupportedError"):
            value.meet_or_slice = 0
        self.assertEqual(value.align, P.SVG_PRESERVEASPECTRATIO_NONE)


class ListTest(unittest.TestCase):
    def test_list_methods_follow_the_dom(self):
        lst = make("length_list", "1 2px 3%", dt.SVGLengthList)
        self.assertEqual([x.value_as_string for x in lst], ["1", "2px", "3%"])
        first = lst.remove_item(0)
        first.value_in_specified_units = 7.0  # out of the list, it keeps its value and changes nothing else
        self.assertEqual((lst.number_of_items, first.value_as_string), (2, "7"))
        inserted = lst.insert_item_before(first, 99)  # past the end appends
        self.assertEqual([x.value_as_string for x in lst], ["2px", "3%", "7"])
        again = lst.append_item(lst[0])  # already in a list (this one): it moves, itself
        again.value_in_specified_units = 8.0
        self.assertEqual([x.value_as_string for x in lst], ["3%", "7", "8px"])
        replaced = lst.replace_item(make("length", "9mm", L), 0)
        self.assertEqual((lst[0].value_as_string, replaced.value_as_string), ("9mm", "9mm"))
        lst[1] = make("length", "4in", L)
        self.assertEqual(lst.get_item(1).value_as_string, "4in")
        lst.initialize(make("length", "5", L))
        self.assertEqual(lst.length, 1)
        lst.clear()
        self.assertEqual(lst.number_of_items, 0)

    def test_bad_indexes(self):
        lst = make("number_list", "1 2", dt.SVGNumberList)
        with self.assertRaises(IndexError):
            lst[2]
        with self.assertRaises(IndexError):
            lst[2] = make("number", "1", dt.SVGNumber)
        for call in (lambda: lst.get_item(2), lambda: lst.remove_item(5), lambda: lst.replace_item(lst[0], 2)):
            with self.assertRaisesRegex(RuntimeError, "IndexSizeError"):
                call()
        with self.assertRaisesRegex(RuntimeError, "ArgumentNullException"):
            lst.append_item(None)
        self.assertEqual([n.value for n in lst], [1.0, 2.0])

    def test_item_slots_refuse_deletion_and_indexes_past_the_end(self):
        cases = [(make("length_list", "1 2", dt.SVGLengthList), make("length", "3", L)),
                 (make("number_list", "1 2", dt.SVGNumberList), make("number", "3", dt.SVGNumber)),
                 (make("point_list", "1,2 3,4", dt.SVGPointList), make("point", "5,6", dt.SVGPoint)),
                 (make("transform_list", "scale(2) rotate(1)", dt.SVGTransformList),
                  make("transform", "scale(3)", dt.SVGTransform)),
                 (make("path_seg_list", "M0 0 L1 1", paths.SVGPathSegList),
                  make("path_seg_list", "M2 2", paths.SVGPathSegList)[0]),
                 (dt.SVGStringList(("a", "b")), "c")]
        for lst, item in cases:
            with self.subTest(list=type(lst).__name__):
                for index in (0, 1, 2, -1, -3, 2 ** 40):
                    with self.assertRaisesRegex(ValueError, "^elements removing not supported$"):
                        del lst[index]
                for index in (2, 2 ** 40):
                    with self.assertRaisesRegex(IndexError, "^list index out of range$"):
                        lst[index] = item
                with self.assertRaisesRegex(IndexError, "^list index out of range$"):
                    lst[2]
                self.assertEqual(lst.number_of_items, 2)

    def test_points_and_strings(self):
        points = make("point_list", "1,2 3 4", dt.SVGPointList)
        self.assertEqual([(p.x, p.y) for p in points], [(1.0, 2.0), (3.0, 4.0)])
        with self.assertRaises(RuntimeError):
            make("point_list", "1 2 3", dt.SVGPointList)
        strings = dt.SVGStringList(("a", "b"))
        strings.insert_item_before("z", 0)
        self.assertEqual(list(strings), ["z", "a", "b"])
        self.assertEqual(strings.remove_item(1), "a")
        strings[0] = "y"
        self.assertEqual([strings.get_item(i) for i in range(strings.length)], ["y", "b"])


class PathDataTest(unittest.TestCase):
    def letters(self, lst):
        return "".join(seg.path_seg_type_as_letter for seg in lst)

    def test_segments_keep_their_kinds_as_written(self):
        lst = make("path_seg_list", "M1 2 3 4 m1 1 1 1 L5 6 H7 v8 C1 2 3 4 5 6 s1 2 3 4 Q1 2 3 4 t5 6 "
                   "A5 5 0 1 0 9 9 a1,1,30,0,1,2,2 Z", paths.SVGPathSegList)
        self.assertEqual(self.letters(lst), "MLmlLHvCsQtAaz")
        S = paths.SVGPathSeg
        self.assertEqual(lst[0].path_seg_type, S.PATHSEG_MOVETO_ABS)
        self.assertEqual(lst[13].path_seg_type, S.PATHSEG_CLOSEPATH)
        arc = paths.SVGPathSegArcRel._cast_to(lst[12]).value
        self.assertEqual((arc.r1, arc.r2, arc.angle, arc.large_arc_flag, arc.sweep_flag, arc.x, arc.y),
                         (1.0, 1.0, 30.0, False, True, 2.0, 2.0))
        arc.sweep_flag = False
        self.assertFalse(paths.SVGPathSegArcRel._cast_to(lst[12]).value.sweep_flag)

    def test_compact_flags_and_numbers(self):
        lst = make("path_seg_list", "M0,0a1 1 0 111 1l.5.5-1-1", paths.SVGPathSegList)
        self.assertEqual(self.letters(lst), "Mall")
        self.assertEqual(lst.number_of_items, 4)

    def test_malformed_path_data_is_refused(self):
        for bad in ("L1 2", "M1", "M1 2 L", "M1 2,", "M 1 2 X 3"):
            with self.subTest(text=bad):
                with self.assertRaisesRegex(RuntimeError, "SyntaxError"):
                    make("path_seg_list", bad, paths.SVGPathSegList)

    def test_list_of_segments(self):
        lst = make("path_seg_list", "M0 0 L1 1", paths.SVGPathSegList)
        copy = paths.SVGPathSegList(list(lst))
        copy.remove_item(1)
        self.assertEqual((lst.number_of_items, copy.number_of_items), (2, 1))
        self.assertEqual(paths.SVGPathSegList([lst[1]]).number_of_items, 1)


class PlatformTypeTest(unittest.TestCase):
    def test_the_runtime_type_whatever_the_wrapper(self):
        doc = svg.SVGDocument('<svg xmlns="http://www.w3.org/2000/svg"><rect id="r" style="width:2px"/></svg>', ".")
        rect = doc.get_element_by_id("r")  # an Element wrapper of an SVGRectElement
        value = svg.SVGRectElement._cast_to(rect).value.style.get_property_css_value("width")
        cases = [(rect, svg.SVGRectElement), (make("length", "3mm", L), L),
                 (doc.root_element.child_nodes, svg.collections.NodeList),
                 (doc.root_element.children, svg.collections.HTMLCollection),
                 (value, svg.dom.css.CSSPrimitiveValue)]
        for obj, cls in cases:
            with self.subTest(cls=cls.__name__):
                self.assertEqual(obj.get_platform_type(), cls._type_of())
                self.assertEqual(obj.get_platform_type(), obj.get_type())


if __name__ == "__main__":
    unittest.main()
