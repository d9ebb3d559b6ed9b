"""Documents as they now stand rendered through render_to, the renderer and the converter, with the page
set-up, resolutions, brushes and matrices of the drawing values."""
import base64
import datetime
import gzip
import io
import os
import re
import shutil
import tempfile
import unittest

import pexalo.svg
from pexalo.graphix import Color, RectangleF, SizeF
from pexalo.svg import SVGDocument, Url
from pexalo.svg.converters import Converter
from pexalo.svg.drawing import FillRule, IDrawingFactory, Length, Margin, Page, Resolution, Size
from pexalo.svg.rendering import RenderingOptions, SizingType, SvgRenderer
from pexalo.svg.rendering.image import ImageDevice, ImageRenderingOptions
from pexalo.svg.rendering.pdf import PdfDevice
from pexalo.svg.rendering.xps import XpsRenderingOptions
from pexalo.svg.saving import ImageSaveOptions, PdfSaveOptions

from render_support import fixture, pdf_page_png, pdf_pages, read_png

SHAPES = fixture("shapes.svg")
ORANGE, PURPLE, GREEN, CLEAR = (255, 165, 0, 255), (128, 0, 128, 255), (0x33, 0xAA, 0x77, 255), (0, 0, 0, 0)


def px(value):
    return Length.from_pixels(float(value))


def drawn_rows(doctype, body):
    """The pixel rows of a 20 x 10 drawing of `body`, drawn on an image device."""
    doc = SVGDocument('%s<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">%s</svg>' % (doctype, body),
                      ".")
    buffer = io.BytesIO()
    with ImageDevice(buffer) as device:
        doc.render_to(device)
    return read_png(buffer.getvalue())[2]


def drawn_as_it_stays(test, text, base="."):
    """The pixel rows of `text` drawn on an image device, checking that drawing leaves the document as it was."""
    doc = SVGDocument(text, base)
    before = doc.document_element.outer_html
    buffer = io.BytesIO()
    with ImageDevice(buffer) as device:
        doc.render_to(device)
    test.assertEqual(doc.document_element.outer_html, before)
    return read_png(buffer.getvalue())[2]


class DocumentRenderingTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)

    def out(self, name):
        return os.path.join(self.dir, name)

    def test_edits_show_in_every_way_of_rendering(self):
        doc = SVGDocument(SHAPES)
        doc.get_elements_by_tag_name("circle")[0].set_attribute("fill", "purple")
        Converter.convert_svg(doc, ImageSaveOptions(), self.out("c.png"))
        buffer = io.BytesIO()
        with ImageDevice(buffer) as device:
            doc.render_to(device)
        with open(self.out("c.png"), "rb") as f:
            for data in (f.read(), buffer.getvalue()):
                self.assertEqual(read_png(data)[2][40][60], PURPLE)

    def test_svg_images_inside_a_document_are_drawn(self):
        inner = ('%3Csvg xmlns=%22http://www.w3.org/2000/svg%22 width=%222%22 height=%222%22%3E'
                 '%3Crect width=%222%22 height=%222%22 fill=%22purple%22/%3E%3C/svg%3E')
        doc = SVGDocument('<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">'
                          '<image width="8" height="8" href="data:image/svg+xml,%s"/></svg>' % inner, ".")
        buffer = io.BytesIO()
        with ImageDevice(buffer) as device:
            doc.render_to(device)
        self.assertEqual(read_png(buffer.getvalue())[2][4][4], PURPLE)

    def test_values_in_error_are_drawn_as_the_object_model_reads_them(self):
        # Points in error keep the pairs before the error; other values in error are ignored.
        lime = (0, 255, 0, 255)
        square = '0,0 10,0 10,10 0,10'
        cases = [  # body, then the columns of row 5 drawn lime
            ('<polygon points="%s 15" fill="lime"/>' % square, {3}),
            ('<polygon points="%s x 20,0" fill="lime"/>' % square, {3}),
            ('<polyline points="%s," fill="lime"/>' % square, {3}),
            ('<polygon points="0,0 10,0&#32;10,10 0,10 5" fill="lime"/>', {3}),
            ('<style>@media print { polygon { fill: red } }</style>'
             '<polygon points="%s 5" fill="lime"/>' % square, {3}),
            ('<svg viewBox="0 0 10"><rect width="20" height="10" fill="lime"/></svg>', {3, 10, 17}),
            ('<svg viewBox="0 0 -10 5"><rect width="20" height="10" fill="lime"/></svg>', {3, 10, 17}),
            ('<svg viewBox="0 0 10 10" preserveAspectRatio="middle">'
             '<rect width="10" height="10" fill="lime"/></svg>', {10}),
            ('<image width="20" height="10" preserveAspectRatio="x" href="data:image/svg+xml,%3Csvg '
             'xmlns=%22http://www.w3.org/2000/svg%22 width=%2220%22 height=%2210%22%3E%3Crect width=%2220%22 '
             'height=%2210%22 fill=%22lime%22/%3E%3C/svg%3E"/>', {3, 10, 17}),
            ('<linearGradient id="g"><stop offset="half" stop-color="lime"/></linearGradient>'
             '<rect width="20" height="10" fill="url(#g)"/>', {3, 10, 17}),
            ('<line x1="x" y1="5" x2="20" y2="5" stroke="lime" stroke-width="10"/>', {3, 10, 17}),
            ('<defs><rect id="r" width="10" height="10" fill="lime"/></defs><use href="#r" x="1x"/>', {3}),
            ('<defs><rect id="r" width="10" height="10" fill="lime"/></defs><use href="#r" width="-5"/>', {3}),
            ('<defs><symbol id="s" viewBox="0 0 1 1"><rect width="1" height="1" fill="lime"/></symbol></defs>'
             '<use href="#s" width="10" height="-1"/>', {3}),
        ] + [('<filter id="f">%s</filter><rect width="20" height="10" fill="lime" filter="url(#f)"/>' % primitive,
              {3, 10, 17}) for primitive in [  # filter primitives with the defaults read, which pass it through
            '<feOffset dx="x" dy="0"/>',
            '<feGaussianBlur stdDeviation="1 x"/>',
            '<feConvolveMatrix kernelMatrix="0 0 0 0 1 0 0 0 0" order="3.5" divisor="0" preserveAlpha="yes"/>',
            '<feMorphology operator="bogus"/>',
            '<feConvolveMatrix kernelMatrix="0 0 0 0 1 0 0 0 0" kernelUnitLength="0"/>',  # not positive: one pixel
            '<feConvolveMatrix kernelMatrix="0 0 0 0 1 0 0 0 0" kernelUnitLength="1 -2"/>',
            '<feGaussianBlur stdDeviation="-1"/><feMorphology radius="2 -1"/>',  # disabled: their input
            '<feDisplacementMap in2="SourceGraphic" scale="1e" xChannelSelector="r"/>',
            # An input that names no result before it in the filter is the result before it.
            '<feOffset in="nothing"/><feComposite in2="nothing"/>',
            '<feOffset in="later"/><feOffset result="later"/>',
            '<feOffset result="s"/><feFlood flood-color="red"/><feMerge><feMergeNode in="s"/></feMerge>',
            # A kernel that doesn't fit its order passes its input through; an order's numbers are truncated.
            '<feConvolveMatrix kernelMatrix="1 1 1" divisor="9" bias="1"/>',
            '<feConvolveMatrix order="2" kernelMatrix="0 0 0 0 1 0 0 0 0" edgeMode="none"/>',
            '<feConvolveMatrix order="1.9 1" kernelMatrix="1"/>',
            '<feConvolveMatrix order="65537 4294967297" kernelMatrix="1 2"/>',
            '<feConvolveMatrix kernelMatrix="0 0 0 0 1 0 0 x 0"/>',
            # Keywords, subregion lengths and result names in error stand for their defaults.
            '<feTurbulence type="noise" result="t"/><feOffset in="SourceGraphic"/>',
            '<feOffset x="bogus" y="1q" width=""/>',
            '<feOffset result=""/><feOffset in=""/>',
            '<feOffset result="1a"/><feOffset in="1a"/><feOffset result=" Inherit"/><feOffset result="-"/>',
        ]] + [  # the filter region in error: the region of the defaults, flooded, where the engine drew no filter
            ('<filter id="f" %s><feFlood flood-color="lime"/></filter><rect width="20" height="10" fill="red" '
             'filter="url(#f)"/>' % attributes, {3, 10, 17})
            for attributes in ['x="bogus" y="1q"', 'width="" height="x"', 'filterUnits="x" primitiveUnits="y"']]
        # The same, standing in an entity's replacement (an entity value can't hold a '%').
        cases += [('<!DOCTYPE svg [<!ENTITY e \'%s\'>]>' % body, "&e;", drawn)
                  for body, drawn in cases if "%" not in body]
        for case in cases:
            doctype, body, drawn = case if len(case) == 3 else ("", *case)
            with self.subTest(doctype=doctype, body=body):
                row = drawn_rows(doctype, body)[5]
                self.assertEqual({x for x in (3, 10, 17) if row[x] == lime}, drawn)
                self.assertTrue(all(row[x] == CLEAR for x in {3, 10, 17} - drawn))

    def test_the_composite_operator_lighter_adds_its_inputs(self):
        # The engine doesn't know it: drawn as the arithmetic sum, where "over" would show only the lime.
        body = ('<filter id="f"><feFlood flood-color="red" result="r"/><feComposite in="SourceGraphic" in2="r" '
                'operator="lighter" k1="1" k4="1"/></filter><rect width="20" height="10" fill="lime" filter="url(#f)"/>')
        for doctype, text in [("", body), ("<!DOCTYPE svg [<!ENTITY e '%s'>]>" % body.replace("'", '"'), "&e;")]:
            with self.subTest(doctype=doctype):
                self.assertEqual(drawn_rows(doctype, text)[5][10], (255, 255, 0, 255))

    def test_a_transfer_function_with_a_value_in_error_keeps_its_other_values(self):
        # Each raises the red of lime to full; the engine would drop the function, leaving lime.
        for function in ['type="linear" slope="x" intercept="1"', 'type="linear" intercept="1" offset="1 2"',
                         'type="table" tableValues="1 1" amplitude=""', 'type="gamma" offset="1" slope="1e99"',
                         'type="discrete" tableValues="1" exponent="1,"']:
            with self.subTest(function=function):
                body = ('<filter id="f"><feComponentTransfer><feFuncR %s/></feComponentTransfer></filter>'
                        '<rect width="20" height="10" fill="lime" filter="url(#f)"/>' % function)
                self.assertEqual(drawn_rows("", body)[5][10], (255, 255, 0, 255))

    def test_values_in_error_that_the_bytes_do_not_show_draw_as_the_object_model_reads_them(self):
        # A blur below zero disables the primitive, so the rect is drawn; the engine would leave it out. The
        # value is hidden from a look at the bytes: compressed, in UTF-16, UTF-7 or EBCDIC, quoted by
        # character references in an entity's value, or the default of an attribute list.
        blur = "<filter id='f'><feGaussianBlur stdDeviation='-1'/></filter>"
        rect = '<rect width="20" height="10" fill="lime" filter="url(#f)"/>'
        svg = '<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">%s</svg>'
        plain = svg % (blur + rect)
        quoted = ('<!DOCTYPE svg [<!ENTITY f "%s">]>' % blur.replace("'", "&#34;")) + svg % ("&f;" + rect)
        defaulted = ('<!DOCTYPE svg [<!ATTLIST feGaussianBlur stdDeviation CDATA "-1">]>' +
                     svg % (blur.replace(" stdDeviation='-1'", "") + rect))

        def declared(encoding):
            return ('<?xml version="1.0" encoding="%s"?>' % encoding + plain).encode(encoding)

        for name, data in [("gzip", gzip.compress(plain.encode())), ("utf-16", plain.encode("utf-16")),
                           ("utf-7", declared("utf-7").replace(b"stdDeviation", b"std+AEQ-eviation")),
                           ("ebcdic", declared("cp037")), ("entity", quoted.encode()),
                           ("default", defaulted.encode())]:
            with self.subTest(name):
                with open(self.out("h.svg"), "wb") as f:
                    f.write(data)
                Converter.convert_svg(self.out("h.svg"), ImageSaveOptions(), self.out("h.png"))
                with open(self.out("h.png"), "rb") as f:
                    self.assertEqual(read_png(f.read())[2][5][10], (0, 255, 0, 255))
        self.assertEqual(drawn_rows(quoted[:quoted.index("<svg")], "&f;" + rect)[5][10], (0, 255, 0, 255))

    def test_text_given_as_characters_draws_whatever_encoding_its_declaration_names(self):
        # A str is read as the characters it holds, as the object model reads it, its page rules too; the
        # engine would decode its bytes as the declared encoding, refusing them or drawing other letters.
        from pexalo.svg.rendering import AtPagePriority

        body = ('<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"><style>@page { size: 40px 20px }'
                '</style><text y="15" font-size="14">\u00e9\u20ac</text></svg>')
        options = ImageSaveOptions()
        options.page_setup.at_page_priority = AtPagePriority.CSS_PRIORITY
        with ImageDevice(options, self.out("m.png")) as device:
            SVGDocument(body, ".").render_to(device)
        with open(self.out("m.png"), "rb") as f:
            drawn = read_png(f.read())
        self.assertEqual(drawn[:2], (40, 20))
        self.assertTrue(any(pixel != CLEAR for row in drawn[2] for pixel in row))
        for encoding in ("UTF-7", "UTF-16", "ISO-8859-1", "IBM037", "Shift_JIS"):
            with self.subTest(encoding):
                text = '<?xml version="1.0" encoding="%s"?>%s' % (encoding, body)
                Converter.convert_svg(text, ".", options, self.out("t.png"))
                with open(self.out("t.png"), "rb") as f:
                    self.assertEqual(read_png(f.read()), drawn)

    def test_documents_declared_xml_1_1_draw_as_the_object_model_reads_them(self):
        # The object model reads them as XML 1.0; the engine refuses the version, from a file, a str and a
        # saved document alike.
        text = ('<?xml version="1.1" encoding="UTF-8"?><svg xmlns="http://www.w3.org/2000/svg" width="20" '
                'height="10"><rect width="20" height="10" fill="lime"/></svg>')
        with open(self.out("v.svg"), "w") as f:
            f.write(text)
        SVGDocument(self.out("v.svg")).save(self.out("saved.svg"))
        for name, convert in [("path", lambda: Converter.convert_svg(self.out("v.svg"), ImageSaveOptions(), self.out("v.png"))),
                              ("str", lambda: Converter.convert_svg(text, ".", ImageSaveOptions(), self.out("v.png"))),
                              ("saved", lambda: Converter.convert_svg(self.out("saved.svg"), ImageSaveOptions(),
                                                                     self.out("v.png")))]:
            with self.subTest(name):
                convert()
                with open(self.out("v.png"), "rb") as f:
                    self.assertEqual(read_png(f.read())[2][5][10], (0, 255, 0, 255))

    def test_documents_past_the_parsers_bounds_are_refused_as_the_object_model_refuses_them(self):
        # The drawing engine would inflate them, or lay out their text, without bound: gigabytes from a file of
        # one, or of ten.
        def markup(size):
            return b'<svg xmlns="http://www.w3.org/2000/svg" width="2" height="2"><text>%s</text></svg>' % (b"a" * size)

        cases = [("bomb.svgz", gzip.compress(markup(65 << 20), 1), "the compressed content expands beyond 64 MiB"),
                 ("long.svg", markup(10000001), "a text is longer than 10000000 bytes"),
                 ("attributes.svg", b'<svg xmlns="http://www.w3.org/2000/svg" width="2" height="2"><rect %s/></svg>'
                  % b" ".join(b'a%d="1"' % i for i in range(65537)), "an element has more than 65536 attributes")]
        for name, data, reason in cases:
            with self.subTest(name):
                with open(self.out(name), "wb") as f:
                    f.write(data)
                with self.assertRaisesRegex(RuntimeError, r"FormatException\): The SVG document can't be read: " + reason):
                    Converter.convert_svg(self.out(name), ImageSaveOptions(), self.out("bomb.png"))
                with self.assertRaisesRegex(RuntimeError, r"XmlException\): " + reason):
                    SVGDocument(self.out(name))
        with self.assertRaisesRegex(RuntimeError, r"FormatException\): The SVG document can't be read: a text"):
            Converter.convert_svg(markup(10000001).decode(), ".", ImageSaveOptions(), self.out("bomb.png"))

    def test_texts_past_a_limit_of_the_object_model_are_refused_as_it_refuses_them(self):
        # The drawing engine has none of the parser's limits: it worked for a minute on a text node of 50 MB.
        # Each way in refuses what the object model refuses, with its reason, before anything is drawn.
        svg = '<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">%s</svg>'
        laughs = "".join('<!ENTITY e%d "%s">' % (i, ("&e%d;" % (i - 1)) * 10 if i else "x" * 10) for i in range(9))
        texts = [
            ("text", svg % ("<text>%s</text>" % ("a" * 10_000_001))),
            ("value", svg % ('<rect width="1" height="1" data-v="%s"/>' % ("a" * 10_000_001))),
            ("nesting", svg % ("<g>" * 256 + "</g>" * 256)),
            ("entities", "<!DOCTYPE svg [%s]>" % laughs + svg % "<text>&e8;</text>"),
            ("comment", svg % ("<!--%s-->" % ("a" * 10_000_001))),
            ("attributes", svg % ("<rect %s/>" % " ".join('a%d=""' % i for i in range(65_537)))),
        ]
        bomb = svg.encode() % (b"<text>%s</text>" % (b"a" * (65 << 20)))

        def read(path):
            with open(path) as f:
                return f.read()

        ways = [
            ("path", lambda path: Converter.convert_svg(path, ImageSaveOptions(), self.out("o.png"))),
            ("url", lambda path: Converter.convert_svg(Url("file://" + path), ImageSaveOptions(), self.out("o.png"))),
            ("content", lambda path: Converter.convert_svg(read(path), ".", ImageSaveOptions(), self.out("o.png"))),
        ]
        for name, data in texts + [("compressed", gzip.compress(bomb, 1))]:
            path = self.out(name + ".svg")
            with open(path, "wb") as f:
                f.write(data if isinstance(data, bytes) else data.encode())
            with self.assertRaises(RuntimeError) as loaded:
                SVGDocument(path)
            reason = re.match(r"Proxy error\(XmlException\): (.*)$", str(loaded.exception)).group(1)
            for way, convert in ways[:2] if isinstance(data, bytes) else ways:
                with self.subTest(name, way=way):
                    with self.assertRaises(RuntimeError) as refused:
                        convert(path)
                    self.assertEqual(str(refused.exception),
                                     "Proxy error(FormatException): The SVG document can't be read: " + reason)
                    self.assertFalse(os.path.exists(self.out("o.png")))

    def test_documents_edited_past_a_limit_of_the_object_model_are_refused_as_their_text_would_be(self):
        def deep(doc):
            parent = doc.document_element
            for _ in range(257):
                parent = parent.append_child(doc.create_element_ns("http://www.w3.org/2000/svg", "g"))

        edits = [
            ("text", lambda doc: doc.document_element.append_child(doc.create_text_node("a" * 10_000_001)),
             "a text is longer than 10000000 bytes"),
            ("nesting", deep, "elements nest deeper than 256 levels"),
            ("attributes", lambda doc: [doc.document_element.set_attribute("a%d" % i, "") for i in range(65_537)],
             "an element has more than 65536 attributes"),
        ]
        def on_a_device(draw):
            def drawn(doc):
                with ImageDevice(io.BytesIO()) as device:
                    draw(doc, device)
            return drawn

        ways = [
            ("render_to", on_a_device(lambda doc, device: doc.render_to(device))),
            ("renderer", on_a_device(lambda doc, device: SvgRenderer().render(device, doc))),
            ("converter", lambda doc: Converter.convert_svg(doc, ImageSaveOptions(), self.out("e.png"))),
        ]
        for name, edit, reason in edits:
            doc = SVGDocument(SHAPES)
            edit(doc)
            for way, draw in ways:
                with self.subTest(name, way=way):
                    with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(FormatException\): The SVG document "
                                                              r"can't be read: %s \(line \d+\)$" % reason):
                        draw(doc)
        self.assertFalse(os.path.exists(self.out("e.png")))

    def test_references_to_entities_that_no_read_declaration_declares_draw_as_nothing(self):
        # Where a document's declarations are not all read, it may refer to entities that nothing read
        # declares: the object model reads such a reference as nothing, and so is it drawn.
        lime = (0, 255, 0, 255)
        for doctype in ['<!DOCTYPE svg SYSTEM "x.dtd">', '<!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN" "x.dtd">',
                        '<!DOCTYPE svg [<!ENTITY % x SYSTEM "x.dtd"> %x;]>',
                        '<!DOCTYPE svg [<!ENTITY e "<rect width=\'20\' height=\'10\' fill=\'lime\'/>"> '
                        '<!ENTITY % x SYSTEM "x.dtd"> %x;]>']:
            with self.subTest(doctype=doctype):
                row = drawn_rows(doctype, '&e;<rect width="10" height="10" fill="lime"/><text>&secret;</text>')[5]
                self.assertEqual(row[3], lime)
                self.assertEqual(row[17], lime if "ENTITY e" in doctype else CLEAR)
                # Read from a file, as written: in an attribute value the object model keeps the reference as text.
                with open(self.out("u.svg"), "w") as f:
                    f.write('%s<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"><rect width="20" '
                            'height="10" fill="lime" id="&secret;"/></svg>' % doctype)
                Converter.convert_svg(self.out("u.svg"), ImageSaveOptions(), self.out("u.png"))
                with open(self.out("u.png"), "rb") as f:
                    self.assertEqual(read_png(f.read())[2][5][10], lime)
        # An entity that the internal subset declares as a file is never read either: its reference holds nothing.
        body = '<rect width="10" height="10" fill="lime"/>&e;'
        external = '<!DOCTYPE svg [<!ENTITY e SYSTEM "e.svg">]>'
        with open(self.out("e.svg"), "w") as f:
            f.write('<rect x="10" width="10" height="10" fill="lime"/>')
        with open(self.out("x.svg"), "w") as f:
            f.write('%s<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">%s</svg>' % (external, body))
        Converter.convert_svg(self.out("x.svg"), ImageSaveOptions(), self.out("x.png"))
        with open(self.out("x.png"), "rb") as f:
            for row in (read_png(f.read())[2][5], drawn_rows(external, body)[5]):
                self.assertEqual((row[3], row[17]), (lime, CLEAR))

    def test_filters_costly_past_what_is_seen_draw_as_what_is_seen(self):
        # A turbulence's octaves past 24 change no eight-bit channel, and each costs the engine every pixel
        # (2^31 of them took hours); a lighting's kernel unit length of zero or below is one pixel.
        def pixels(primitive):
            return drawn_rows("", '<filter id="f">%s</filter><rect width="20" height="10" fill="lime" '
                              'filter="url(#f)"/>' % primitive)

        turbulence = '<feTurbulence baseFrequency="0.1" numOctaves="%s"/>'
        lighting = '<feDiffuseLighting%s><feDistantLight azimuth="45" elevation="30"/></feDiffuseLighting>'
        for drawn, seen in [(turbulence % "2147483647", turbulence % "24"),
                            (lighting % ' kernelUnitLength="0"', lighting % ""),
                            (lighting % ' kernelUnitLength="-1 1"', lighting % "")]:
            with self.subTest(drawn=drawn):
                self.assertEqual(pixels(drawn), pixels(seen))
        self.assertNotEqual(pixels(turbulence % "24"), pixels(turbulence % "1"))

    def test_style_rules_apply_for_the_media_type_of_the_options(self):
        # What the cascade of the document's computed style takes, drawn for the screen and for print.
        from pexalo.svg.rendering import MediaType

        lime = "rect { fill: lime }"
        imported = '@import url("data:text/css,%s")' % lime.replace(" ", "")
        cases = [  # style element, drawn lime for the screen, for print
            ("@media screen { %s }" % lime, True, False),
            ("@media print { %s }" % lime, False, True),
            ("@MEDIA all and (min-width: 10px) { %s }" % lime, True, True),
            ("@media (min-width: 100px) { %s }" % lime, False, False),
            ("@media screen { @media not print { %s } }" % lime, True, False),
            ("@supports (fill: red) { %s }" % lime, True, True),
            (imported + " print;", False, True),
            (imported + ";", True, True),
            ('@import url("data:,rect{fill:lime}") screen;', False, False),  # text/plain: no sheet, taken in or not
            ("@media screen { @supports (fill: red) { %s } }" % lime, True, False),
            ("@supports (no-such-property: 1) { %s }" % lime, False, False),
        ]
        for media, styled in ((MediaType.SCREEN, 1), (MediaType.PRINT, 2)):
            for case in cases + [('<style media="print">%s</style>' % lime, False, True),
                                 ('<!DOCTYPE svg [<!ENTITY e "<style>@media print { %s }</style>">]>' % lime,
                                  False, True)]:
                sheet = case[0] if case[0].startswith("<") else "<style>%s</style>" % case[0]
                doctype, sheet = (sheet, "&e;") if sheet.startswith("<!DOCTYPE") else ("", sheet)
                svg = ('%s<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">%s'
                       '<rect width="20" height="10" fill="red"/></svg>' % (doctype, sheet))
                with self.subTest(sheet=sheet, media=media.name):
                    options = ImageRenderingOptions()
                    options.css.media_type = media
                    buffer = io.BytesIO()
                    with ImageDevice(options, buffer) as device:
                        SvgRenderer().render(device, SVGDocument(svg, "."))
                    self.assertEqual(read_png(buffer.getvalue())[2][5][5],
                                     (0, 255, 0, 255) if case[styled] else (255, 0, 0, 255))

    def test_sheets_written_for_the_media_keep_every_declaration(self):
        # The engine falls back to an earlier declaration of a property where it can't read a later one;
        # a sheet written again for the media keeps both, as the sheet without conditional rules draws.
        # Names are read in any case, as CSS reads them, where the engine alone would skip FILL.
        lime, other = (0, 255, 0, 255), "@media print { circle { fill: red } }"
        for rule in ["rect { fill: lime; fill: nonsense }", "rect { fill: lime; fill: lab(50% 40 30) }",
                     "@media screen { rect { fill: lime; fill: nonsense } }",
                     "rect { fill: lime; fill: bogus !important }", "@media screen { rect { FILL: lime } }"]:
            for sheet in (rule, other + " " + rule) if rule[0] != "@" else (rule,):
                with self.subTest(sheet=sheet):
                    body = '<style>%s</style><rect width="20" height="10"/>' % sheet
                    self.assertEqual(drawn_rows("", body)[5][5], lime)
                    svg = '<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">%s</svg>' % body
                    Converter.convert_svg(svg, ".", ImageSaveOptions(), self.out("s.png"))
                    with open(self.out("s.png"), "rb") as f:
                        self.assertEqual(read_png(f.read())[2][5][5], lime)

    def test_linked_and_imported_sheets_apply_as_the_computed_style_reads_them(self):
        from pexalo.svg.dom.css import IViewCSS
        from pexalo.svg.rendering import MediaType

        for name, text in [("media.css", "rect { fill: red } @media screen { rect { fill: lime } }"),
                           ("plain.css", "rect { fill: lime }"), ("chain.css", '@import "media.css";')]:
            with open(self.out(name), "w") as f:
                f.write(text)
        cases = [  # ahead of the root, in the root, drawn lime for the screen, for print
            ('<?xml-stylesheet href="plain.css"?>', "", True, True),  # linked without a type
            ('<?xml-stylesheet type="text/css" href="media.css"?>', "", True, False),
            ('<?xml-stylesheet href="plain.css" media="print"?>', "", False, True),
            ("", '<style>@import "chain.css";</style>', True, False),
            ("", '<style>@import "plain.css" print; @import "media.css";</style>', True, False),
            ("", '<style>@import "media.css" print; @import "plain.css";</style>', True, True),
        ]
        for before, inside, screen, printed in cases:
            with open(self.out("d.svg"), "w") as f:
                f.write('%s<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">%s<rect width="20" '
                        'height="10" fill="blue"/></svg>' % (before, inside))
            for media, lime in ((MediaType.SCREEN, screen), (MediaType.PRINT, printed)):
                for source in (self.out("d.svg"), SVGDocument(self.out("d.svg"))):
                    with self.subTest(sheet=before + inside, media=media.name, source=type(source).__name__):
                        options = ImageSaveOptions()
                        options.css.media_type = media
                        Converter.convert_svg(source, options, self.out("d.png"))
                        with open(self.out("d.png"), "rb") as f:
                            pixel = read_png(f.read())[2][5][5]
                        self.assertIn(pixel, [(0, 255, 0, 255)] if lime else [(255, 0, 0, 255), (0, 0, 255, 255)])
            doc = SVGDocument(self.out("d.svg"))
            style = IViewCSS._cast_to(doc.default_view).value.get_computed_style(doc.document_element.last_element_child, None)
            self.assertEqual(style.get_property_value("fill") == "rgb(0, 255, 0)", screen)

    def test_webp_and_tiff_images_of_a_document_are_drawn_with_their_colours(self):
        from pexalo.svg.rendering.image import Compression, ImageFormat

        picture = SVGDocument('<svg xmlns="http://www.w3.org/2000/svg" width="2" height="2"><rect width="2" '
                              'height="2" fill="blue" fill-opacity="0.5"/></svg>', ".")
        site = os.path.join(self.dir, "site")
        os.makedirs(site)
        tiff = ImageSaveOptions(ImageFormat.TIFF)
        tiff.compression = Compression.NONE
        # A picture is told by its bytes, whatever its name or its data URL's type says.
        webp = ImageSaveOptions(ImageFormat.WEBP)
        for name, options in (("a.tiff", tiff), ("a.webp", webp), ("outside.webp", webp), ("b.png", webp),
                              ("c", tiff)):
            Converter.convert_svg(picture, options, os.path.join(self.dir if name == "outside.webp" else site, name))
        with open(os.path.join(site, "a.webp"), "rb") as f:
            encoded = base64.b64encode(f.read()).decode()
        named = [("a.tiff", True), ("a.webp", True), ("data:image/webp;base64," + encoded, True),
                 ("../outside.webp", False)]
        unnamed = [("b.png", True), ("c", True), ("data:image/png;base64," + encoded, True),
                   ("data:;base64," + encoded, True)]
        for images, by_path in [(named, True), (named, False), (unnamed, True), (unnamed, False)]:
            svg = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="40" '
                   'height="10">%s</svg>' % "".join('<image xlink:href="%s" x="%d" width="10" height="10"/>'
                                                    % (href, 10 * i) for i, (href, _) in enumerate(images)))
            with open(os.path.join(site, "doc.svg"), "w") as f:
                f.write(svg)
            source = os.path.join(site, "doc.svg") if by_path else SVGDocument(os.path.join(site, "doc.svg"))
            with self.subTest(source=type(source).__name__, images=images[0][0]):
                Converter.convert_svg(source, ImageSaveOptions(), self.out("i.png"))
                with open(self.out("i.png"), "rb") as f:
                    rows = read_png(f.read())[2]
                for i, (href, drawn) in enumerate(images):
                    pixel = rows[5][10 * i + 5]
                    if drawn:
                        self.assertLessEqual(max(abs(a - b) for a, b in zip(pixel, (0, 0, 255, 128))), 3, href[:20])
                    else:
                        self.assertEqual(pixel, CLEAR)

    def test_drop_shadows_are_drawn_as_the_primitives_they_stand_for(self):
        # A red square at 10..30 with its shadow; pixels inside the square, in the shadow only, beside both.
        red, lime, blue = (255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255)
        sharp = 'dx="4" dy="4" stdDeviation="0" flood-color="lime"'
        cases = [  # primitives, style rules, then the pixels at (15, 15), (32, 32) and (8, 8)
            ("<feDropShadow %s/>" % sharp, "", [red, lime, CLEAR]),
            ('<feDropShadow dx="4" dy="4" stdDeviation="0"/>', "", [red, (0, 0, 0, 255), CLEAR]),
            ('<feDropShadow dx="4" dy="4" stdDeviation="0" class="s"/>', ".s { flood-color: blue }",
             [red, blue, CLEAR]),
            ('<feDropShadow dx="-4" dy="-4" stdDeviation="0" flood-color="lime"/>', "", [red, CLEAR, lime]),
            ('<feDropShadow dx="4" dy="4" stdDeviation="-1" flood-color="lime"/>', "", [red, lime, CLEAR]),
            ('<feDropShadow %s in="SourceAlpha"/>' % sharp, "", [(0, 0, 0, 255), lime, CLEAR]),
            ('<feOffset dx="-4" dy="-4"/><feDropShadow %s/>' % sharp, "", [red, CLEAR, red]),
            ('<feDropShadow %s result="s"/><feOffset in="s" dx="-2" dy="-2"/>' % sharp, "",
             [red, CLEAR, red]),
            ('<feDropShadow %s x="0" y="0" width="31" height="64"/>' % sharp, "", [red, CLEAR, CLEAR]),
            ("&s;", "", [red, lime, CLEAR]),  # the first one, held by an entity's replacement
        ]
        for primitives, rules, pixels in cases:
            with self.subTest(primitives=primitives):
                doc = SVGDocument('<!DOCTYPE svg [<!ENTITY s "<feDropShadow %s/>">]>'
                                  '<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">'
                                  '<style>%s</style><filter id="f" filterUnits="userSpaceOnUse" x="0" y="0" '
                                  'width="40" height="40">%s</filter><rect x="10" y="10" width="20" height="20" '
                                  'fill="red" filter="url(#f)"/></svg>' % (sharp.replace('"', "'"), rules, primitives),
                                  ".")
                buffer = io.BytesIO()
                with ImageDevice(buffer) as device:
                    doc.render_to(device)
                rows = read_png(buffer.getvalue())[2]
                self.assertEqual([rows[15][15], rows[32][32], rows[8][8]], pixels)
                self.assertEqual(doc.get_elements_by_tag_name("feDropShadow").length, 1)  # the document is as it was

    def test_an_element_drawn_through_a_matrix_without_inverse_is_left_out_alone(self):
        # The element under test would draw black at 0..9; the red square at 30..39 is drawn whatever it does.
        red, black = (255, 0, 0, 255), (0, 0, 0, 255)
        kinds = {
            "use": '<use href="#r" %s/>',
            "use of a use": '<defs><use id="u" href="#r" %s/></defs><use href="#u"/>',
            "use in a pattern": '<pattern id="p" width="40" height="40" patternUnits="userSpaceOnUse">'
                                '<use href="#r" %s/></pattern><rect width="40" height="40" fill="url(#p)"/>',
            "clip path": '<clipPath id="c" %s><rect width="40" height="40"/></clipPath>'
                         '<rect width="9" height="9" clip-path="url(#c)"/>',
            "mask": '<mask id="m" %s><rect width="40" height="40" fill="white"/></mask>'
                    '<rect width="9" height="9" mask="url(#m)"/>',
        }
        transforms = [  # written on the element, and whether it is drawn
            ('transform="scale(2,0)"', False),
            ('transform="matrix(0 0 0 0 0 0)"', False),
            ('transform="translate(3) matrix(1 2 2 4 0 0)" style="display: inline !important"', False),
            ('style="transform: scale(0)"', False),
            ('transform="scale(1)" style="transform: scale(0)"', True),  # the attribute is the one drawn
            ('transform="scale(1e-30) scale(1e30)"', True),
        ]
        for kind, template in kinds.items():
            for transform, drawn in transforms:
                with self.subTest(kind=kind, transform=transform):
                    text = ('<svg xmlns="http://www.w3.org/2000/svg" width="40" height="10"><defs><rect id="r" '
                            'width="9" height="9"/></defs>%s<rect x="30" width="9" height="9" fill="red"/></svg>'
                            % (template % transform))
                    rows = drawn_as_it_stays(self, text)
                    self.assertEqual([rows[4][4], rows[4][34]], [black if drawn else CLEAR, red])

    def test_a_pattern_whose_view_box_leaves_no_tile_paints_as_a_disabled_pattern(self):
        # Its fallback colour, its templates and the bounds of the engine's arithmetic. The pattern's tile is
        # 9 x 9 and holds a black square of its size; the square under it is at 0..9 and the red one at 10..19
        # is drawn whatever the pattern does. Pixels 2 and 6 tell a tile drawn from its middle (a view box far
        # narrower than the tile, centred) from a whole one.
        black, green, red = (0, 0, 0, 255), (0, 128, 0, 255), (255, 0, 0, 255)
        tile = 'width="9" height="9" patternUnits="userSpaceOnUse"'
        cases = [  # the pattern's attributes, its templates, the square's paint; the pixels 2 and 6
            ('viewBox="0 0 0 9" preserveAspectRatio="xMinYMax slice"', '', 'fill="url(#p)"', [CLEAR, CLEAR]),
            ('viewBox="0 0 0 9"', '', 'fill="url(#p) green"', [green, green]),
            ('viewBox="0 0 0 9"', '', 'fill="none" stroke="url(#p) green" stroke-width="20"', [green, green]),
            ('xlink:href="#b"', '<pattern id="b" href="#c"/><pattern id="c" viewBox="0 0 0 9"/>',
             'fill="url(#p) green"', [green, green]),
            # the width a drawn pattern takes from a disabled template stays its own
            ('viewBox="0 0 9 9" href="#b" height="9" patternUnits="userSpaceOnUse"',
             '<pattern id="b" viewBox="0 0 0 9" width="9"/>', 'fill="url(#p)"', [black, black]),
            # single precision: the engine reads 1e-46 as zero
            ('viewBox="0 0 1e-46 9" preserveAspectRatio="none"', '', 'fill="url(#p) green"', [green, green]),
            ('viewBox="0 0 1e-20 9" preserveAspectRatio="none"', '', 'fill="url(#p)"', [black, black]),
            ('viewBox="0 0 1e-20 9" preserveAspectRatio="xMinYMin"', '', 'fill="url(#p)"', [black, black]),
            ('viewBox="0 0 1e-12 9"', '', 'fill="url(#p)"', [CLEAR, black]),
            ('viewBox="0 0 9 1e-15" preserveAspectRatio="xMaxYMax"', '', 'fill="url(#p) green"', [CLEAR, CLEAR]),
            ('viewBox="0 0 1e30 9" preserveAspectRatio="none"', '', 'fill="url(#p)"', [CLEAR, CLEAR]),
            # a side centred or put at the end, far narrower than the tile, has no scale in the engine's
            # arithmetic: such a tile is left out
            ('viewBox="0 0 1e-20 9"', '', 'fill="url(#p) green"', [green, green]),
            ('viewBox="0 0 9 1e-16" preserveAspectRatio="xMaxYMax meet"', '', 'fill="url(#p) green"',
             [green, green]),
            ('viewBox="0 0 1e30 9"', '', 'fill="url(#p)"', [CLEAR, CLEAR]),
            ('viewBox="0 0 1e-20 9" width="1" height="1" patternUnits="userSpaceOnUse"', '',
             'fill="url(#p) green"', [green, green]),
            ('viewBox="0 0 1e-20 9" width="1" height="1" patternUnits="objectBoundingBox"', '',
             'fill="url(#p) green"', [green, green]),
        ]
        for pattern, templates, paint, expected in cases:
            with self.subTest(pattern=pattern, templates=templates, paint=paint):
                own = tile if "height=" not in pattern else ""
                text = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                        'width="20" height="10">%s<pattern id="p" %s %s><rect width="9" height="9"/></pattern>'
                        '<rect width="9" height="9" %s/><rect x="10" width="9" height="9" fill="red"/></svg>'
                        % (templates, own, pattern, paint))
                rows = drawn_as_it_stays(self, text)
                self.assertEqual([rows[4][2], rows[4][6], rows[4][14]], expected + [red])

    def test_a_pattern_whose_tile_is_larger_than_the_engines_surfaces_paints_what_the_page_shows(self):
        # The engine refused the whole document for a tile of more than 32767 pixels a side. The tile holds a
        # red square of 5 x 5 at its corner and paints the square at 0..20 x 0..20; the blue one at 20..40 is
        # drawn whatever the pattern does. Pixels (2, 2), (2, 7), (7, 2), (2, 12) and (12, 2) tell the tile's
        # corner, its period along each axis, and the fallback colour.
        red, blue, green = (255, 0, 0, 255), (0, 0, 255, 255), (0, 128, 0, 255)
        square = '<rect width="5" height="5" fill="red"/>'
        wide = [red, CLEAR, CLEAR, red, CLEAR]  # a tile of 100000 x 10: its square repeats down only
        cases = [  # the pattern's attributes and content, its templates, the painted square's paint; the pixels
            ('width="100000" height="10"', square, '', 'fill="url(#p)"', wide),
            ('width="10" height="100000"', square, '', 'fill="url(#p)"', [red, CLEAR, CLEAR, CLEAR, red]),
            ('width="10" height="10" patternTransform="scale(5000)"', square, '', 'fill="url(#p)"', [red] * 5),
            ('width="100000" height="10" viewBox="0 0 100000 10"', square, '', 'fill="url(#p)"', wide),
            ('x="-200000" width="100000" height="10"', square, '', 'fill="url(#p)"', wide),
            # a stroke reaches past the square, here as far as 16 for a miter limit of 4
            ('x="-20" width="100000" height="10"', '<rect x="20" width="5" height="5" fill="red"/>', '',
             'fill="none" stroke="url(#p)" stroke-width="8"', wide),
            # what a use draws takes its paint from the use
            ('width="100000" height="10"', square, '', 'use', wide),
            # a pattern that takes its tile from such a pattern, and the template drawn as well
            ('href="#t"', '', '<pattern id="t" width="100000" height="10" patternUnits="userSpaceOnUse">%s'
             '</pattern><rect x="40" width="9" height="9" fill="url(#t)"/>' % square, 'fill="url(#p)"', wide),
            # what crosses the border of two tiles can't be painted from one cut: the pattern is disabled
            ('x="-99990" width="100000" height="10"', square, '', 'fill="url(#p) green"', [green] * 5),
            ('width="100000" height="10"', square, '', 'fill="none" stroke="url(#p) green" stroke-width="8"',
             [green] * 5),
            ('width="10000" height="10000" patternUnits="objectBoundingBox"', square, '', 'fill="url(#p) green"',
             [green] * 5),
        ]
        for pattern, content, templates, paint, expected in cases:
            with self.subTest(pattern=pattern, templates=templates, paint=paint):
                units = '' if "patternUnits" in pattern or "href" in pattern else 'patternUnits="userSpaceOnUse"'
                painted = ('<defs><rect id="s" width="20" height="20"/></defs><use href="#s" fill="url(#p)"/>'
                           if paint == "use" else '<rect width="20" height="20" %s/>' % paint)
                text = ('<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20">%s<pattern id="p" %s %s>%s'
                        '</pattern>%s<rect x="20" width="20" height="20" fill="blue"/></svg>'
                        % (templates, units, pattern, content, painted))
                rows = drawn_as_it_stays(self, text)
                self.assertEqual([rows[2][2], rows[7][2], rows[2][7], rows[12][2], rows[2][12], rows[10][30]],
                                 expected + [blue])

    def test_a_pattern_whose_tile_is_cut_paints_as_the_sheets_say(self):
        # The tile of 100000 x 10 holds a square of 5 x 5 at its corner, painted on 0..20 x 0..20. Its cut
        # moves the square into a group of another pattern; where a rule would match them otherwise, the
        # pattern is disabled and paints its fallback, green.
        lime, green = (0, 255, 0, 255), (0, 128, 0, 255)
        for sheet, expected in [('.s { fill: lime }', [lime, CLEAR]), ('pattern > rect { fill: lime }', [green] * 2),
                                ('g { fill: blue }', [green] * 2)]:
            with self.subTest(sheet=sheet):
                text = ('<svg xmlns="http://www.w3.org/2000/svg" width="20" height="20"><style>%s</style><pattern '
                        'id="p" patternUnits="userSpaceOnUse" width="100000" height="10"><rect class="s" width="5" '
                        'height="5"/></pattern><rect width="20" height="20" fill="url(#p) green"/></svg>' % sheet)
                rows = drawn_as_it_stays(self, text)
                self.assertEqual([rows[2][2], rows[2][7]], expected)

    def test_a_clip_path_of_a_clip_path_clips_with_it(self):
        # The red square of 40 x 40 shows where every clipping path lets it through; pixels (5, 5), (30, 5),
        # (5, 30) and (30, 30) tell its quarters. Clipping path a lets its left half through, b its top half,
        # c its top left quarter and its bottom right one.
        left, top = '<rect width="20" height="40"/>', '<rect width="40" height="20"/>'
        r = (255, 0, 0, 255)
        cases = [  # the clipping paths; the square's attributes; its four quarters
            ('<clipPath id="a">%s</clipPath><clipPath id="b" clip-path="url(#a)">%s</clipPath>' % (left, top),
             'clip-path="url(#b)"', [r, CLEAR, CLEAR, CLEAR]),
            ('<clipPath id="a">%s</clipPath><clipPath id="b" style="clip-path: url(\'#a\')">%s</clipPath>'
             % (left, top), 'clip-path="url(#b)"', [r, CLEAR, CLEAR, CLEAR]),
            ('<style>#b { clip-path: url(#a) }</style><clipPath id="a">%s</clipPath><clipPath id="b">%s</clipPath>'
             % (left, top), 'style="clip-path: url(#b)"', [r, CLEAR, CLEAR, CLEAR]),
            # a chain: each clips with the next
            ('<clipPath id="c"><rect width="20" height="20"/><rect x="20" y="20" width="20" height="20"/>'
             '</clipPath><clipPath id="a" clip-path="url(#c)"><rect width="40" height="40"/></clipPath>'
             '<clipPath id="b" clip-path="url(#a)">%s</clipPath>' % top, 'clip-path="url(#b)"',
             [r, CLEAR, CLEAR, CLEAR]),
            # read in the user space of the element clipped and over its bounding box
            ('<clipPath id="a">%s</clipPath><clipPath id="b" clip-path="url(#a)">%s</clipPath>' % (left, top),
             'clip-path="url(#b)" transform="translate(20 0)" x="-20"', [CLEAR, r, CLEAR, CLEAR]),
            ('<clipPath id="a" clipPathUnits="objectBoundingBox"><rect x="0.5" width="0.5" height="1"/></clipPath>'
             '<clipPath id="b" clip-path="url(#a)">%s</clipPath>' % top, 'clip-path="url(#b)"',
             [CLEAR, r, CLEAR, CLEAR]),
            # a use of the element clipped draws it clipped so too
            ('<clipPath id="a">%s</clipPath><clipPath id="b" clip-path="url(#a)">%s</clipPath><defs><rect id="q" '
             'width="40" height="40" fill="red" clip-path="url(#b)"/></defs><use xlink:href="#q"/>' % (left, top),
             'display="none"', [r, CLEAR, CLEAR, CLEAR]),
            # a clipping path whose clip-path leads back to it refers to nothing
            ('<clipPath id="a" clip-path="url(#b)">%s</clipPath><clipPath id="b" clip-path="url(#a)">%s</clipPath>'
             % (left, top), 'clip-path="url(#b)"', [r, r, CLEAR, CLEAR]),
            ('<clipPath id="b" clip-path="url(#b)">%s</clipPath>' % top, 'clip-path="url(#b)"',
             [r, r, CLEAR, CLEAR]),
            ('<clipPath id="c" clip-path="url(#a)">%s</clipPath><clipPath id="a" clip-path="url(#b)">%s'
             '</clipPath><clipPath id="b" clip-path="url(#a)">%s</clipPath>' % (top, left, top),
             'clip-path="url(#c)"', [r, CLEAR, CLEAR, CLEAR]),
            # an element of a clipping path is clipped by its own clip-path, in its own user space
            ('<clipPath id="a">%s</clipPath><clipPath id="b"><rect width="40" height="20" clip-path="url(#a)"/>'
             '<rect y="30" width="40" height="10"/></clipPath>' % left, 'clip-path="url(#b)"',
             [r, CLEAR, r, r]),
            ('<clipPath id="a">%s</clipPath><clipPath id="b"><rect width="20" height="40" clip-path="url(#a)" '
             'transform="translate(20 0)"/></clipPath>' % left, 'clip-path="url(#b)"', [CLEAR, r, CLEAR, r]),
            # a use lets through what it covers, whatever the fill its element gives itself
            ('<defs><rect id="s" y="30" width="40" height="10" fill="#800"/></defs><clipPath id="a">%s</clipPath>'
             '<clipPath id="b"><rect width="40" height="20" clip-path="url(#a)"/><use xlink:href="#s"/></clipPath>'
             % left, 'clip-path="url(#b)"', [r, CLEAR, r, r]),
            ('<clipPath id="a" clipPathUnits="objectBoundingBox"><rect width="1" height="0.5"/></clipPath>'
             '<clipPath id="b" clipPathUnits="objectBoundingBox"><rect width="0.5" height="1" '
             'clip-path="url(#a)"/></clipPath>', 'clip-path="url(#b)"', [r, CLEAR, CLEAR, CLEAR]),
            # and both: the elements, then the clipping path's own
            ('<clipPath id="a">%s</clipPath><clipPath id="c"><rect width="40" height="30"/></clipPath>'
             '<clipPath id="b" clip-path="url(#c)"><rect width="40" height="20" clip-path="url(#a)"/>'
             '<rect y="25" width="40" height="15"/></clipPath>' % left, 'clip-path="url(#b)"',
             [r, CLEAR, CLEAR, CLEAR]),
            ('<clipPath id="a"><rect width="20" height="40" clip-path="url(#a)"/></clipPath>', 'clip-path="url(#a)"',
             [r, CLEAR, r, CLEAR]),
            ('<clipPath id="a"><rect width="20" height="40" clip-path="url(#b)"/></clipPath><clipPath id="b">'
             '<rect width="40" height="20" clip-path="url(#a)"/></clipPath>', 'clip-path="url(#a)"',
             [r, CLEAR, r, CLEAR]),
        ]
        for clips, square, expected in cases:
            with self.subTest(clips=clips, square=square):
                text = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                        'width="40" height="40">%s<rect width="40" height="40" fill="red" %s/></svg>'
                        % (clips, square))
                rows = drawn_as_it_stays(self, text)
                self.assertEqual([rows[5][5], rows[5][30], rows[30][5], rows[30][30]], expected)

    def test_sheets_match_what_they_matched_before_clipped_clipping_paths_are_drawn(self):
        # Clipping path b lets the top half through and is clipped by a (the left half) itself, or holds an
        # element clipped by a. Drawing either puts groups and masks into the document; no rule of its sheets
        # may match them, nor match the elements they move otherwise.
        own = '<clipPath id="a"><rect width="20" height="40"/></clipPath><clipPath id="b" clip-path="url(#a)">' \
              '<rect width="40" height="20"/></clipPath>'
        held = '<clipPath id="a"><rect width="20" height="40"/></clipPath><clipPath id="b"><rect width="40" ' \
               'height="20" clip-path="url(#a)"/></clipPath>'
        lime, black = (0, 255, 0, 255), (0, 0, 0, 255)
        cases = [  # the sheet; the clipping paths; the square's attributes; pixels and their colours
            ('.s { fill: lime }', own, 'class="s"', {(5, 5): lime, (30, 5): CLEAR}),
            ('svg > rect { fill: lime }', own, '', {(5, 5): lime, (5, 30): CLEAR}),
            ('rect:nth-child(4) { fill: lime }', own, '', {(5, 5): lime, (5, 30): CLEAR}),
            ('clipPath + rect { fill: lime }', held, '', {(5, 5): lime, (5, 30): CLEAR}),
            ('g { fill: blue }', own, '', {(5, 5): black}),
            ('g { visibility: hidden }', own, 'fill="lime"', {(5, 5): lime}),
            ('mask g { display: none }', held, 'fill="lime"', {(5, 5): lime}),
            ('[transform] { display: none }', own, 'fill="lime"', {(5, 5): lime}),
            # ids that the groups would take
            ('#r-clipped { fill: blue }', own, 'id="r"', {(5, 5): black, (30, 5): CLEAR}),
        ]
        for sheet, clips, square, expected in cases:
            with self.subTest(sheet=sheet):
                text = ('<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40"><style>%s</style>%s'
                        '<rect width="40" height="40" clip-path="url(#b)" %s/></svg>' % (sheet, clips, square))
                rows = drawn_as_it_stays(self, text)
                self.assertEqual({(x, y): rows[y][x] for x, y in expected}, expected)

    def test_clipping_paths_that_refer_on_too_deeply_are_drawn_as_the_engine_draws_them(self):
        # Each clipping path is clipped by the next and holds an element clipped by it, so that its mask would
        # draw the rest again for each: 40 of them would draw 2 ** 40 elements. The last lets the left half of
        # the red square through, which shows at (30, 30) where it is drawn as the standard has it.
        r = (255, 0, 0, 255)
        for depth, expected in [(3, [r, CLEAR]), (40, [r, r])]:
            with self.subTest(depth=depth):
                clips = ''.join('<clipPath id="c%d" clip-path="url(#c%d)"><rect width="40" height="40" '
                                'clip-path="url(#c%d)"/></clipPath>' % (i, i + 1, i + 1) for i in range(depth))
                text = ('<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">%s<clipPath id="c%d">'
                        '<rect width="20" height="40"/></clipPath><rect width="40" height="40" fill="red" '
                        'clip-path="url(#c0)"/></svg>' % (clips, depth))
                rows = drawn_as_it_stays(self, text)
                self.assertEqual([rows[5][5], rows[30][30]], expected)

    def test_an_svg_or_symbol_whose_view_box_has_no_size_draws_nothing(self):
        # What the view's element holds draws black at 0..9; the red square at 10..19 is the root's own.
        black, red = (0, 0, 0, 255), (255, 0, 0, 255)
        square = '<rect width="9" height="9"/>'
        views = {
            "nested svg": '<svg width="9" height="9" viewBox="%s">' + square + '</svg>',
            "symbol": '<defs><symbol id="s" viewBox="%s">' + square + '</symbol></defs><use href="#s" width="9" '
                      'height="9"/>',
            "root": square,
            # a use of what a disabled symbol holds draws it
            "symbol's content": '<defs><symbol id="s" viewBox="%s"><rect id="q" width="9" height="9"/></symbol>'
                                '</defs><use href="#q"/>',
        }
        for kind, body in views.items():
            for box, drawn in [("0 0 0 9", False), ("0 0 9 0", False), ("0 0 0 0", False), ("0 0 &#48; 9", False),
                               ("0 0 9 9", True)]:
                drawn |= kind == "symbol's content"
                with self.subTest(kind=kind, box=box):
                    root = 'viewBox="%s"' % box.replace("9", "20", 1) if kind == "root" else ""
                    text = ('<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10" %s>%s<rect x="10" '
                            'width="9" height="9" fill="red"/></svg>' % (root, body.replace("%s", box)))
                    rows = drawn_as_it_stays(self, text)
                    others = red if drawn or kind != "root" else CLEAR
                    self.assertEqual([rows[4][4], rows[4][14]], [black if drawn else CLEAR, others])

    def test_a_use_clipping_path_or_mask_is_drawn_through_its_transform_property_as_css_weighs_it(self):
        # The use draws black at 0..9, or at 20..29 where its transform moves it there; the red square at 30..39
        # is drawn whatever it does. Sheets reach it from a style element, a linked sheet and an import, and
        # reach a clipping path or a mask in its place as well.
        red, black = (255, 0, 0, 255), (0, 0, 0, 255)
        with open(self.out("zero.css"), "w") as f:
            f.write("use, clipPath, mask { transform: scale(0) }")
        with open(self.out("imports.css"), "w") as f:
            f.write("@import 'zero.css';")
        cases = [  # what comes before the root, the style sheet, the use's attributes; where it draws
            ("", "use, clipPath, mask { transform: scale(0) }", '', None),
            ('<?xml-stylesheet href="zero.css"?>', "", '', None),
            ('<?xml-stylesheet href="imports.css"?>', "", '', None),
            ("", "", 'style="transform: rotate(0deg) scaleY(0)"', None),
            ("", "", 'style="transform: skew(45deg, 45deg)"', None),
            ("", "", 'style="transform: scale(0); transform: bogus(1)"', None),
            ("", "use { transform: scale(0) !important }", 'style="transform: translate(20px)"', None),
            ("", "", 'style="transform: translate(20px)"', 20),
            ("", "", 'style="transform: translate(0.2in)"', 20),
            ("", "", 'style="transform: scale(0); transform: translate(20px) !important"', 20),
            ("", "#u { transform: translate(20px) } use { transform: scale(0) }", 'id="u"', 20),
            ("", "use { transform: scale(0) }", 'transform="translate(20)"', 20),  # the attribute is drawn
            ("", "use { transform: scale(0) }", 'style="transform: scale(0 0)"', None),  # in error: not taken
        ]
        others = {  # in place of the use, kept from drawing by the same sheets
            "clip": '<clipPath id="c"><rect width="40" height="40"/></clipPath><rect width="9" height="9" '
                    'clip-path="url(#c)"/>',
            "mask": '<mask id="m"><rect width="40" height="40" fill="white"/></mask><rect width="9" height="9" '
                    'mask="url(#m)"/>',
        }
        cases += [(before_root, sheet, other, None) for other in others for before_root, sheet, _, _ in cases[:3]]
        for before_root, sheet, attributes, at in cases:
            with self.subTest(before_root=before_root, sheet=sheet, attributes=attributes):
                body = others.get(attributes, '<use href="#r" %s/>' % attributes)
                text = ('%s<svg xmlns="http://www.w3.org/2000/svg" width="40" height="10"><style>%s</style><defs>'
                        '<rect id="r" width="9" height="9"/></defs>%s<rect x="30" width="9" height="9" fill="red"/>'
                        '</svg>' % (before_root, sheet, body))
                rows = drawn_as_it_stays(self, text, self.out("doc.svg"))
                expected = [black if at == 0 else CLEAR, black if at == 20 else CLEAR, red]
                self.assertEqual([rows[4][4], rows[4][24], rows[4][34]], expected)

    def test_a_pattern_whose_view_box_has_no_size_paints_nothing_and_the_rest_is_drawn(self):
        # Drawn whole, where one such pattern made the drawing fail.
        black = (0, 0, 0, 255)
        tile = '<pattern id="p" width="9" height="9" patternUnits="userSpaceOnUse" %s><rect width="9" height="9"/></pattern>'
        cases = [  # the pattern's attributes, what comes before it, how it is painted; whether it paints
            ('viewBox="0 0 0 9"', "", 'fill="url(#p)"', False),
            ('viewBox="0 0 9 0" preserveAspectRatio="none"', "", 'fill="url(#p)"', False),
            ('viewBox="0 0 0 0"', "", 'fill="none" stroke="url(#p)" stroke-width="20"', False),
            ('href="#t"', '<pattern id="t" viewBox="0 0 0 9"/>', 'fill="url(#p)"', False),
            ('xmlns:xlink="http://www.w3.org/1999/xlink" xlink:href="#t"',
             '<pattern id="t" href="#u"/><pattern id="u" viewBox="0 0 0 0"/>', 'fill="url(#p)"', False),
            ('viewBox="0 0 9 9" href="#t"', '<pattern id="t" viewBox="0 0 0 9"/>', 'fill="url(#p)"', True),
            ('viewBox="0 0 -1 9"', "", 'fill="url(#p)"', True),  # in error: drawn as if it had none
        ]
        for attributes, before, paint, paints in cases:
            with self.subTest(attributes=attributes, before=before, paint=paint):
                rows = drawn_rows("", before + tile % attributes + '<rect width="9" height="9" %s/>' % paint)
                self.assertEqual(rows[4][4], black if paints else CLEAR)

    def test_masks_and_filters_on_pdf_pages(self):
        # The upper half of each square shows: masked, or shifted into place by a filter.
        cases = [
            ("mask", '<mask id="m"><rect width="8" height="4" fill="#fff"/></mask>'
                     '<rect width="8" height="8" fill="purple" mask="url(#m)"/>'),
            ("filter", '<filter id="f" filterUnits="userSpaceOnUse" x="0" y="0" width="8" height="8">'
                       '<feOffset dy="-4"/></filter>'
                       '<rect y="4" width="8" height="4" fill="purple" filter="url(#f)"/>'),
        ]
        for name, body in cases:
            with self.subTest(case=name):
                doc = SVGDocument('<svg xmlns="http://www.w3.org/2000/svg" width="72" height="72" '
                                  'viewBox="0 0 8 8">%s</svg>' % body, ".")
                path = self.out(name + ".pdf")
                with PdfDevice(path) as device:
                    doc.render_to(device)
                page = pdf_page_png(path)
                if page is None:
                    self.skipTest("pdftoppm is not installed")
                rows = read_png(page)[2]  # 96 dpi: the page is 72 x 72 px, drawn as an image
                for (x, y), want in [((36, 18), PURPLE[:3]), ((36, 54), (255, 255, 255))]:
                    self.assertLessEqual(max(abs(a - b) for a, b in zip(rows[y][x][:3], want)), 2, (x, y))

    def test_several_documents_make_several_pages(self):
        wide = SVGDocument('<svg xmlns="http://www.w3.org/2000/svg" width="192" height="96"/>', ".")
        with PdfDevice(self.out("two.pdf")) as device:
            SvgRenderer().render(device, [SVGDocument(SHAPES), wide])
        pages = pdf_pages(self.out("two.pdf"))
        if pages is None:
            self.skipTest("pdfinfo is not installed")
        self.assertEqual(pages, [(90.0, 60.0), (144.0, 72.0)])

    def test_time_limits(self):
        doc = SVGDocument(SHAPES)
        with ImageDevice(self.out("t.png")) as device:
            with self.assertRaisesRegex(RuntimeError, r"TimeoutException"):
                SvgRenderer().render(device, doc, 0)
            with self.assertRaisesRegex(RuntimeError, r"ArgumentOutOfRangeException"):
                SvgRenderer().render(device, doc, -5)
            SvgRenderer().render(device, doc, 10_000)
            SvgRenderer().render(device, doc, datetime.timedelta(days=10_000_000))  # further than the clock counts
        self.assertTrue(os.path.exists(self.out("t.png")))

    def test_resolution_scales_raster_pages(self):
        options = ImageSaveOptions()
        options.horizontal_resolution = Resolution.from_dots_per_inch(192.0)
        options.vertical_resolution = Resolution.from_dots_per_inch(48.0)
        self.assertEqual(str(options.horizontal_resolution), "192dpi")
        # a resolution reads back as it was given, in its own unit
        for given, text in [(Resolution.from_dots_per_centimeters(10.0), "10dpcm"),
                            (Resolution.from_dots_per_pixel(2.0), "2dppx")]:
            for options_type in (ImageSaveOptions, RenderingOptions):
                spare = options_type()
                spare.vertical_resolution = given
                self.assertEqual(str(spare.vertical_resolution), text)
        Converter.convert_svg(SHAPES, options, self.out("r.png"))
        with open(self.out("r.png"), "rb") as f:
            self.assertEqual(read_png(f.read())[:2], (240, 40))
        with self.assertRaisesRegex(RuntimeError, r"ArgumentOutOfRangeException"):
            options.horizontal_resolution = Resolution.from_dots_per_inch(0.0)
        # None is no resolution set: it reads back as None and draws at the default, 96 dpi
        for options in (ImageSaveOptions(), ImageRenderingOptions(), XpsRenderingOptions()):
            with self.subTest(options=type(options).__name__):
                options.horizontal_resolution = None
                options.vertical_resolution = Resolution.from_dots_per_inch(48.0)
                self.assertIsNone(options.horizontal_resolution)
                self.assertIsNone(RenderingOptions.horizontal_resolution.__get__(options))
                if isinstance(options, ImageSaveOptions):
                    Converter.convert_svg(SHAPES, options, self.out("none.png"))
                    with open(self.out("none.png"), "rb") as f:
                        self.assertEqual(read_png(f.read())[:2], (120, 40))

    def test_antialiasing_can_be_turned_off_for_documents(self):
        # Round shapes, a slanted stroke that asks for geometric precision, and text: without antialiasing
        # every pixel is covered or not.
        markup = ('<svg xmlns="http://www.w3.org/2000/svg" width="60" height="40">'
                  '<circle cx="20" cy="20" r="13.3"/><path d="M30 5 L58 35" stroke="black" stroke-width="2.5"'
                  ' shape-rendering="geometricPrecision"/><text x="30" y="35" font-size="14"'
                  ' style="text-rendering: geometricPrecision">Ag</text></svg>')

        def by_converter(antialias):
            options = ImageSaveOptions()
            options.use_antialiasing = antialias
            Converter.convert_svg(SVGDocument(markup, "."), options, self.out("a.png"))
            with open(self.out("a.png"), "rb") as f:
                return f.read()

        def by_device(antialias):
            options = ImageRenderingOptions()
            options.use_antialiasing = antialias
            buffer = io.BytesIO()
            with ImageDevice(options, buffer) as device:
                SVGDocument(markup, ".").render_to(device)
            return buffer.getvalue()

        for render in (by_converter, by_device):
            with self.subTest(render=render.__name__):
                pictures = {}
                for antialias in (True, False, True):  # the host keeps the document: not left crisp
                    rows = read_png(render(antialias))[2]
                    pictures[antialias] = rows
                    alphas = {p[3] for row in rows for p in row}
                    self.assertEqual(alphas == {0, 255}, not antialias)
                    self.assertEqual(rows[20][20][3], 255)
                covered = [sum(p[3] > 127 for row in pictures[a] for p in row) for a in (True, False)]
                self.assertLess(abs(covered[0] - covered[1]), covered[0] // 20)  # the same shapes

    def test_hinting_is_refused_for_documents(self):
        options = ImageRenderingOptions()
        options.text.use_hinting = True
        with ImageDevice(options, io.BytesIO()) as device:
            with self.assertRaisesRegex(RuntimeError, r"NotSupportedException\): Font hinting"):
                SVGDocument(SHAPES).render_to(device)

    def test_page_sizing(self):
        options = ImageSaveOptions()
        options.page_setup.any_page = Page(Size(px(200), px(100)), Margin(px(10), px(10), px(10), px(10)))
        # (sizing, page size, a pixel that tells the layout apart, its colour)
        for sizing, size, (x, y), colour in [
            (SizingType.CROP, (200, 100), (70, 50), ORANGE),        # natural size from the margin's corner
            (SizingType.CONTAIN, (200, 100), (100, 50), ORANGE),    # scaled by 1 and centred
            (SizingType.SCALE_CONTENT, (200, 100), (30, 50), GREEN),  # stretched 1.5 x 1
            (SizingType.FIT_CONTENT, (140, 100), (70, 50), ORANGE),  # the page fits the content
        ]:
            with self.subTest(sizing=sizing):
                options.page_setup.sizing = sizing
                Converter.convert_svg(SHAPES, options, self.out("p.png"))
                with open(self.out("p.png"), "rb") as f:
                    width, height, rows = read_png(f.read())
                self.assertEqual((width, height), size)
                self.assertEqual(rows[y][x], colour)
                self.assertEqual(rows[5][5], CLEAR)  # the margin
        # The page read back is the page held: editing it changes the next rendering.
        options.page_setup.any_page.size = Size(px(50), px(40))
        options.page_setup.sizing = SizingType.CROP
        Converter.convert_svg(SHAPES, options, self.out("p.png"))
        with open(self.out("p.png"), "rb") as f:
            self.assertEqual(read_png(f.read())[:2], (50, 40))

    def test_the_documents_page_rules_win_when_given_priority(self):
        from pexalo.svg.rendering import AtPagePriority

        # (@page rules, page of the 2nd of two documents too, (width, height) of each, corner of the drawing)
        cases = [
            ("@page { size: 40px 20px; margin: 1px 2px }", (40, 20), (40, 20), (2, 1)),
            ("@page { size: 1in 0.5in }", (96, 48), (96, 48), (3, 3)),
            ("@page { size: A5 landscape }", (794, 560), (794, 560), (3, 3)),
            ("@page { size: landscape; margin: 10% 20% }", (50, 30), (50, 30), (10, 3)),  # the set-up's size
            ("@page { size: auto } @page :first { size: 25px 12px }", (25, 12), (30, 50), (3, 3)),
            ("@page :left { size: 22px } @page :right { size: 24px }", (24, 24), (22, 22), (3, 3)),
            ("@page wide { size: 60px } @page { size: -5px; margin: 2em }", (30, 50), (30, 50), (3, 3)),
            ("@page { margin: -2px 1px }", (30, 50), (30, 50), (1, 3)),
            ("@page { margin: 4px !important } @page :first { margin: 1px }", (30, 50), (30, 50), (4, 4)),
            ("@media print { @page { size: 60px } }", (30, 50), (30, 50), (3, 3)),
            # Rules for the screen, met through @media, @supports and imports, and those of other media.
            ("@media screen { @supports (fill: red) { @page { size: 60px } } }", (60, 60), (60, 60), (3, 3)),
            ("@supports (no-such-property: 1) { @page { size: 60px } }", (30, 50), (30, 50), (3, 3)),
            ('@import "page.css";', (60, 60), (60, 60), (3, 3)),
            ('@import "page.css" print;', (30, 50), (30, 50), (3, 3)),
            ('@import "screen.css";', (60, 60), (60, 60), (3, 3)),
            ('@import "print.css" screen;', (30, 50), (30, 50), (3, 3)),
            ('@import "chain.css" screen, print;', (60, 60), (60, 60), (3, 3)),
        ]
        for name, text in [("page.css", "@page { size: 60px }"), ("screen.css", "@media screen { @page { size: 60px } }"),
                           ("print.css", "@media print { @page { size: 60px } }"), ("chain.css", '@import "screen.css";')]:
            with open(self.out(name), "w") as f:
                f.write(text)
        for rules, first, second, corner in cases:
            with self.subTest(rules=rules):
                svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10"><style>%s</style>'
                       '<rect width="20" height="10" fill="purple"/></svg>' % rules)
                for priority in (AtPagePriority.OPTIONS_PRIORITY, AtPagePriority.CSS_PRIORITY):
                    options = ImageSaveOptions()
                    options.page_setup.any_page = Page(Size(px(30), px(50)), Margin(px(3), px(3), px(3), px(3)))
                    options.page_setup.at_page_priority = priority
                    with ImageDevice(options, self.out("p.png")) as device:
                        SvgRenderer().render(device, [SVGDocument(svg, self.out("d.svg"))] * 2)
                    pages = []
                    for name in ("p.png", "p_2.png"):
                        with open(self.out(name), "rb") as f:
                            pages.append(read_png(f.read()))
                    if priority == AtPagePriority.OPTIONS_PRIORITY:
                        self.assertEqual([page[:2] for page in pages], [(30, 50)] * 2)
                        continue
                    self.assertEqual([page[:2] for page in pages], [first, second])
                    x, y = corner
                    rows = pages[0][2]
                    self.assertEqual((rows[y][x], rows[y - 1][x], rows[y][x - 1]), (PURPLE, CLEAR, CLEAR))

    def test_pages_too_large_for_a_raster_say_their_size(self):
        for side, shown in [(3e9, "3000000000"), (1e30, "1e+30"), (1e300, "1e+300")]:
            with self.subTest(side=side):
                options = ImageSaveOptions()
                options.page_setup.any_page = Page(Size(px(side), px(side)))
                with self.assertRaisesRegex(RuntimeError, r"The page of %s x %s pixels is too large" % (
                        re.escape(shown), re.escape(shown))):
                    Converter.convert_svg(SHAPES, options, self.out("big.png"))

    def test_page_sizes_that_are_no_size_are_refused(self):
        nan, inf = float("nan"), float("inf")
        for width, height in [(-10, -10), (nan, 10), (10, nan), (nan, nan), (-inf, 10), (0, 10), (10, -1)]:
            with self.subTest(width=width, height=height):
                options = ImageSaveOptions()
                options.page_setup.any_page = Page(Size(px(width), px(height)))
                with self.assertRaisesRegex(RuntimeError, r"ArgumentOutOfRangeException\): The page size must be"):
                    Converter.convert_svg(SHAPES, options, self.out("s.png"))
        options = ImageSaveOptions()
        options.page_setup.any_page = Page(Size(px(0), px(0)))  # no size: the document's own
        Converter.convert_svg(SHAPES, options, self.out("s.png"))
        with open(self.out("s.png"), "rb") as f:
            self.assertEqual(read_png(f.read())[:2], (120, 80))

    def test_margins_that_leave_no_room(self):
        options = ImageSaveOptions()
        options.page_setup.any_page = Page(Size(px(20), px(20)), Margin(px(10), px(0), px(10), px(0)))
        with self.assertRaisesRegex(RuntimeError, r"ArgumentOutOfRangeException\): The page margins leave no room"):
            Converter.convert_svg(SHAPES, options, self.out("m.png"))


def linked(href):
    return SVGDocument('<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"><a href="%s">'
                       '<rect width="1" height="1"/></a></svg>' % href, ".")


class LinkedPdfTest(unittest.TestCase):
    """A PDF page is drawn again for every file made of it, and neither that nor freeing the page may touch
    freed memory, links on the page or not (whether it does depends on the heap, so each way runs a few
    rounds in one process, with links of several kinds and lengths)."""

    HREFS = ["#x", "x", "", "http://a", "http://a.example/#x", "file:///a", "mailto:a", "a.svg#" + "y" * 300]

    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)

    def files(self, way, doc):
        """The PDF files that one way of drawing `doc` writes."""
        path = os.path.join(self.dir, "o.pdf")
        if way == "converter":
            Converter.convert_svg(doc, PdfSaveOptions(), path)
            with open(path, "rb") as f:
                return [f.read()]
        if way == "png then pdf":
            Converter.convert_svg(doc, ImageSaveOptions(), os.path.join(self.dir, "o.png"))
            return self.files("converter", doc)
        buffer = io.BytesIO()
        if way == "renderer":
            SvgRenderer().render(PdfDevice(buffer), doc)
            return [buffer.getvalue()]
        with PdfDevice(buffer) as device:
            doc.render_to(device)
            if way == "flushed":
                device.flush()  # a whole file of the open page, then the final one
                partial = buffer.getvalue()
        return [partial, buffer.getvalue()] if way == "flushed" else [buffer.getvalue()]

    def test_pages_with_links_are_drawn_again_and_freed(self):
        for way in ("converter", "png then pdf", "renderer", "render_to", "flushed"):
            for href in self.HREFS:
                with self.subTest(way=way, href=href):
                    for _ in range(3):
                        for data in self.files(way, linked(href)):
                            self.assertTrue(data.startswith(b"%PDF-"))
                            self.assertIn(b"%%EOF", data[-8:])


class BrushTest(unittest.TestCase):
    def test_brushes_and_matrix_of_the_graphic_context(self):
        buffer = io.BytesIO()
        with ImageDevice(buffer) as device:
            factory = IDrawingFactory._cast_to(device).value
            context = device.graphic_context
            context.fill_brush = factory.create_solid_brush(Color.from_argb(255, 255, 0, 0))
            context.transformation_matrix = factory.create_matrix(1.0, 0.0, 0.0, 1.0, 10.0, 0.0)
            device.begin_page(SizeF(30.0, 10.0))
            device.add_rect(RectangleF(0.0, 0.0, 10.0, 10.0))
            device.fill(FillRule.NONZERO)
        rows = read_png(buffer.getvalue())[2]
        self.assertEqual((rows[5][5], rows[5][15], rows[5][25]), (CLEAR, (255, 0, 0, 255), CLEAR))


if __name__ == "__main__":
    unittest.main()
