"""Builds a small picture with the element builders: shapes filled from a gradient, a drop shadow filter
and a line of text; saves it as SVG and converts it to PNG.

    python3 examples/builder_picture.py [output-folder]
"""
import os
import sys

from pexalo import svg
from pexalo.graphix import Color
from pexalo.svg import builder as b
from pexalo.svg.converters import Converter
from pexalo.svg.rendering.image import ImageFormat
from pexalo.svg.saving import ImageSaveOptions

PX = b.LengthType.PX
PERCENT = b.LengthType.PERCENTAGE


def add(parent, element):
    parent.append_child(element)
    return element


def picture():
    doc = svg.SVGDocument()
    root = doc.root_element
    size = b.SVGSVGElementBuilder()
    size.attribute("width", "320")
    size.attribute("height", "200")
    size.attribute("viewBox", "0 0 320 200")
    size.build(root)  # an element that exists takes the builder's attributes

    defs = add(root, b.SVGDefsElementBuilder().build(doc))

    gradient = b.SVGLinearGradientElementBuilder().x1(0.0, PERCENT).y1(0.0, PERCENT).x2(100.0, PERCENT)
    gradient = gradient.y2(100.0, PERCENT)
    gradient.attribute("id", "sky")
    sky = add(defs, gradient.build(doc))
    for offset, colour in ((0.0, Color.from_argb(255, 64, 156, 255)), (100.0, Color.from_argb(255, 255, 94, 135))):
        stop = b.SVGStopElementBuilder().offset(offset, b.StopUnitType.PERCENTAGE)
        stop.attribute("stop-color", b.ColorBuilder().color(colour).build())
        add(sky, stop.build(doc))

    shadow = b.SVGFilterElementBuilder().filter_units(b.CoordinateUnits.OBJECT_BOUNDING_BOX)
    shadow.attribute("id", "shadow")
    for name, value in (("x", "-20%"), ("y", "-20%"), ("width", "150%"), ("height", "150%")):
        shadow.attribute(name, value)
    shadow = add(defs, shadow.build(doc))
    blur = b.SVGFEGaussianBlurElementBuilder().std_deviation(3.0, None)
    blur.attribute("in", "SourceAlpha")
    blur.attribute("result", "blur")
    add(shadow, blur.build(doc))
    offset = b.SVGFEOffsetElementBuilder().dx(4.0).dy(4.0)
    offset.attribute("in", "blur")
    offset.attribute("result", "moved")
    add(shadow, offset.build(doc))
    merge = add(shadow, b.SVGFEMergeElementBuilder().build(doc))
    for source in ("moved", "SourceGraphic"):
        node = b.SVGFEMergeNodeElementBuilder()
        node.attribute("in", source)
        add(merge, node.build(doc))

    group = b.SVGGElementBuilder()
    group.attribute("filter", b.FilterValueListBuilder().filter_id("shadow").build())
    group = add(root, group.build(doc))

    fill = b.PaintBuilder().paint_server_id("sky", None).build()
    card = b.SVGRectElementBuilder().rx(16.0, PX).ry(16.0, PX)
    for name, value in (("x", "20"), ("y", "20"), ("width", "180"), ("height", "120"), ("fill", fill)):
        card.attribute(name, value)
    add(group, card.build(doc))

    sun = b.SVGCircleElementBuilder().cx(250.0, PX).cy(70.0, PX).r(36.0, PX)
    sun.attribute("fill", b.PaintBuilder().color(Color.from_argb(255, 255, 200, 40)).build())
    add(group, sun.build(doc))

    wave = b.PathBuilder().m(20.0, 170.0).c(80.0, 130.0, 140.0, 210.0, 200.0, 170.0).s(260.0, 140.0, 300.0, 170.0)
    path = b.SVGPathElementBuilder()
    path.attribute("d", wave.build())
    path.attribute("fill", "none")
    path.attribute("stroke", "#2b2d42")
    path.attribute("stroke-width", "6")
    path.attribute("stroke-linecap", "round")
    add(root, path.build(doc))

    text = b.SVGTextElementBuilder()
    for name, value in (("x", "36"), ("y", "90"), ("font-family", "sans-serif"), ("font-size", "22"),
                        ("fill", "white")):
        text.attribute(name, value)
    label = add(root, text.build(doc))  # over the shadowed card, not in it: it stays text on PDF pages
    label.text_content = "Hello, builder"
    return doc


def main(folder):
    os.makedirs(folder, exist_ok=True)
    doc = picture()
    svg_path = os.path.join(folder, "builder_picture.svg")
    png_path = os.path.join(folder, "builder_picture.png")
    doc.save(svg_path)
    print("wrote", svg_path)
    Converter.convert_svg(svg_path, ImageSaveOptions(ImageFormat.PNG), png_path)
    print("wrote", png_path)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
