"""Every property of every SVG element class, read and, where it can be written, written; reflection kept live
in both directions; values that outlive their element and document."""
import gc
import io
import time
import types
import unittest

import pexalo.svg as svg

NS = "http://www.w3.org/2000/svg"
dt = svg.datatypes
TAGS = {"a": "SVGAElement", "animate": "SVGAnimateElement", "animateMotion": "SVGAnimateMotionElement", "animateTransform": "SVGAnimateTransformElement", "circle": "SVGCircleElement", "clipPath": "SVGClipPathElement", "cursor": "SVGCursorElement", "defs": "SVGDefsElement", "desc": "SVGDescElement", "ellipse": "SVGEllipseElement", "feBlend": "SVGFEBlendElement", "feColorMatrix": "SVGFEColorMatrixElement", "feComponentTransfer": "SVGFEComponentTransferElement", "feComposite": "SVGFECompositeElement", "feConvolveMatrix": "SVGFEConvolveMatrixElement", "feDiffuseLighting": "SVGFEDiffuseLightingElement", "feDisplacementMap": "SVGFEDisplacementMapElement", "feDistantLight": "SVGFEDistantLightElement", "feDropShadow": "SVGFEDropShadowElement", "feFlood": "SVGFEFloodElement", "feFuncA": "SVGFEFuncAElement", "feFuncB": "SVGFEFuncBElement", "feFuncG": "SVGFEFuncGElement", "feFuncR": "SVGFEFuncRElement", "feGaussianBlur": "SVGFEGaussianBlurElement", "feImage": "SVGFEImageElement", "feMerge": "SVGFEMergeElement", "feMergeNode": "SVGFEMergeNodeElement", "feMorphology": "SVGFEMorphologyElement", "feOffset": "SVGFEOffsetElement", "fePointLight": "SVGFEPointLightElement", "feSpecularLighting": "SVGFESpecularLightingElement", "feSpotLight": "SVGFESpotLightElement", "feTile": "SVGFETileElement", "feTurbulence": "SVGFETurbulenceElement", "filter": "SVGFilterElement", "foreignObject": "SVGForeignObjectElement", "g": "SVGGElement", "image": "SVGImageElement", "line": "SVGLineElement", "linearGradient": "SVGLinearGradientElement", "marker": "SVGMarkerElement", "mask": "SVGMaskElement", "metadata": "SVGMetadataElement", "mpath": "SVGMPathElement", "path": "SVGPathElement", "pattern": "SVGPatternElement", "polygon": "SVGPolygonElement", "polyline": "SVGPolylineElement", "radialGradient": "SVGRadialGradientElement", "rect": "SVGRectElement", "script": "SVGScriptElement", "set": "SVGSetElement", "stop": "SVGStopElement", "style": "SVGStyleElement", "svg": "SVGSVGElement", "switch": "SVGSwitchElement", "symbol": "SVGSymbolElement", "text": "SVGTextElement", "textPath": "SVGTextPathElement", "title": "SVGTitleElement", "tspan": "SVGTSpanElement", "use": "SVGUseElement", "view": "SVGViewElement"}
# Members that other parts of the object model serve (style declarations, style sheets).
ELSEWHERE = {"style", "sheet"}


def element_class(name):
    return getattr(svg, name, None) or getattr(svg.filters, name)


def properties(cls):
    """The property names of cls and its bases up to Element, with whether each can be set."""
    found = {}
    for klass in cls.__mro__:
        if klass is svg.dom.Element:
            break
        for name, member in vars(klass).items():
            if isinstance(member, types.GetSetDescriptorType) and not name.startswith("_"):
                found.setdefault(name, member)
    return found


class Fixture:
    def __init__(self):
        self.doc = svg.SVGDocument()
        self.root = self.doc.root_element

    def make(self, tag):
        element = self.doc.create_element_ns(NS, tag)
        self.root.append_child(element)
        return element_class(TAGS[tag])._cast_to(element).value


def write_value(fx, holder):
    """Writes a new base value into the holder and returns a function that reads it back."""
    name = type(holder).__name__
    base = holder.base_val
    if name == "SVGAnimatedLength":
        base.value_as_string = "7px"
        return lambda: holder.base_val.value_as_string == "7px" and holder.anim_val.value == 7.0
    if name == "SVGAnimatedAngle":
        base.value_as_string = "45deg"
        return lambda: holder.anim_val.value == 45.0
    if name == "SVGAnimatedRect":
        base.width = 10.0
        return lambda: holder.anim_val.width == 10.0
    if name == "SVGAnimatedPreserveAspectRatio":
        base.align = base.SVG_PRESERVEASPECTRATIO_NONE
        return lambda: holder.anim_val.align == base.SVG_PRESERVEASPECTRATIO_NONE
    if name == "SVGAnimatedLengthList":
        length = fx.root.create_svg_length()
        length.value_as_string = "3mm"
        base.append_item(length)
        return lambda: holder.anim_val[0].value_as_string == "3mm"
    if name == "SVGAnimatedNumberList":
        base.append_item(fx.root.create_svg_number())
        return lambda: holder.anim_val.number_of_items == 1
    if name == "SVGAnimatedTransformList":
        transform = fx.root.create_svg_transform()
        transform.set_scale(2.0, 3.0)
        base.append_item(transform)
        return lambda: holder.anim_val[0].matrix.d == 3.0
    value = {"SVGAnimatedNumber": 0.5, "SVGAnimatedInteger": 2, "SVGAnimatedBoolean": True,
             "SVGAnimatedEnumeration": 1, "SVGAnimatedString": "abc"}[name]
    holder.base_val = value
    return lambda: holder.base_val == value and holder.anim_val == value


def write_plain(fx, obj, name, value):
    if name == "cross_origin":  # a keyword
        setattr(obj, name, "use-credentials")
        return lambda: getattr(obj, name) == "use-credentials"
    if isinstance(value, str):
        setattr(obj, name, "x")
        return lambda: getattr(obj, name) == "x"
    if name == "zoom_and_pan":
        setattr(obj, name, 1)
        return lambda: getattr(obj, name) == 1
    if name == "current_scale":
        setattr(obj, name, 2.0)
        return lambda: getattr(obj, name) == 2.0
    raise AssertionError("no write for " + name)


def write_list(fx, lst):
    if isinstance(lst, dt.SVGStringList):
        lst.append_item("x")
    elif isinstance(lst, dt.SVGPointList):
        lst.append_item(fx.root.create_svg_point())
    else:
        path = fx.make("path")
        lst.append_item(path.create_svg_path_seg_moveto_abs(1.0, 2.0))
    return lambda: lst.number_of_items == 1


class EveryPropertyTest(unittest.TestCase):
    def test_every_property_of_every_class(self):
        fx = Fixture()
        written = 0
        for tag, class_name in TAGS.items():
            cls = element_class(class_name)
            for name, member in properties(cls).items():
                if name in ELSEWHERE:
                    continue
                with self.subTest(element=tag, property=name):
                    obj = fx.make(tag)
                    value = getattr(obj, name)
                    if type(value).__name__.startswith("SVGAnimated"):
                        value.anim_val
                        check = write_value(fx, value)
                    elif isinstance(value, (dt.SVGStringList, dt.SVGPointList, svg.paths.SVGPathSegList)):
                        if name.startswith("animated"):
                            continue  # read-only: tested below
                        check = write_list(fx, value)
                    elif isinstance(value, (str, int, float)) and name not in ("length", "tag_name"):
                        check = write_plain(fx, obj, name, value)
                    else:
                        continue  # elements and values reached from other members
                    self.assertTrue(check())
                    self.assertTrue(obj.has_attributes() or name == "current_scale")
                    written += 1
        self.assertGreater(written, 300)


class ReflectionTest(unittest.TestCase):
    def setUp(self):
        self.doc = svg.SVGDocument('<svg xmlns="%s" width="200" height="100"><rect x="1" width="50%%"/>'
                                   '<path d="M0 0 L10 10"/></svg>' % NS, ".")
        self.root = self.doc.root_element
        self.rect = svg.SVGRectElement._cast_to(self.root.first_element_child).value
        self.path = svg.SVGPathElement._cast_to(self.root.last_element_child).value

    def test_both_directions(self):
        x = self.rect.x
        base = x.base_val
        base.value = 5.0
        self.assertEqual(self.rect.get_attribute("x"), "5")
        self.rect.set_attribute("x", "2in")
        self.assertEqual((base.value, x.anim_val.value_as_string), (192.0, "2in"))
        self.rect.remove_attribute("x")
        self.assertEqual(base.value, 0.0)
        self.assertEqual(self.rect.width.base_val.value, 100.0)  # 50% of the viewport width
        with self.assertRaisesRegex(RuntimeError, "NoModificationAllowedError"):
            x.anim_val.value = 1.0

    def test_a_holder_hands_out_the_same_value_while_one_is_held(self):
        # Each read asks for the holder again, which nothing else holds: the value read keeps it.
        view = svg.SVGSVGElement._cast_to(self.root).value
        marker = svg.SVGMarkerElement._cast_to(self.doc.create_element_ns(NS, "marker")).value
        holders = {"length": lambda: self.rect.x, "view box": lambda: view.view_box,
                   "aspect ratio": lambda: view.preserve_aspect_ratio, "angle": lambda: marker.orient_angle}
        for name, holder in holders.items():
            with self.subTest(name):
                for read in (lambda: holder().base_val, lambda: holder().anim_val):
                    first = read()
                    self.assertEqual((first == read(), hash(first) == hash(read())), (True, True))
                self.assertNotEqual(holder().base_val, holder().anim_val)

    def test_refused_values_change_nothing(self):
        self.rect.set_attribute("x", "3")
        with self.assertRaisesRegex(RuntimeError, "ArgumentNullException"):
            self.rect.x.base_val = None
        with self.assertRaisesRegex(RuntimeError, "SyntaxError"):
            self.rect.x.base_val.value_as_string = "3 px"
        with self.assertRaisesRegex(RuntimeError, "finite"):
            self.rect.x.base_val.value = float("inf")
        gradient = svg.SVGLinearGradientElement._cast_to(self.doc.create_element_ns(NS, "linearGradient")).value
        gradient.set_attribute("spreadMethod", "reflect")
        for code in (0, 4, 65535):
            with self.assertRaisesRegex(RuntimeError, "ArgumentOutOfRangeException"):
                gradient.spread_method.base_val = code
        self.assertEqual((self.rect.get_attribute("x"), gradient.get_attribute("spreadMethod")), ("3", "reflect"))
        self.assertEqual(gradient.spread_method.anim_val, gradient.SVG_SPREADMETHOD_REFLECT)
        gradient.spread_method.base_val = gradient.SVG_SPREADMETHOD_REPEAT
        self.assertEqual(gradient.get_attribute("spreadMethod"), "repeat")

    def test_a_read_only_value_refuses_a_change_before_it_looks_at_the_new_value(self):
        # An animated value is read-only: a change that would be malformed, of an unknown unit or code, or
        # not resolvable is refused as read-only all the same. A null item is refused before the list.
        svg_el = svg.SVGSVGElement._cast_to(self.doc.create_element_ns(NS, "svg")).value
        marker = svg.SVGMarkerElement._cast_to(self.doc.create_element_ns(NS, "marker")).value
        self.rect.set_attribute("transform", "scale(2)")
        length, angle = self.rect.width.anim_val, marker.orient_angle.anim_val
        ratio, transform = svg_el.preserve_aspect_ratio.anim_val, self.rect.transform.anim_val[0]
        free = self.root.create_svg_length()
        free.value_as_string = "5%"  # a free percentage can't be resolved either
        cases = [("length text", lambda: setattr(length, "value_as_string", "bad")),
                 ("length new unit", lambda: length.new_value_specified_units(0, 1.0)),
                 ("length convert", lambda: length.convert_to_specified_units(11)),
                 ("angle text", lambda: setattr(angle, "value_as_string", "1turn")),
                 ("angle new unit", lambda: angle.new_value_specified_units(9, 1.0)),
                 ("angle convert", lambda: angle.convert_to_specified_units(0)),
                 ("align", lambda: setattr(ratio, "align", 0)),
                 ("meet or slice", lambda: setattr(ratio, "meet_or_slice", 9)),
                 ("transform", lambda: transform.set_rotate(90.0, 3e38, 3e38))]  # a matrix past the range
        for name, change in cases:
            with self.subTest(name):
                with self.assertRaisesRegex(RuntimeError, r"DOMException\): NoModificationAllowedError"):
                    change()
        with self.assertRaisesRegex(RuntimeError, "NotSupportedError"):
            free.value = 1.0
        lists = [self.rect.transform.anim_val, self.rect.transform.base_val, self.path.animated_path_seg_list]
        for items in lists:
            for change in (lambda: items.append_item(None), lambda: items.replace_item(None, 99),
                           lambda: items.insert_item_before(None, 0), lambda: items.initialize(None)):
                with self.assertRaisesRegex(RuntimeError, r"ArgumentNullException\).*'newItem'"):
                    change()
        self.assertEqual((self.rect.get_attribute("width"), self.rect.get_attribute("transform")), ("50%", "scale(2)"))

    def test_one_or_two_numbers(self):
        blur = svg.filters.SVGFEGaussianBlurElement._cast_to(self.doc.create_element_ns(NS, "feGaussianBlur")).value
        blur.set_attribute("stdDeviation", "3")
        self.assertEqual((blur.std_deviation_x.base_val, blur.std_deviation_y.base_val), (3.0, 3.0))
        blur.std_deviation_y.base_val = 5.0
        self.assertEqual(blur.get_attribute("stdDeviation"), "3 5")
        shadow = svg.filters.SVGFEDropShadowElement._cast_to(self.doc.create_element_ns(NS, "feDropShadow")).value
        for primitive in (blur, shadow):
            primitive.set_std_deviation(std_deviation_y=0.25, std_deviation_x=1.5)
            self.assertEqual(primitive.get_attribute("stdDeviation"), "1.5 0.25")
            self.assertEqual((primitive.std_deviation_x.anim_val, primitive.std_deviation_y.anim_val), (1.5, 0.25))
            with self.assertRaisesRegex(RuntimeError, r"ArgumentException.*deviation in y.*finite"):
                primitive.set_std_deviation(1.0, float("nan"))
            self.assertEqual(primitive.get_attribute("stdDeviation"), "1.5 0.25")
        matrix = svg.filters.SVGFEConvolveMatrixElement._cast_to(
            self.doc.create_element_ns(NS, "feConvolveMatrix")).value
        self.assertEqual((matrix.order_x.base_val, matrix.order_y.base_val), (3, 3))
        matrix.order_x.base_val = 5
        self.assertEqual(matrix.get_attribute("order"), "5 3")
        # Integer pairs are apart as number pairs are; a stray comma makes the pair invalid, and so does one
        # number in error. Numbers that are not integers are truncated toward zero.
        for text, order in [("4,5", (4, 5)), (" 4 , 5 ", (4, 5)), ("4", (4, 4)), (" , , 20", (3, 3)),
                            ("4,,5", (3, 3)), ("4,", (3, 3)), ("4 5 6", (3, 3)),
                            ("+4 -5", (4, -5)), ("+-4", (3, 3)), ("2 x", (3, 3)), ("x 2", (3, 3)),
                            ("2.5", (2, 2)), ("2 4.99", (2, 4)), ("1e1", (10, 10)), ("-2.5", (-2, -2)),
                            ("16777217", (16777217, 16777217)), ("1e19", (3, 3))]:
            with self.subTest(order=text):
                matrix.set_attribute("order", text)
                self.assertEqual((matrix.order_x.base_val, matrix.order_y.base_val), order)

    def test_defaults_that_other_attributes_decide(self):
        # A convolution's divisor is the sum of its kernel (1 where that is zero, and where it is given as
        # zero, which is in error), its target cell the middle of the kernel; a radial focus is the centre.
        matrix = svg.filters.SVGFEConvolveMatrixElement._cast_to(
            self.doc.create_element_ns(NS, "feConvolveMatrix")).value
        cases = [  # attributes, then divisor and (targetX, targetY)
            ({}, 1.0, (1, 1)),
            ({"kernelMatrix": "1 2 3 4 5 6 7 8 9"}, 45.0, (1, 1)),
            ({"kernelMatrix": "1 -1 0 0 0 0 0 0 0"}, 1.0, (1, 1)),
            ({"kernelMatrix": "1 2 x"}, 1.0, (1, 1)),
            ({"kernelMatrix": "0.5 0.25", "divisor": "0"}, 0.75, (1, 1)),
            ({"kernelMatrix": "1 1", "divisor": "-2"}, -2.0, (1, 1)),
            ({"order": "5"}, 1.0, (2, 2)),
            ({"order": "4 7"}, 1.0, (2, 3)),
            ({"order": "5.5 4.5"}, 1.0, (2, 2)),  # truncated: the order of 5 by 4
            ({"order": "5", "targetX": "0", "targetY": "x"}, 1.0, (0, 2)),
        ]
        for attributes, divisor, target in cases:
            with self.subTest(attributes=attributes):
                for name in ("kernelMatrix", "divisor", "order", "targetX", "targetY"):
                    matrix.remove_attribute(name)
                for name, value in attributes.items():
                    matrix.set_attribute(name, value)
                self.assertEqual((matrix.divisor.base_val, matrix.divisor.anim_val), (divisor, divisor))
                self.assertEqual((matrix.target_x.base_val, matrix.target_y.anim_val), target)
        matrix.divisor.base_val = 0.0  # written as given, read as the default
        self.assertEqual((matrix.get_attribute("divisor"), matrix.divisor.base_val), ("0", 1.0))
        gradient = svg.SVGRadialGradientElement._cast_to(self.doc.create_element_ns(NS, "radialGradient")).value
        for cx, fx in [(None, "50%"), ("3", "3"), ("x", "50%")]:
            if cx is not None:
                gradient.set_attribute("cx", cx)
            self.assertEqual(gradient.fx.base_val.value_as_string, fx)

    def test_a_keyword_without_a_code_reads_as_unknown(self):
        # The composite operator "lighter" has no constant: it reads as unknown, not as the default "over",
        # and unknown can't be set.
        composite = svg.filters.SVGFECompositeElement._cast_to(self.doc.create_element_ns(NS, "feComposite")).value
        operator = composite.operator
        for text, code in [("lighter", composite.SVG_FECOMPOSITE_OPERATOR_UNKNOWN),
                           ("arithmetic", composite.SVG_FECOMPOSITE_OPERATOR_ARITHMETIC),
                           ("Lighter", composite.SVG_FECOMPOSITE_OPERATOR_OVER)]:
            composite.set_attribute("operator", text)
            self.assertEqual((operator.base_val, operator.anim_val), (code, code))
        with self.assertRaisesRegex(RuntimeError, "ArgumentOutOfRangeException"):
            operator.base_val = composite.SVG_FECOMPOSITE_OPERATOR_UNKNOWN
        self.assertEqual(composite.get_attribute("operator"), "Lighter")

    def test_href_follows_the_attribute_that_is_there(self):
        use = svg.SVGUseElement._cast_to(self.doc.create_element_ns(NS, "use")).value
        use.set_attribute_ns("http://www.w3.org/1999/xlink", "xlink:href", "#a")
        self.assertEqual(use.href.base_val, "#a")
        use.href.base_val = "#b"
        self.assertEqual((use.get_attribute_ns("http://www.w3.org/1999/xlink", "href"), use.has_attribute("href")),
                         ("#b", False))

    def test_the_id_of_an_svg_element_is_set_as_an_elements_is(self):
        # The same attribute through either class: None sets the empty id.
        for value, written in [("a", "a"), ("", ""), (None, "")]:
            for cls in (svg.SVGElement, svg.dom.Element):
                with self.subTest(value=value, cls=cls.__name__):
                    self.rect.set_attribute("id", "before")
                    cls._cast_to(self.rect).value.id = value
                    self.assertEqual((self.rect.get_attribute("id"), self.rect.id), (written, written))

    def test_em_is_the_computed_font_size(self):
        # Style sheets and style attributes set the font size as well as the attribute does.
        doc = svg.SVGDocument(
            '<svg xmlns="%s"><style>.big { font-size: 20px }</style><g style="font-size: 10px"><rect/></g>'
            '<g class="big"><rect/></g><g font-size="12"><rect/></g><g style="font-size: 9pt"><rect/></g>'
            '<g style="font-size: large"><rect/></g><g style="font-size: 10px"><g font-size="2em"><rect/></g></g>'
            '<rect/><rect width="2ex"/></svg>' % NS, ".")
        rects = [svg.SVGRectElement._cast_to(r).value for r in doc.get_elements_by_tag_name("rect")]
        for rect in rects[:-1]:
            rect.set_attribute("width", "2em")
        self.assertEqual([r.width.base_val.value for r in rects], [20, 40, 24, 24, 36, 40, 32, 16])

    def test_no_element_has_the_empty_id(self):
        doc = svg.SVGDocument('<svg xmlns="%s"><g id=""/><g id="a"/><animate href="#"/></svg>' % NS, ".")
        root = doc.root_element
        animate = svg.SVGAnimateElement._cast_to(root.last_element_child).value
        self.assertEqual([doc.get_element_by_id(""), root.get_element_by_id(""), animate.target_element],
                         [None, None, None])
        self.assertEqual(root.get_element_by_id("a").id, "a")

    def test_cross_origin_reads_as_one_of_its_keywords(self):
        script = svg.SVGScriptElement._cast_to(self.doc.create_element_ns(NS, "script")).value
        cases = [(None, ""), ("anonymous", "anonymous"), ("use-credentials", "use-credentials"),
                 ("USE-Credentials", "use-credentials"), ("", "anonymous"), ("bogus", "anonymous"),
                 ("use-credentials ", "anonymous")]
        for text, read in cases:
            with self.subTest(crossorigin=text):
                if text is None:
                    script.remove_attribute("crossorigin")
                else:
                    script.cross_origin = text
                    self.assertEqual(script.get_attribute("crossorigin"), text)  # written as given
                self.assertEqual(script.cross_origin, read)

    def test_a_marker_without_an_orientation_is_at_the_angle_zero(self):
        marker = svg.SVGMarkerElement._cast_to(self.doc.create_element_ns(NS, "marker")).value
        angle = svg.SVGMarkerElement.SVG_MARKER_ORIENT_ANGLE
        cases = [(None, angle, "0"), ("", angle, "0"), ("bogus", angle, "0"), ("45", angle, "45"),
                 ("1rad", angle, "1rad"), ("auto", svg.SVGMarkerElement.SVG_MARKER_ORIENT_AUTO, "0"),
                 # The object model has no code for auto-start-reverse.
                 ("auto-start-reverse", svg.SVGMarkerElement.SVG_MARKER_ORIENT_UNKNOWN, "0")]
        for text, orient_type, orient_angle in cases:
            with self.subTest(orient=text):
                if text is None:
                    marker.remove_attribute("orient")
                else:
                    marker.set_attribute("orient", text)
                self.assertEqual((marker.orient_type.base_val, marker.orient_type.anim_val), (orient_type, orient_type))
                self.assertEqual(marker.orient_angle.base_val.value_as_string, orient_angle)

    def test_bad_attribute_text_reads_as_the_default_and_keeps_the_text(self):
        self.rect.set_attribute("x", "oops")
        self.assertEqual(self.rect.x.base_val.value, 0.0)
        self.assertEqual(self.rect.get_attribute("x"), "oops")

    def test_a_value_written_in_error_reads_as_the_default_through_every_object(self):
        # The object written, the holder's animated value and the holder asked for again all read what the
        # attribute's text gives: here text in error, so the default.
        view = svg.SVGSVGElement._cast_to(self.doc.create_element_ns(NS, "svg")).value
        view.set_attribute("viewBox", "1 2 3 4")
        kernel = svg.filters.SVGFEConvolveMatrixElement._cast_to(
            self.doc.create_element_ns(NS, "feConvolveMatrix")).value
        kernel.set_attribute("kernelMatrix", "1 1 1 1 1 1 1 1 1")

        def view_box(value):
            view.view_box.base_val.width = value
        cases = [(view, "viewBox", view_box, lambda: view.view_box, lambda v: v.width, -5.0, "1 2 -5 4", 0.0),
                 (kernel, "divisor", lambda v: setattr(kernel.divisor, "base_val", v), lambda: kernel.divisor,
                  lambda v: v, 0.0, "0", 9.0)]
        for element, attribute, write, holder, read, value, text, default in cases:
            with self.subTest(attribute):
                kept = holder()
                kept.base_val, kept.anim_val  # read before the write
                write(value)
                self.assertEqual(element.get_attribute(attribute), text)
                fresh = holder()
                self.assertEqual([read(kept.base_val), read(kept.anim_val), read(fresh.base_val)], [default] * 3)

    def test_a_string_list_takes_only_items_its_attribute_holds_as_one(self):
        self.rect.set_attribute("requiredExtensions", "a b")
        self.rect.set_attribute("systemLanguage", "en, fr")
        cases = [(self.rect.required_extensions, "requiredExtensions", "a b",
                  [("", "SyntaxError"), ("c d", "InvalidCharacterError"), ("c\t", "InvalidCharacterError")]),
                 (self.rect.system_language, "systemLanguage", "en, fr",
                  [("", "SyntaxError"), ("de, it", "InvalidCharacterError"), (" de", "InvalidCharacterError")])]
        for items, attribute, text, refused in cases:
            for item, error in refused:
                for change in (lambda: items.append_item(item), lambda: items.insert_item_before(item, 0),
                               lambda: items.replace_item(item, 0), lambda: items.initialize(item),
                               lambda: items.__setitem__(0, item)):
                    with self.subTest(attribute=attribute, item=item):
                        with self.assertRaisesRegex(RuntimeError, r"DOMException\): " + error):
                            change()
            self.assertEqual((items.number_of_items, self.rect.get_attribute(attribute)), (2, text))
            items.append_item("x-y")
            del items
            gc.collect()
        self.assertEqual([list(self.rect.required_extensions), list(self.rect.system_language)],
                         [["a", "b", "x-y"], ["en", "fr", "x-y"]])
        free = dt.SVGStringList(["c d", ""])  # a list of its own has no text to keep in step with
        free.append_item(" ")
        self.assertEqual(list(free), ["c d", "", " "])

    def test_points_in_error_keep_the_pairs_before_the_error_as_they_are_drawn(self):
        polygon = svg.SVGPolygonElement._cast_to(self.doc.create_element_ns(NS, "polygon")).value
        self.root.append_child(polygon)
        cases = [("0 0 10 0 10 10", [(0, 0), (10, 0), (10, 10)], (10, 10)),
                 ("0 0 10 0 10", [(0, 0), (10, 0)], (10, 0)),  # an odd last coordinate
                 ("0,0 10,0 5 x 1", [(0, 0), (10, 0)], (10, 0)),
                 ("0 0 10 0,", [(0, 0), (10, 0)], (10, 0)),
                 ("x 1 2", [], (0, 0))]
        for text, points, size in cases:
            with self.subTest(points=text):
                polygon.set_attribute("points", text)
                self.assertEqual([(p.x, p.y) for p in polygon.points], points)
                self.assertEqual([(p.x, p.y) for p in polygon.animated_points], points)
                box = polygon.get_b_box()
                self.assertEqual((box.width, box.height), size)
        polygon.set_attribute("points", "1 2 3")
        polygon.points.append_item(self.root.create_svg_point())
        self.assertEqual(polygon.get_attribute("points"), "1,2 0,0")

    def test_path_segments_stay_in_step_with_d(self):
        segs = self.path.path_seg_list
        first = segs[0]
        svg.paths.SVGPathSegMovetoAbs._cast_to(first).value.x = 3.0
        self.assertEqual(self.path.get_attribute("d"), "M 3 0 L 10 10")
        self.path.set_attribute("d", "M1 1 h5 z")
        self.assertEqual([s.path_seg_type_as_letter for s in segs], ["M", "h", "z"])
        with self.assertRaisesRegex(RuntimeError, "NoModificationAllowedError"):
            self.path.animated_path_seg_list.clear()

    def test_path_data_that_starts_with_no_moveto_lists_no_segments_to_any_reader(self):
        # The list reflects d, which is then in error from its start and so drawn as nothing: the list held,
        # the animated list and one read afresh all hold no segments, and d keeps what was written.
        p = self.path
        line = lambda: p.create_svg_path_seg_lineto_abs(1.0, 2.0)
        edits = [("removed", lambda s: s.remove_item(0), "L 10 10"),
                 ("replaced", lambda s: s.replace_item(line(), 0), "L 1 2 L 10 10"),
                 ("put before", lambda s: s.insert_item_before(line(), 0), "L 1 2 M 0 0 L 10 10"),
                 ("initialized", lambda s: s.initialize(line()), "L 1 2"),
                 ("appended to none", lambda s: (s.clear(), s.append_item(line())), "L 1 2"),
                 ("moved away", lambda s: svg.paths.SVGPathSegList().append_item(s[0]), "L 10 10")]
        for way, edit, d in edits:
            with self.subTest(way=way):
                p.set_attribute("d", "M0 0 L10 10")
                held = p.path_seg_list
                edit(held)
                self.assertEqual((held.number_of_items, p.animated_path_seg_list.number_of_items,
                                  p.path_seg_list.number_of_items, p.get_attribute("d")), (0, 0, 0, d))
                held.append_item(p.create_svg_path_seg_moveto_abs(5.0, 5.0))
                self.assertEqual((held.number_of_items, p.get_attribute("d")), (1, "M 5 5"))

    def test_values_outlive_their_element_and_document(self):
        base = self.rect.x.base_val
        segs = self.path.path_seg_list
        self.root.remove_child(self.rect)
        del self.rect, self.path, self.root, self.doc
        base.value = 4.0
        self.assertEqual(base.value_as_string, "4")
        self.assertEqual(segs.number_of_items, 2)

    def test_values_of_a_disposed_document_refuse_as_its_elements_do(self):
        # Holders, values over attributes, lists and the items in them follow their element's disposal;
        # an item that left its list and a value made by a factory hold their value themselves and go on.
        self.rect.set_attribute("transform", "scale(2) rotate(9)")
        segs = self.path.path_seg_list
        transforms = self.rect.transform.base_val
        left = transforms.remove_item(0)
        made = self.root.create_svg_length()
        values = [(self.rect.x, lambda v: v.base_val), (self.rect.x.base_val, lambda v: v.value),
                  (self.rect.x.anim_val, lambda v: v.value), (self.rect.class_name, lambda v: v.base_val),
                  (segs, lambda v: v.number_of_items), (segs[0], lambda v: v.path_seg_type),
                  (transforms[0], lambda v: v.type), (transforms[0].matrix, lambda v: v.a),
                  (self.rect.system_language, lambda v: v.number_of_items), (iter(segs), next)]
        for value, use in values:
            use(value)  # each answers while the document lives
        self.doc.__exit__(None, None, None)
        for value, use in values:
            with self.subTest(type(value).__name__):
                with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(ObjectDisposedException\)"):
                    use(value)
        self.assertEqual((left.type, made.value), (dt.SVGTransform.SVG_TRANSFORM_SCALE, 0.0))

    def test_many_segments_append_and_read_in_linear_time(self):
        import time
        segs = self.path.path_seg_list
        times = []
        for n in (20000, 100000):
            segs.initialize(self.path.create_svg_path_seg_moveto_abs(0.0, 0.0))
            start = time.perf_counter()
            for i in range(n):
                segs.append_item(self.path.create_svg_path_seg_lineto_abs(float(i), 1.0))
            total = sum(1 for _ in segs)
            times.append(time.perf_counter() - start)
            self.assertEqual(total, n + 1)
        self.assertEqual(len(self.path.get_attribute("d").split("L")), 100001)
        self.assertLess(times[1], times[0] * 5 * 3)  # five times the items, far short of 25 times the time


def point_seg(seg):
    """A moveto or lineto as its own class."""
    letter = seg.path_seg_type_as_letter
    return (svg.paths.SVGPathSegMovetoAbs if letter == "M" else svg.paths.SVGPathSegLinetoAbs)._cast_to(seg).value


def fields(item):
    """What an item of a value list holds."""
    if isinstance(item, svg.paths.SVGPathSeg):
        return point_seg(item).x, point_seg(item).y
    if isinstance(item, dt.SVGTransform):
        m = item.matrix
        return item.type, m.a, m.b, m.c, m.d, m.e, m.f
    if isinstance(item, dt.SVGPoint):
        return item.x, item.y
    return item.value


# Every kind of value list over an attribute: tag, attribute and its text, the base list and the animated
# list, the item edited, the edit, the text after it, and the text once the other item is removed.
LIVE_LISTS = [
    ("polygon", "points", "1,2 3,4", lambda e: e.points, lambda e: e.animated_points, 1,
     lambda p: setattr(p, "x", 4.0), "1,2 4,4", "4,4"),
    ("path", "d", "M0 0 L1 1", lambda e: e.path_seg_list, lambda e: e.animated_path_seg_list, 0,
     lambda s: setattr(point_seg(s), "x", 7.5), "M 7.5 0 L 1 1", "M 7.5 0"),
    ("text", "x", "1 2", lambda e: e.x.base_val, lambda e: e.x.anim_val, 1,
     lambda n: setattr(n, "value", 9.0), "1 9", "9"),
    ("text", "rotate", "5 6", lambda e: e.rotate.base_val, lambda e: e.rotate.anim_val, 0,
     lambda n: setattr(n, "value", 7.0), "7 6", "7"),
    ("rect", "transform", "scale(2) translate(1 2)", lambda e: e.transform.base_val,
     lambda e: e.transform.anim_val, 0, lambda t: t.set_scale(2.0, 3.0), "scale(2 3) translate(1 2)",
     "scale(2 3)"),
    ("rect", "transform", "translate(1 2) scale(2)", lambda e: e.transform.base_val,
     lambda e: e.transform.anim_val, 1, lambda t: setattr(t.matrix, "a", 5.0),
     "translate(1 2) matrix(5 0 0 2 0 0)", "matrix(5 0 0 2 0 0)"),
]


class LiveListItemTest(unittest.TestCase):
    """An item read from a list is the item itself, whoever holds the list, until it leaves the list."""

    def element(self, tag, attribute, text):
        e = Fixture().make(tag)
        e.set_attribute(attribute, text)
        return e

    def test_an_edited_item_writes_its_attribute(self):
        for tag, attribute, text, base, _, index, edit, edited, rest in LIVE_LISTS:
            with self.subTest(attribute=attribute, text=text):
                e = self.element(tag, attribute, text)
                edit(base(e)[index])  # in one chain: nothing holds the list
                self.assertEqual(e.get_attribute(attribute), edited)
                base(e).remove_item(1 - index)  # a later edit of the list keeps the new value
                self.assertEqual(e.get_attribute(attribute), rest)

                e = self.element(tag, attribute, text)
                item = base(e).get_item(index)
                e.set_attribute("id", "other")  # another attribute: the item stays in its list
                edit(item)
                self.assertEqual(e.get_attribute(attribute), edited)

                e = self.element(tag, attribute, text)
                item = base(e)[index]
                base(e).remove_item(1 - index)  # an edit of the list that the item is in
                edit(item)
                self.assertEqual(e.get_attribute(attribute), rest)

    def test_the_lists_of_an_element_inside_an_entity_reference_refuse_every_edit(self):
        # What the reference holds is read-only, and a list's write waits: the list must refuse at once.
        for tag, attribute, text, base, _, index, edit, _, _ in LIVE_LISTS:
            with self.subTest(attribute=attribute, text=text):
                entity = "<%s %s='%s'/>" % (tag, attribute, text)
                doc = svg.SVGDocument('<!DOCTYPE svg [<!ENTITY e "%s">]><svg xmlns="%s">&e;</svg>' % (entity, NS), ".")
                e = doc.document_element.first_child.first_child
                e = getattr(svg, TAGS[tag])._cast_to(e).value
                lst = base(e)
                edits = [lambda: edit(lst[index]), lambda: lst.clear(), lambda: lst.remove_item(0),
                         lambda: lst.append_item(lst[0]), lambda: lst.initialize(lst[0])]
                for change in edits:
                    with self.assertRaisesRegex(RuntimeError, "NoModificationAllowedError"):
                        change()
                self.assertEqual((e.get_attribute(attribute), base(e).number_of_items), (text, 2))
        entity = "<rect requiredExtensions='a b' systemLanguage='en, fr'/>"
        doc = svg.SVGDocument('<!DOCTYPE svg [<!ENTITY e "%s">]><svg xmlns="%s">&e;</svg>' % (entity, NS), ".")
        rect = svg.SVGRectElement._cast_to(doc.document_element.first_child.first_child).value
        for strings in (rect.required_extensions, rect.system_language):
            for change in (lambda: strings.append_item("z"), lambda: strings.clear(), lambda: strings.remove_item(0),
                           lambda: strings.insert_item_before("z", 0), lambda: strings.initialize("z"),
                           lambda: strings.replace_item("z", 0), lambda: strings.__setitem__(0, "z")):
                with self.subTest(strings=list(strings)):
                    with self.assertRaisesRegex(RuntimeError, "NoModificationAllowedError"):
                        change()
                    self.assertEqual(strings.number_of_items, 2)

    def test_an_item_that_leaves_keeps_its_value_and_changes_nothing_else(self):
        ways = [("removed", lambda e, lst, a, i: lst.remove_item(i)),
                ("replaced", lambda e, lst, a, i: lst.replace_item(lst[1 - i], i)),
                ("initialized", lambda e, lst, a, i: lst.initialize(lst[1 - i])),
                ("written anew", lambda e, lst, a, i: e.set_attribute(a, e.get_attribute(a) + " ")),
                ("unwritten", lambda e, lst, a, i: e.remove_attribute(a))]
        for tag, attribute, text, base, _, index, edit, _, _ in LIVE_LISTS:
            for way, leave in ways:
                with self.subTest(attribute=attribute, text=text, way=way):
                    e = self.element(tag, attribute, text)
                    item = base(e)[index]
                    before = fields(item)
                    leave(e, base(e), attribute, index)
                    after = e.get_attribute(attribute)
                    edit(item)
                    self.assertEqual(e.get_attribute(attribute), after)
                    self.assertNotEqual(fields(item), before)

    def test_an_item_put_into_a_list_leaves_the_list_it_was_in(self):
        # It moves, itself: the list it left loses it, and an edit of it writes only the list it went into.
        for tag, attribute, text, base, anim, index, edit, _, _ in LIVE_LISTS:
            with self.subTest(attribute=attribute, text=text):
                left = self.element(tag, attribute, text)
                base(left).remove_item(index)
                left = left.get_attribute(attribute)  # what the source holds once the item has gone
                source, target = self.element(tag, attribute, text), self.element(tag, attribute, text)
                item = base(source)[index]
                self.assertEqual(fields(base(target).append_item(item)), fields(item))
                self.assertEqual((source.get_attribute(attribute), base(target).number_of_items), (left, 3))
                edit(item)
                self.assertEqual(source.get_attribute(attribute), left)
                self.assertEqual(fields(base(target)[2]), fields(item))
                # An item of an animated list can't leave it: a copy goes.
                source = self.element(tag, attribute, text)
                base(target).initialize(anim(source)[index])
                self.assertEqual((source.get_attribute(attribute), base(source).number_of_items), (text, 2))

    def test_an_item_moves_within_its_own_list(self):
        # An index counts the items as they stood before the item left its place. A move is one edit: path data
        # whose moveto moves away from its start is in error from there and lists no segments, but keeps each.
        moves = [("insert_item_before", lambda lst: lst.insert_item_before(lst[0], 2), "2 1 3"),
                 ("insert_item_before", lambda lst: lst.insert_item_before(lst[1], 1), "1 2 3"),
                 ("insert_item_before", lambda lst: lst.insert_item_before(lst[2], 0), "3 1 2"),
                 ("insert_item_before", lambda lst: lst.insert_item_before(lst[0], 99), "2 3 1"),
                 ("append_item", lambda lst: lst.append_item(lst[0]), "2 3 1"),
                 ("replace_item", lambda lst: lst.replace_item(lst[0], 2), "2 1"),
                 ("replace_item", lambda lst: lst.replace_item(lst[0], 1), "1 3"),
                 ("replace_item", lambda lst: lst.replace_item(lst[2], 0), "3 2"),
                 ("replace_item", lambda lst: lst.replace_item(lst[1], 1), "1 2 3"),
                 ("initialize", lambda lst: lst.initialize(lst[1]), "2")]
        lists = [("text", "x", lambda e: e.x.base_val, ["1", "2", "3"]),
                 ("path", "d", lambda e: e.path_seg_list, ["M 0 0", "L 1 1", "L 2 2"])]
        for tag, attribute, base, items in lists:
            for name, move, order in moves:
                with self.subTest(attribute=attribute, name=name, order=order):
                    e = self.element(tag, attribute, " ".join(items))
                    moved = move(base(e))
                    after = [items[int(i) - 1] for i in order.split()]
                    count = len(after) if tag == "text" or after[0] == items[0] else 0
                    self.assertEqual((e.get_attribute(attribute), base(e).number_of_items),
                                     (" ".join(after), count))
                    if tag == "text":
                        moved.value = 7.0  # the item itself, still in the list
                        self.assertEqual(e.get_attribute("x").split().count("7"), 1)

    def test_animated_items_follow_the_base_value(self):
        for tag, attribute, text, base, anim, index, edit, edited, _ in LIVE_LISTS:
            with self.subTest(attribute=attribute, text=text):
                e = self.element(tag, attribute, text)
                shown = anim(e)[index]
                edit(base(e)[index])
                self.assertEqual(fields(shown), fields(base(e)[index]))
                with self.assertRaisesRegex(RuntimeError, "NoModificationAllowedError"):
                    edit(shown)
                self.assertEqual(e.get_attribute(attribute), edited)

    def test_disposing_ends_the_handle_not_the_part(self):
        # `with` disposes what the element hands out: that wrapper is done, the element's own part is not
        parts = [("the list", lambda e, base, i: base(e)), ("an item", lambda e, base, i: base(e)[i])]
        for tag, attribute, text, base, anim, index, edit, edited, _ in LIVE_LISTS:
            for what, part in parts + [("the animated list", lambda e, base, i: anim(e))]:
                with self.subTest(attribute=attribute, text=text, part=what):
                    e = self.element(tag, attribute, text)
                    with part(e, base, index) as held:
                        pass
                    with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(ObjectDisposedException\)"):
                        held.number_of_items if what != "an item" else edit(held)
                    edit(base(e)[index])
                    self.assertEqual(e.get_attribute(attribute), edited)
        fx = Fixture()
        rect = fx.make("rect")
        holders = [("rect.width", lambda: rect.width, lambda h: h.base_val.value),
                   ("rect.width.base_val", lambda: rect.width.base_val, lambda h: h.value),
                   ("rect.transform", lambda: rect.transform, lambda h: h.base_val.number_of_items),
                   ("rect.class_name", lambda: rect.class_name, lambda h: h.base_val),
                   ("the element", lambda: fx.root.first_element_child, lambda h: h.local_name)]
        for name, get, use in holders:
            with self.subTest(part=name):
                before = use(get())
                with get() as held:
                    pass
                with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(ObjectDisposedException\)"):
                    use(held)
                self.assertEqual(use(get()), before)
        rect.width.base_val.value = 4.0
        self.assertEqual(rect.get_attribute("width"), "4")

    def test_disposing_a_handle_ends_the_casts_made_of_it(self):
        # A cast is ended with the handle it was made of (also through a cast between, freed or not) and
        # never the other way round; a box taken again for a new handle ends no cast of the old one
        Element, Node = svg.dom.Element, svg.dom.Node
        fx = Fixture()
        fx.make("rect")
        first = lambda: Node._cast_to(fx.root.first_element_child).value
        rect = lambda h: svg.SVGRectElement._cast_to(h).value
        name = lambda h: h.local_name if hasattr(h, "local_name") else h.node_name
        for dropped in (False, True):
            with self.subTest(middle_freed=dropped):
                node = first()
                element = Element._cast_to(node).value
                last = rect(element)
                if dropped:
                    del element
                    gc.collect()
                with node:
                    pass
                for held in [last] + ([] if dropped else [element]):
                    with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(ObjectDisposedException\)"):
                        name(held)
        node = first()
        element = Element._cast_to(node).value
        with element:
            pass
        self.assertEqual(name(node), "rect")  # the handle it was made of goes on
        kept = rect(first())  # its source is freed at once, and its box taken again below
        gc.collect()
        with first():
            pass
        self.assertEqual(name(kept), "rect")

    def test_a_walk_goes_on_through_edits_of_items_and_other_attributes(self):
        for tag, attribute, text, base, _, index, edit, edited, _ in LIVE_LISTS:
            with self.subTest(attribute=attribute, text=text):
                e = self.element(tag, attribute, text)
                walked = 0
                for i, item in enumerate(base(e)):
                    if i == index:
                        edit(item)
                    e.set_attribute("id", "n%d" % i)
                    walked += 1
                self.assertEqual((walked, e.get_attribute(attribute)), (2, edited))
                with self.assertRaisesRegex(RuntimeError, "Collection was modified"):
                    for item in base(e):
                        base(e).remove_item(0)

    def test_a_walk_of_strings_goes_on_while_they_stay(self):
        e = self.element("rect", "requiredExtensions", "a b")
        walked = []
        for s in e.required_extensions:
            e.set_attribute("requiredExtensions", " a  b ")  # other text, the same strings
            walked.append(s)
        self.assertEqual(walked, ["a", "b"])
        with self.assertRaisesRegex(RuntimeError, "Collection was modified"):
            for s in e.required_extensions:
                e.set_attribute("requiredExtensions", "a c")


ANIMATED = ('<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><rect width="4" height="4" fill="red">'
            '<animate attributeName="fill" from="red" to="blue" dur="1s" fill="freeze"/></rect>'
            '<svg id="inner"/></svg>')


class TimelineTest(unittest.TestCase):
    """The document's animation clock: 0 at load, the wall clock's pace while running, held while paused."""

    def root(self, text=ANIMATED):
        return svg.SVGDocument(text, ".").root_element

    def test_it_runs_with_the_wall_clock_from_the_load(self):
        before = time.monotonic()
        root = self.root()
        first = root.get_current_time()
        time.sleep(0.05)
        second = root.get_current_time()
        self.assertFalse(root.animations_paused())
        self.assertIs(type(first), float)
        self.assertTrue(0 <= first <= time.monotonic() - before, first)
        self.assertGreaterEqual(second - first, 0.045)

    def test_pausing_holds_it_and_setting_moves_it(self):
        root = self.root()
        root.pause_animations()
        root.pause_animations()  # pausing a paused clock changes nothing
        held = root.get_current_time()
        time.sleep(0.02)
        self.assertEqual((root.animations_paused(), root.get_current_time()), (True, held))
        for seconds, expected in ((2.5, 2.5), (-3.0, 0.0), (0.0, 0.0), (2.0 ** 100, 2.0 ** 100)):
            root.set_current_time(seconds)
            self.assertEqual(root.get_current_time(), expected)
        root.set_current_time(seconds=2.5)
        root.unpause_animations()
        time.sleep(0.02)
        self.assertFalse(root.animations_paused())
        self.assertGreaterEqual(root.get_current_time(), 2.5 + 0.015)
        for seconds in (100.0, 2.0 ** 64, 2.0 ** 100):  # while running: from the new time on, however far
            root.set_current_time(seconds)
            self.assertGreaterEqual(root.get_current_time(), seconds)

    def test_one_clock_per_document(self):
        root = self.root()
        inner = svg.SVGSVGElement._cast_to(root.get_element_by_id("inner")).value
        loose = svg.SVGSVGElement._cast_to(root.owner_document.create_element_ns(NS, "svg")).value
        root.pause_animations()
        root.set_current_time(7.0)
        self.assertEqual([e.get_current_time() for e in (inner, loose)], [7.0, 7.0])
        self.assertTrue(loose.animations_paused())
        other = self.root()
        self.assertFalse(other.animations_paused())
        self.assertLess(other.get_current_time(), 7.0)

    def test_loading_new_content_starts_it_again(self):
        document = svg.SVGDocument(ANIMATED, ".")
        document.root_element.pause_animations()
        document.root_element.set_current_time(50.0)
        document.navigate("about:blank")
        root = document.root_element
        self.assertFalse(root.animations_paused())
        self.assertLess(root.get_current_time(), 50.0)

    def test_refused_times(self):
        root = self.root()
        for value in (float("nan"), float("inf"), float("-inf")):
            with self.subTest(value=value):
                with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(ArgumentException\)"):
                    root.set_current_time(value)
        with self.assertRaisesRegex(TypeError, "numeric argument expected, got 'int'"):
            root.set_current_time(2)
        with self.assertRaises(TypeError):
            root.set_current_time()

    def test_what_is_drawn_stays_the_document_without_animations(self):
        from pexalo.svg.rendering.image import ImageDevice

        def drawn(document):
            buffer = io.BytesIO()
            with ImageDevice(buffer) as device:
                document.render_to(device)
            return buffer.getvalue()

        document = svg.SVGDocument(ANIMATED, ".")
        at_load = drawn(document)
        document.root_element.set_current_time(5.0)
        self.assertEqual(drawn(document), at_load)


if __name__ == "__main__":
    unittest.main()
