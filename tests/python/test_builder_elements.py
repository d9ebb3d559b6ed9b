"""The element builders: each builds a detached element of its own class in the SVG namespace, or sets its
attributes on an element that exists; every setter writes one attribute, named and written as the SVG
grammar has it."""
import base64
import os
import subprocess
import sys
import tempfile
import unittest

from pexalo import svg
from pexalo.svg import builder as b

SVG_NS = "http://www.w3.org/2000/svg"
XLINK_NS = "http://www.w3.org/1999/xlink"
L = b.LengthType
HERE = os.path.dirname(os.path.abspath(__file__))
PNG = os.path.join(HERE, "..", "fixtures", "builder", "dot.png")

# Every element builder and the class of the element it builds (filter primitives in the filters module).
ELEMENTS = {
    "A": "a", "Animate": "animate", "AnimateMotion": "animateMotion", "AnimateTransform": "animateTransform",
    "Circle": "circle", "ClipPath": "clipPath", "Defs": "defs", "Desc": "desc", "Ellipse": "ellipse",
    "FEBlend": "feBlend", "FEColorMatrix": "feColorMatrix", "FEComponentTransfer": "feComponentTransfer",
    "FEComposite": "feComposite", "FEConvolveMatrix": "feConvolveMatrix",
    "FEDiffuseLighting": "feDiffuseLighting", "FEDisplacementMap": "feDisplacementMap",
    "FEDistantLight": "feDistantLight", "FEDropShadow": "feDropShadow", "FEFlood": "feFlood",
    "FEFuncA": "feFuncA", "FEFuncB": "feFuncB", "FEFuncG": "feFuncG", "FEFuncR": "feFuncR",
    "FEGaussianBlur": "feGaussianBlur", "FEImage": "feImage", "FEMerge": "feMerge",
    "FEMergeNode": "feMergeNode", "FEMorphology": "feMorphology", "FEOffset": "feOffset",
    "FEPointLight": "fePointLight", "FESpecularLighting": "feSpecularLighting", "FESpotLight": "feSpotLight",
    "FETile": "feTile", "FETurbulence": "feTurbulence", "Filter": "filter", "ForeignObject": "foreignObject",
    "G": "g", "Image": "image", "Line": "line", "LinearGradient": "linearGradient", "Marker": "marker",
    "Mask": "mask", "Metadata": "metadata", "Path": "path", "Pattern": "pattern", "Polygon": "polygon",
    "Polyline": "polyline", "RadialGradient": "radialGradient", "Rect": "rect", "SVG": "svg",
    "Script": "script", "Set": "set", "Stop": "stop", "Style": "style", "Switch": "switch",
    "Symbol": "symbol", "TSpan": "tspan", "Text": "text", "TextPath": "textPath", "Title": "title",
    "Use": "use", "View": "view",
}

FI = b.FilterInput
# (builder, setter, arguments, attribute, text)
SETTERS = [
    ("Circle", "cx", (10.0, L.PX), "cx", "10px"), ("Circle", "cy", (2.5, L.NUMBER), "cy", "2.5"),
    ("Circle", "r", (50.0, L.PERCENTAGE), "r", "50%"),
    ("Ellipse", "cx", (1.0, L.EMS), "cx", "1em"), ("Ellipse", "cy", (1.0, L.EXS), "cy", "1ex"),
    ("Ellipse", "rx", (1.0, L.CM), "rx", "1cm"), ("Ellipse", "ry", (1.0, L.MM), "ry", "1mm"),
    ("Line", "x1", (1.0, L.IN), "x1", "1in"), ("Line", "y1", (1.0, L.PT), "y1", "1pt"),
    ("Line", "x2", (1.0, L.PC), "x2", "1pc"), ("Line", "y2", (-3.0, L.PX), "y2", "-3px"),
    ("Rect", "rx", (2.0, L.PX), "rx", "2px"), ("Rect", "ry", (3.0, L.PX), "ry", "3px"),
    ("TextPath", "text_length", (100.0, L.PX), "textLength", "100px"),
    ("TextPath", "length_adjust", (b.LengthAdjust.SPACING_AND_GLYPHS,), "lengthAdjust", "spacingAndGlyphs"),
    ("TextPath", "href", ("#p",), "href", "#p"),
    ("TextPath", "start_offset", (10.0, L.PERCENTAGE), "startOffset", "10%"),
    ("TextPath", "method", (b.TextPathMethod.STRETCH,), "method", "stretch"),
    ("TextPath", "spacing", (b.TextPathSpacing.EXACT,), "spacing", "exact"),
    ("TextPath", "side", (b.HorizontalEdge.RIGHT,), "side", "right"),
    ("A", "set_target", ("_blank",), "target", "_blank"), ("A", "href", ("https://example.org/",), "href",
                                                            "https://example.org/"),
    ("A", "download", ("f.svg",), "download", "f.svg"), ("A", "ping", ("/p",), "ping", "/p"),
    ("A", "rel", ("noopener",), "rel", "noopener"), ("A", "href_lang", ("en",), "hreflang", "en"),
    ("A", "type", ("image/svg+xml",), "type", "image/svg+xml"),
    ("A", "referrer_policy", (b.ReferrerPolicy.NO_REFERRER,), "referrerpolicy", "no-referrer"),
    ("ClipPath", "clip_path_units", (b.CoordinateUnits.OBJECT_BOUNDING_BOX,), "clipPathUnits",
     "objectBoundingBox"),
    ("Marker", "orient", (b.Orient.AUTO_START_REVERSE,), "orient", "auto-start-reverse"),
    ("Marker", "orient", (45.0, b.AngleUnits.DEGREES), "orient", "45deg"),
    ("Marker", "orient", (1.5, b.AngleUnits.NONE), "orient", "1.5"),
    ("Marker", "marker_width", (3.0, L.NUMBER), "markerWidth", "3"),
    ("Marker", "marker_height", (4.0, L.NUMBER), "markerHeight", "4"),
    ("Marker", "marker_units", (b.MarkerUnits.USER_SPACE_ON_USE,), "markerUnits", "userSpaceOnUse"),
    ("Mask", "mask_units", (b.CoordinateUnits.USER_SPACE_ON_USE,), "maskUnits", "userSpaceOnUse"),
    ("Mask", "mask_content_units", (b.CoordinateUnits.OBJECT_BOUNDING_BOX,), "maskContentUnits",
     "objectBoundingBox"),
    ("SVG", "version", (1.1,), "version", "1.1"), ("SVG", "base_profile", (1.0,), "baseProfile", "1"),
    ("SVG", "content_script_type", ("text/ecmascript",), "contentScriptType", "text/ecmascript"),
    ("SVG", "content_style_type", ("text/css",), "contentStyleType", "text/css"),
    ("SVG", "zoom_and_pan", ("magnify",), "zoomAndPan", "magnify"),
    ("Symbol", "ref_x", (5.0, L.PX), "refX", "5px"), ("Symbol", "ref_y", (6.0, L.PX), "refY", "6px"),
    ("Use", "href", ("#s",), "href", "#s"),
    ("Image", "href", ("a.png",), "href", "a.png"),
    ("Image", "href_base_64_from_bytes", (b"\x00\x01", "image/png"), "href", "data:image/png;base64,AAE="),
    ("Script", "type", ("module",), "type", "module"), ("Script", "href", ("s.js",), "href", "s.js"),
    ("Script", "crossorigin", ("anonymous",), "crossorigin", "anonymous"),
    ("Style", "type", ("text/css",), "type", "text/css"), ("Style", "media", ("print",), "media", "print"),
    ("Style", "title", ("t",), "title", "t"),
    ("View", "zoom_and_pan", (b.ZoomAndPan.DISABLE,), "zoomAndPan", "disable"),
    ("View", "view_target", (["a", "b"],), "viewTarget", "a b"),
    ("LinearGradient", "href", ("#g",), "href", "#g"),
    ("LinearGradient", "x1", (0.0, L.PERCENTAGE), "x1", "0%"),
    ("LinearGradient", "y1", (0.0, L.PERCENTAGE), "y1", "0%"),
    ("LinearGradient", "x2", (100.0, L.PERCENTAGE), "x2", "100%"),
    ("LinearGradient", "y2", (0.5, L.NUMBER), "y2", "0.5"),
    ("Pattern", "pattern_units", (b.CoordinateUnits.USER_SPACE_ON_USE,), "patternUnits", "userSpaceOnUse"),
    ("Pattern", "pattern_content_units", (b.CoordinateUnits.OBJECT_BOUNDING_BOX,), "patternContentUnits",
     "objectBoundingBox"),
    ("Pattern", "href", ("#p",), "href", "#p"),
    ("RadialGradient", "href", ("#g",), "href", "#g"), ("RadialGradient", "cx", (0.5, L.NUMBER), "cx", "0.5"),
    ("RadialGradient", "cy", (50.0, L.PERCENTAGE), "cy", "50%"),
    ("RadialGradient", "r", (1.0, L.PX), "r", "1px"), ("RadialGradient", "fx", (2.0, L.PX), "fx", "2px"),
    ("RadialGradient", "fy", (3.0, L.PX), "fy", "3px"),
    ("Stop", "offset", (0.25, b.StopUnitType.NUMBER), "offset", "0.25"),
    ("Stop", "offset", (25.0, b.StopUnitType.PERCENTAGE), "offset", "25%"),
    ("AnimateMotion", "rotate", (30.0,), "rotate", "30"),
    ("AnimateMotion", "rotate", (b.Rotate.AUTO_REVERSE,), "rotate", "auto-reverse"),
    ("AnimateMotion", "key_points", ([0.0, 0.5, 1.0],), "keyPoints", "0;0.5;1"),
    ("AnimateTransform", "type", (b.TransformationType.SKEW_X,), "type", "skewX"),
    ("Set", "to", ("red",), "to", "red"),
    ("Filter", "filter_units", (b.CoordinateUnits.USER_SPACE_ON_USE,), "filterUnits", "userSpaceOnUse"),
    ("Filter", "primitive_units", (b.CoordinateUnits.OBJECT_BOUNDING_BOX,), "primitiveUnits",
     "objectBoundingBox"),
    ("FEBlend", "in2", ("blur",), "in2", "blur"), ("FEBlend", "in2", (FI.BACKGROUND_IMAGE,), "in2",
                                                    "BackgroundImage"),
    ("FEBlend", "mode", (b.BlendMode.COLOR_DODGE,), "mode", "color-dodge"),
    ("FEColorMatrix", "type_and_values", (b.ColorMatrixOperation.SATURATE, [0.5]), "values", "0.5"),
    ("FEColorMatrix", "type_and_values", (b.ColorMatrixOperation.HUE_ROTATE, [90.0]), "type", "hueRotate"),
    ("FEComposite", "in2", (FI.SOURCE_ALPHA,), "in2", "SourceAlpha"),
    ("FEComposite", "operator", (b.CompositeOperator.ARITHMETIC,), "operator", "arithmetic"),
    ("FEComposite", "k1", (0.5,), "k1", "0.5"), ("FEComposite", "k2", (1.0,), "k2", "1"),
    ("FEComposite", "k3", (-1.0,), "k3", "-1"), ("FEComposite", "k4", (0.0,), "k4", "0"),
    ("FEConvolveMatrix", "order", (3, None), "order", "3"), ("FEConvolveMatrix", "order", (3, 2), "order", "3 2"),
    ("FEConvolveMatrix", "kernel_matrix", ([1.0, 0.0, -1.0],), "kernelMatrix", "1 0 -1"),
    ("FEConvolveMatrix", "divisor", (2.0,), "divisor", "2"), ("FEConvolveMatrix", "bias", (0.1,), "bias", "0.1"),
    ("FEConvolveMatrix", "target_x", (1,), "targetX", "1"), ("FEConvolveMatrix", "target_y", (0,), "targetY", "0"),
    ("FEConvolveMatrix", "edge_mode", (b.EdgeMode.WRAP,), "edgeMode", "wrap"),
    ("FEConvolveMatrix", "kernel_unit_length", (1.0, 2.0), "kernelUnitLength", "1 2"),
    ("FEConvolveMatrix", "preserve_alpha", (True,), "preserveAlpha", "true"),
    ("FEDiffuseLighting", "surface_scale", (2.0,), "surfaceScale", "2"),
    ("FEDiffuseLighting", "diffuse_constant", (1.5,), "diffuseConstant", "1.5"),
    ("FEDiffuseLighting", "kernel_unit_length", (1.0, None), "kernelUnitLength", "1"),
    ("FEDisplacementMap", "in2", ("map",), "in2", "map"),
    ("FEDisplacementMap", "scale", (20.0,), "scale", "20"),
    ("FEDisplacementMap", "x_channel_selector", (b.ChannelSelector.R,), "xChannelSelector", "R"),
    ("FEDisplacementMap", "y_channel_selector", (b.ChannelSelector.A,), "yChannelSelector", "A"),
    ("FEDistantLight", "azimuth", (45.0,), "azimuth", "45"),
    ("FEDistantLight", "elevation", (30.0,), "elevation", "30"),
    ("FEDropShadow", "std_deviation", (2.0, 3.0), "stdDeviation", "2 3"),
    ("FEDropShadow", "dx", (1.0,), "dx", "1"), ("FEDropShadow", "dy", (-1.0,), "dy", "-1"),
    ("FEGaussianBlur", "std_deviation", (2.5, None), "stdDeviation", "2.5"),
    ("FEImage", "href", ("#r",), "href", "#r"),
    ("FEMorphology", "operator", (b.MorphologyOperator.DILATE,), "operator", "dilate"),
    ("FEMorphology", "radius", (1.0, 2.0), "radius", "1 2"),
    ("FEOffset", "dx", (4.0,), "dx", "4"), ("FEOffset", "dy", (5.0,), "dy", "5"),
    ("FEPointLight", "x", (1.0,), "x", "1"), ("FEPointLight", "y", (2.0,), "y", "2"),
    ("FEPointLight", "z", (3.0,), "z", "3"),
    ("FESpecularLighting", "surface_scale", (1.0,), "surfaceScale", "1"),
    ("FESpecularLighting", "specular_constant", (0.75,), "specularConstant", "0.75"),
    ("FESpecularLighting", "specular_exponent", (20.0,), "specularExponent", "20"),
    ("FESpecularLighting", "kernel_unit_length", (1.0, None), "kernelUnitLength", "1"),
    ("FESpotLight", "x", (1.0,), "x", "1"), ("FESpotLight", "y", (2.0,), "y", "2"),
    ("FESpotLight", "z", (3.0,), "z", "3"), ("FESpotLight", "points_at_x", (4.0,), "pointsAtX", "4"),
    ("FESpotLight", "points_at_y", (5.0,), "pointsAtY", "5"), ("FESpotLight", "points_at_z", (6.0,), "pointsAtZ", "6"),
    ("FESpotLight", "specular_exponent", (8.0,), "specularExponent", "8"),
    ("FESpotLight", "limiting_cone_angle", (30.0,), "limitingConeAngle", "30"),
    ("FETurbulence", "base_frequency", (0.05, None), "baseFrequency", "0.05"),
    ("FETurbulence", "num_octaves", (2,), "numOctaves", "2"), ("FETurbulence", "seed", (7.0,), "seed", "7"),
    ("FETurbulence", "stitch_tiles", (b.StitchTiles.NO_STITCH,), "stitchTiles", "noStitch"),
    ("FETurbulence", "type", (b.TurbulenceType.FRACTAL_NOISE,), "type", "fractalNoise"),
]


def builder_class(name):
    return getattr(b, "SVG%sElementBuilder" % name)


def class_name(name):
    return "Pexalo.Svg." + ("Filters." if name.startswith("FE") else "") + "SVG" + name + "Element"


def proxy_error(test, kind):
    return test.assertRaisesRegex(RuntimeError, r"^Proxy error\(%s\): " % kind)


class ElementClassTest(unittest.TestCase):
    def test_every_builder_builds_a_detached_element_of_its_class(self):
        self.assertEqual(len(ELEMENTS), 62)
        doc = svg.SVGDocument()
        for name, tag in ELEMENTS.items():
            with self.subTest(builder=name):
                made = builder_class(name)()
                for element in (made.build(doc), made.build_element(doc)):
                    self.assertEqual(str(element.get_type()), class_name(name))
                    self.assertEqual((element.namespace_uri, element.local_name), (SVG_NS, tag))
                    self.assertIsNone(element.parent_node)
                    self.assertEqual(element.owner_document, doc)

    def test_roles_follow_the_interface_sets(self):
        rect = b.SVGRectElementBuilder()
        self.assertTrue(b.IRectAttributeSetter._cast_as(rect).ok)
        self.assertFalse(b.IPointsAttributeSetter._cast_as(rect).ok)
        role = b.ISVGElementBuilder._cast_to(rect).value
        role.attribute("width", "10")
        element = role.build_element(svg.SVGDocument())
        self.assertEqual(str(element.get_type()), "Pexalo.Svg.SVGRectElement")
        self.assertEqual(element.get_attribute("width"), "10")


class SetterTest(unittest.TestCase):
    def test_each_setter_writes_its_attribute(self):
        doc = svg.SVGDocument()
        for name, setter, args, attribute, text in SETTERS:
            with self.subTest(builder=name, setter=setter, args=args):
                made = builder_class(name)()
                returned = getattr(made, setter)(*args)
                self.assertIs(type(returned), type(made))
                element = returned.build(doc)
                self.assertEqual(element.get_attribute(attribute), text)
                self.assertEqual(made.build(doc).get_attribute(attribute), text)  # the same builder

    def test_every_member_has_its_own_keyword_and_no_more(self):
        doc = svg.SVGDocument()
        seen = {}
        for name, setter, args, attribute, _ in SETTERS:
            enums = [type(a) for a in args if hasattr(type(a), "__members__")]
            if len(args) == 1 and enums:
                seen.setdefault(enums[0], (name, setter, attribute))
        self.assertGreaterEqual(len(seen), 19)
        for enum, (name, setter, attribute) in seen.items():
            with self.subTest(enum=enum.__name__):
                write = lambda v: getattr(builder_class(name)(), setter)(v)
                members = list(enum.__members__.values())  # iterating a flag class skips multi-bit values
                texts = {write(member).build(doc).get_attribute(attribute) for member in members}
                self.assertEqual(len(texts), len(members))
                with proxy_error(self, "ArgumentOutOfRangeException"):
                    write(enum(max(members).value + 1))

    def test_attributes_keep_the_order_first_set(self):
        made = b.SVGRectElementBuilder()
        made.attribute("y", "1")
        made.attribute("x", "2")
        made.rx(1.0, L.PX).attribute("y", "3")
        self.assertEqual(made.build(svg.SVGDocument()).outer_html, '<rect xmlns="%s" y="3" x="2" rx="1px"/>' % SVG_NS)

    def test_a_removed_name_leaves_the_others_in_order_and_comes_back_last(self):
        steps = [("a", "1"), ("b", "2"), ("c", "3"), ("b", None), ("d", "4"), ("a", "5"), ("b", "6"), ("c", None),
                 ("e", "7"), ("z", None)]
        element, rules = b.SVGGElementBuilder(), b.RuleBuilder()
        for name, value in steps:
            element.attribute(name, value)
            rules.attribute(name, value)
        self.assertEqual(element.build(svg.SVGDocument()).outer_html,
                         '<g xmlns="%s" a="5" d="4" b="6" e="7"/>' % SVG_NS)
        self.assertEqual(rules.build(), "a:5;d:4;b:6;e:7")

    def test_order_after_sets_replacements_and_removals(self):
        # A dict keeps names as the builders must: in the order first set, a replaced value in its place, a
        # removed name back at the end when set again. The long runs cross any point where removed places
        # are reclaimed, and each step there must still find its name where it is.
        many = ["n%d" % i for i in range(200)]
        cases = {
            "remove the first and set it again": [("a", "1"), ("b", "2"), ("a", None), ("a", "3")],
            "replace after a removal before it": [("a", "1"), ("b", "2"), ("c", "3"), ("a", None), ("c", "4")],
            "remove every name, then set them again": [(n, "1") for n in many] + [(n, None) for n in many]
            + [(n, "2") for n in reversed(many)],
            "remove every other, then replace the rest": [(n, "1") for n in many] + [(n, None) for n in many[::2]]
            + [(n, "2") for n in many[1::2]] + [("last", "3")],
            "remove from the end, set again between": [(n, "1") for n in many]
            + [s for n in reversed(many[50:]) for s in ((n, None), ("n0", n))] + [(n, "4") for n in many[100:120]],
            "remove what was never set": [("a", "1"), ("z", None), ("b", "2"), ("z", None), ("a", None)],
        }
        for label, steps in cases.items():
            with self.subTest(label):
                element, rules, expected = b.SVGGElementBuilder(), b.RuleBuilder(), {}
                for name, value in steps:
                    element.attribute(name, value)
                    rules.attribute(name, value)
                    if value is None:
                        expected.pop(name, None)
                    else:
                        expected[name] = value
                built = element.build(svg.SVGDocument())
                self.assertEqual([(a.name, a.value) for a in built.attributes], list(expected.items()))
                self.assertEqual(rules.build(), ";".join("%s:%s" % kv for kv in expected.items()))

    def test_prefixed_names_take_their_namespace(self):
        made = b.SVGSVGElementBuilder().with_xlink()
        made.attribute("xlink:title", "t")
        made.attribute("xml:space", "preserve")
        element = made.build(svg.SVGDocument())
        self.assertEqual(element.get_attribute_ns(XLINK_NS, "title"), "t")
        self.assertEqual(element.get_attribute_ns("http://www.w3.org/XML/1998/namespace", "space"), "preserve")
        self.assertEqual(element.get_attribute_ns("http://www.w3.org/2000/xmlns/", "xlink"), XLINK_NS)

    def test_color_matrix_takes_the_values_its_type_needs(self):
        doc = svg.SVGDocument()
        made = b.SVGFEColorMatrixElementBuilder().type_and_values(b.ColorMatrixOperation.SATURATE, [0.5])
        made.type_and_values(b.ColorMatrixOperation.LUMINANCE_TO_ALPHA, None)
        element = made.build(doc)
        self.assertEqual(element.get_attribute("type"), "luminanceToAlpha")
        self.assertFalse(element.has_attribute("values"))
        matrix = [1.0, 0.0, 0.0, 0.0, 0.0] * 4
        made.type_and_values(b.ColorMatrixOperation.MATRIX, matrix)
        self.assertEqual(made.build(doc).get_attribute("values"), " ".join(["1 0 0 0 0"] * 4))
        with proxy_error(self, "ArgumentException"):
            made.type_and_values(b.ColorMatrixOperation.MATRIX, [1.0])
        self.assertEqual(made.build(doc).get_attribute("type"), "matrix")


class TextTest(unittest.TestCase):
    def test_style_rules_and_comments_are_text_that_a_comment_cannot_escape(self):
        made = b.SVGStyleElementBuilder().add_rule("rect", "fill: red").add_comment("a */ b { c } */")
        element = made.build(svg.SVGDocument())
        self.assertEqual(element.text_content, "rect { fill: red }\n/* a * / b { c } * / */\n")

    def test_style_rules_stay_one_rule(self):
        made = b.SVGStyleElementBuilder().add_rule("a[href='x;y']", "fill: red; stroke: blue")
        for selector, rules in [("svg } a", "x: 1"), ("a;b", "x: 1"), ("svg", "fill: red } rect { x: 1"),
                                ("svg", "fill: red /*"), ("svg", "content: 'x"), ("a:is(b", "x: 1")]:
            with self.subTest(selector=selector, rules=rules):
                with self.assertRaisesRegex(RuntimeError, r"ArgumentException\): '(selector|rules)' must be CSS"):
                    made.add_rule(selector, rules)
        self.assertEqual(made.build(svg.SVGDocument()).text_content, "a[href='x;y'] { fill: red; stroke: blue }\n")

    def test_values_are_set_through_the_dom_not_as_markup(self):
        made = b.SVGTextElementBuilder()
        made.attribute("data-x", '"/><script>alert(1)</script>')
        element = made.build(svg.SVGDocument())
        self.assertEqual(element.get_attribute("data-x"), '"/><script>alert(1)</script>')
        self.assertFalse(element.has_child_nodes())


class ImageTest(unittest.TestCase):
    def test_data_uri_from_a_file_has_the_media_type_of_its_content(self):
        with open(PNG, "rb") as f:
            data = f.read()
        with tempfile.TemporaryDirectory() as folder:
            unnamed = os.path.join(folder, "picture.bin")  # the name does not decide the type
            with open(unnamed, "wb") as f:
                f.write(data)
            doc = svg.SVGDocument()
            for made in (b.SVGImageElementBuilder().href_base_64_from_file(unnamed),
                         b.SVGImageElementBuilder().href_base_64_from_file(PNG, "image/png")):
                href = made.build(doc).get_attribute("href")
                self.assertTrue(href.startswith("data:image/png;base64,"), href)
                self.assertEqual(base64.b64decode(href.split(",", 1)[1]), data)

    def test_the_content_outweighs_a_name_that_says_otherwise(self):
        with open(PNG, "rb") as f:
            png = f.read()
        drawing = b'<svg xmlns="http://www.w3.org/2000/svg"/>'
        gzip = bytes.fromhex("1f8b0800000000000003030000000000000000000000")
        cases = [("png.jpg", png, "image/png"), ("drawing.txt", drawing, "image/svg+xml"),
                 ("drawing.svgz", gzip, "image/svg+xml-compressed")]  # a name finer than the content counts
        with tempfile.TemporaryDirectory() as folder:
            for name, data, media_type in cases:
                with self.subTest(name=name):
                    path = os.path.join(folder, name)
                    with open(path, "wb") as f:
                        f.write(data)
                    href = b.SVGImageElementBuilder().href_base_64_from_file(path).build(svg.SVGDocument())
                    self.assertEqual(href.get_attribute("href").split(";")[0], "data:" + media_type)

    def test_unreadable_files_and_bad_media_types_are_refused(self):
        made = b.SVGImageElementBuilder().href("keep.png")
        with tempfile.TemporaryDirectory() as folder:
            text = os.path.join(folder, "x.dat")
            with open(text, "wb") as f:
                f.write(bytes(range(256)) * 4)
            cases = [
                (lambda: made.href_base_64_from_file(os.path.join(folder, "missing.png")), "FileNotFoundException"),
                (lambda: made.href_base_64_from_file(folder), "IOException"),
                (lambda: made.href_base_64_from_file(text), "ArgumentException"),
                (lambda: made.href_base_64_from_bytes(b"x", "image/png,evil"), "ArgumentException"),
                (lambda: made.href_base_64_from_bytes(b"x", "image"), "ArgumentException"),
                (lambda: made.href_base_64_from_bytes(b"x", "text/plain;base64=1"), "ArgumentException"),
                # '#' would end the URI, and the data would be read as its fragment
                (lambda: made.href_base_64_from_bytes(b"x", "text/plain;a=b#c"), "ArgumentException"),
                (lambda: made.href_base_64_from_file(PNG, "image/p#ng"), "ArgumentException"),
                (lambda: made.href_base_64_from_bytes(None, "image/png"), "ArgumentNullException"),
            ]
            for call, kind in cases:
                with self.subTest(kind=kind):
                    with proxy_error(self, kind):
                        call()
        self.assertEqual(made.build(svg.SVGDocument()).get_attribute("href"), "keep.png")


class RefusedTest(unittest.TestCase):
    def test_bad_input_raises_and_leaves_the_builder_as_it_was(self):
        made = b.SVGCircleElementBuilder().r(5.0, L.PX)
        circle = svg.SVGDocument().create_element_ns(SVG_NS, "circle")
        cases = [
            (lambda: made.build(None), "ArgumentNullException"),
            (lambda: made.build(element=None), "ArgumentNullException"),
            (lambda: made.build_element(None), "ArgumentNullException"),
            (lambda: made.cx(float("nan"), L.PX), "ArgumentException"),
            (lambda: made.cx(1.0, L(11)), "ArgumentOutOfRangeException"),
            (lambda: made.attribute("1x", "v"), "ArgumentException"),
            (lambda: made.attribute("a b", "v"), "ArgumentException"),
            (lambda: made.attribute("a:b:c", "v"), "ArgumentException"),
            (lambda: made.attribute(None, "v"), "ArgumentNullException"),
        ]
        for call, kind in cases:
            with self.subTest(kind=kind):
                with proxy_error(self, kind):
                    call()
        self.assertEqual(made.build(circle).outer_html, '<circle xmlns="%s" r="5px"/>' % SVG_NS)

    def test_progress_values_lie_between_0_and_1(self):
        made = b.SVGAnimateMotionElementBuilder().key_points([0.0, 0.25, 1.0])
        for points in ([0.0, 1.5], [-0.1], [0.5, float("inf")]):
            with self.subTest(points=points):
                with proxy_error(self, "ArgumentOutOfRangeException|ArgumentException"):
                    made.key_points(points)
        self.assertEqual(made.build(svg.SVGDocument()).get_attribute("keyPoints"), "0;0.25;1")

    def test_enumeration_values_that_are_no_member_are_refused(self):
        made = b.SVGFEBlendElementBuilder().mode(b.BlendMode.SCREEN)
        with proxy_error(self, "ArgumentOutOfRangeException"):
            made.mode(b.BlendMode(99))
        self.assertEqual(made.build(svg.SVGDocument()).get_attribute("mode"), "screen")

    def test_build_on_an_element_sets_the_attributes_there(self):
        doc = svg.SVGDocument()
        circle = doc.create_element_ns(SVG_NS, "circle")
        circle.set_attribute("fill", "red")
        made = b.SVGCircleElementBuilder().cx(1.0, L.PX)
        made.attribute("fill", "blue")
        self.assertEqual(made.build(circle), circle)
        self.assertEqual((circle.get_attribute("cx"), circle.get_attribute("fill")), ("1px", "blue"))


class ExampleTest(unittest.TestCase):
    def test_the_picture_example_saves_and_renders(self):
        script = os.path.join(HERE, "..", "..", "examples", "builder_picture.py")
        with tempfile.TemporaryDirectory() as folder:
            subprocess.run([sys.executable, script, folder], check=True, capture_output=True)
            with open(os.path.join(folder, "builder_picture.svg"), encoding="utf-8") as f:
                text = f.read()
            for part in ('<linearGradient x1="0%"', '<feGaussianBlur stdDeviation="3"', 'fill="url(#sky)"',
                         '<circle cx="250px"', ">Hello, builder</text>", 'd="M20 170 C80 130'):
                self.assertIn(part, text)
            with open(os.path.join(folder, "builder_picture.png"), "rb") as f:
                self.assertEqual(f.read(8), b"\x89PNG\r\n\x1a\n")


if __name__ == "__main__":
    unittest.main()
