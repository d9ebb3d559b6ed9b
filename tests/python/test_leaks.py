"""Repeated calls that succeed and calls that fail, in every area, leave nothing behind: the count of live
managed handles returns to where it started, arguments keep their reference counts, results are held by
the caller alone, and the resident memory of many more rounds stays where a few rounds left it."""
import gc
import io
import os
import sys
import tempfile
import unittest

import _pexalo_testctl as testctl
import pexalo.svg as svg
import pexalo.svg.builder as builder
from pexalo.graphix import RectangleF, SizeF
from pexalo.svg.converters import Converter
from pexalo.svg.dom.events import Event
from pexalo.svg.dom.xpath import XPathResultType
from pexalo.svg.drawing import FillRule
from pexalo.svg.imagevectorization import ImageVectorizer
from pexalo.svg.net import ByteArrayContent, StreamContent
from pexalo.svg.rendering import SvgRenderer
from pexalo.svg.rendering.image import ImageDevice
from pexalo.svg.rendering.pdf import PdfDevice
from pexalo.svg.saving import ImageSaveOptions, PdfSaveOptions

from test_render_convert import solid_png

SVG = ('<svg xmlns="http://www.w3.org/2000/svg" width="8" height="6">'
       '<rect id="r" width="4" height="4" style="fill: red"/><g id="g"><circle r="1"/></g></svg>')
FOLDER = tempfile.mkdtemp()
PNG = solid_png(3, 3, (0, 0, 255))


def fails(call, *args):
    """Runs a call that has to fail, and hands back its error."""
    try:
        call(*args)
    except Exception as e:
        return e
    raise AssertionError("%r did not fail" % (call,))


class Broken(io.RawIOBase):
    def readable(self):
        return True

    def writable(self):
        return True

    def readinto(self, b):
        raise LookupError("broken")

    def write(self, b):
        raise LookupError("broken")


def dom(text):
    doc = svg.SVGDocument(text, ".")
    root = doc.document_element
    root.set_attribute("data-x", "1")
    found = doc.query_selector_all("rect, circle")
    clone = root.clone_node(True)
    fails(doc.query_selector, "[[")
    fails(doc.create_element, "no spaces")
    fails(root.append_child, None)
    return found, clone


def css(text):
    doc = svg.SVGDocument(text, ".")
    style = svg.SVGElement._cast_to(doc.get_element_by_id("r")).value.style
    style.set_property("stroke", "blue", "important")
    style.css_text = "fill: green; opacity: 0.5"
    fails(style.set_property, None, "x")
    return style.get_property_value("opacity"), doc.style_sheets


def xpath(text):
    doc = svg.SVGDocument(text, ".")
    resolver = doc.create_ns_resolver(doc.document_element)
    result = doc.evaluate("//*[@id]", doc, resolver, XPathResultType.ORDERED_NODE_SNAPSHOT, None)
    fails(doc.evaluate, "//[", doc, resolver, XPathResultType.ANY, None)
    return result


def events(text):
    doc = svg.SVGDocument(text, ".")
    listener = testctl.make("event_listener", "leak/x", svg.dom.events.IEventListener)
    rect = doc.get_element_by_id("r")
    rect.add_event_listener("ping", listener)
    event = Event("ping")
    event.init_event("ping", True, True)
    rect.dispatch_event(event)
    fails(rect.dispatch_event, None)
    return event


def render(text):
    doc = svg.SVGDocument(text, ".")
    out = io.BytesIO()
    with ImageDevice(out) as device:
        SvgRenderer().render(device, [doc, doc][:1])
    device = PdfDevice(io.BytesIO())
    device.begin_page(SizeF(8.0, 6.0))
    device.add_rect(RectangleF(0.0, 0.0, 2.0, 2.0))
    device.fill(FillRule.NONZERO)
    fails(device.begin_page, SizeF(-1.0, 1.0))
    del device  # freed in the middle of a document
    fails(SvgRenderer().render, ImageDevice(Broken()), doc)
    fails(SvgRenderer().render, ImageDevice(io.BytesIO()), [doc, None])
    return out.getvalue()


def convert(text):
    doc = svg.SVGDocument(text, ".")
    Converter.convert_svg(doc, ImageSaveOptions(), os.path.join(FOLDER, "c.png"))
    Converter.convert_svg(text, ".", PdfSaveOptions(), os.path.join(FOLDER, "c.pdf"))
    fails(Converter.convert_svg, doc, ImageSaveOptions(), os.path.join(FOLDER, "missing", "c.png"))
    fails(Converter.convert_svg, "<svg", ".", ImageSaveOptions(), os.path.join(FOLDER, "bad.png"))


def save(text):
    doc = svg.SVGDocument(io.BytesIO(text.encode()), ".")
    doc.save(os.path.join(FOLDER, "s.svg"))
    fails(doc.save, os.path.join(FOLDER, "missing", "s.svg"))
    fails(svg.SVGDocument, Broken(), ".")
    return svg.SVGDocument(os.path.join(FOLDER, "s.svg"))


def net(text):
    content = ByteArrayContent(text.encode())
    read = content.read_as_stream().read()
    streamed = StreamContent(io.BytesIO(text.encode())).read_as_string()
    fails(StreamContent(Broken()).read_as_string)
    fails(svg.Url, "no scheme")
    return read, streamed, svg.Url("http://example.test/a/../b?q#f").href


def build(text):
    doc = svg.SVGDocument(text, ".")
    rect = builder.SVGRectElementBuilder()
    builder.ISVGElementBuilder._cast_to(rect).value.attribute("width", "10")
    made = rect.build(doc)
    lengths = builder.SVGBuilderExtensions.format_svg_lengths([1.0, 2.5], builder.LengthType.PX)
    fails(builder.SVGBuilderExtensions.format_svg_lengths, [1.0, "x"], builder.LengthType.PX)
    fails(builder.SVGBuilderExtensions.format_svg_lengths, [float("nan")], builder.LengthType.PX)
    return made, lengths


def vectorize(text):
    doc = ImageVectorizer().vectorize(io.BytesIO(PNG))
    fails(ImageVectorizer().vectorize, io.BytesIO(b"not an image"))
    return doc


def collections(text):
    doc = svg.SVGDocument(text, ".")
    nodes = doc.document_element.child_nodes
    items = [nodes[i] for i in range(nodes.length)]
    strings = list(svg.datatypes.SVGStringList(iter(["a", "b"])))
    fails(lambda: list(svg.datatypes.SVGStringList(iter(["a", 1]))))
    fails(lambda: nodes[99])
    return items, strings


AREAS = [dom, css, xpath, events, render, convert, save, net, build, vectorize, collections]


def resident_bytes():
    with open("/proc/self/statm") as f:
        return int(f.read().split()[1]) * os.sysconf("SC_PAGE_SIZE")


def settled():
    for _ in range(3):
        gc.collect()


class LeakTest(unittest.TestCase):
    @classmethod
    def tearDownClass(cls):
        for name in os.listdir(FOLDER):
            os.remove(os.path.join(FOLDER, name))
        os.rmdir(FOLDER)

    def test_repeated_calls_leave_nothing_behind(self):
        text = "".join(SVG)  # an argument of our own, whose count is watched
        for area in AREAS:
            with self.subTest(area=area.__name__):
                area(text)  # first use: engines load, caches fill
                settled()
                handles, text_refs = testctl.live_handles(), sys.getrefcount(text)
                for _ in range(5):
                    result = area(text)
                    results = list(result) if isinstance(result, tuple) else [result]
                    del result
                    for item in results:
                        if item is not None and not isinstance(item, str):
                            self.assertEqual(sys.getrefcount(item), 3, item)  # `results`, `item`, the call
                    del results, item
                settled()
                self.assertEqual((testctl.live_handles(), sys.getrefcount(text)), (handles, text_refs))

    @unittest.skipIf("libasan" in os.environ.get("LD_PRELOAD", ""),
                     "the address sanitizer holds freed memory in its quarantine")
    def test_resident_memory_stays_flat(self):
        text = "".join(SVG)

        def rounds(count):
            for _ in range(count):
                for area in AREAS:
                    area(text)
            settled()
            return resident_bytes()

        # What allocators and the runtime's caches and tables keep once warm settles within the first hundred
        # rounds or so (about 1 MiB); from then on a round leaves nothing behind.
        rounds(100)
        warm = rounds(20)
        grown = rounds(100) - warm
        self.assertLess(grown, 1 << 20, "%d bytes more after 100 more rounds" % grown)


    @unittest.skipIf("libasan" in os.environ.get("LD_PRELOAD", ""),
                     "the address sanitizer holds freed memory in its quarantine")
    def test_states_kept_beside_an_element_go_with_it(self):
        """What the runtime keeps for an element outside its tree (an svg element's zoom and pan, an
        override style, listeners) goes once the element does: made and dropped in a loop, it costs no
        memory for ever."""
        doc = svg.SVGDocument(SVG, ".")
        listener = testctl.make("event_listener", "leak/state", svg.dom.events.IEventListener)

        def svg_element():
            return svg.SVGSVGElement._cast_to(doc.create_element_ns("http://www.w3.org/2000/svg", "svg")).value

        def view(e):
            e.current_scale = 2.0
            return e.current_translate

        cases = [
            ("zoom and pan", view),
            ("override style", lambda e: doc.get_override_style(e, None).set_property("fill", "red", "")),
            ("listeners", lambda e: e.add_event_listener("ping", listener)),
        ]
        for name, keep in cases:
            with self.subTest(state=name):
                def made(count):
                    for _ in range(count):
                        keep(svg_element())
                    settled()
                    return resident_bytes()

                made(20000)
                warm = made(20000)
                grown = made(60000) - warm
                self.assertLess(grown, 2 << 20, "%d bytes more after 60,000 more elements" % grown)

if __name__ == "__main__":
    unittest.main()
