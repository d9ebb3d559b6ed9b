"""The SVG optimizer: each switch makes its own change, and the picture drawn before and after is the
same."""
import io
import os
import re
import shutil
import tempfile
import unittest
import urllib.parse

import pexalo.svg
from pexalo.svg.dom import Element
from pexalo.svg.converters import Converter
from pexalo.svg.rendering.image import ImageDevice
from pexalo.svg.saving import ImageSaveOptions
from pexalo.svg.toolkit.optimizers import SVGOptimizationOptions, SVGOptimizer, SVGPathOptimizationOptions

import render_support

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "toolkit")
SWITCHES = ["collapse_groups", "remove_descriptions", "remove_empty_attributes", "remove_empty_containers",
            "remove_empty_text", "remove_hidden_elements", "remove_metadata", "remove_unused_namespaces",
            "remove_unused_defs", "remove_useless_stroke_and_fill", "clean_list_of_values",
            "remove_indents_and_line_breaks"]


def fixture(name):
    return os.path.join(FIXTURES, name)


def only(switch):
    """Options with one switch on; the path options only for "paths"."""
    o = SVGOptimizationOptions()
    for name in SWITCHES:
        setattr(o, name, name == switch)
    if switch != "paths":
        o.path_optimization_options = None
    return o


def markup(doc):
    return doc.document_element.outer_html


def paths(doc):
    """The attributes of each path element, in document order."""
    return [dict(re.findall(r'([\w:-]+)="([^"]*)"', attrs)) for attrs in re.findall(r"<path\b([^>]*)>", markup(doc))]


class OptimizerTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)

    def picture(self, source, name):
        out = os.path.join(self.folder, name)
        if isinstance(source, str):
            Converter.convert_svg(source, ImageSaveOptions(), out)
        else:  # a document as it now stands, by its markup
            Converter.convert_svg(content=markup(source), base_uri=FIXTURES + "/", options=ImageSaveOptions(),
                                  output_path=out)
        with open(out, "rb") as f:
            return render_support.read_png(f.read())

    def picture_of_markup(self, text, name):
        out = os.path.join(self.folder, name)
        Converter.convert_svg(content=text, base_uri=FIXTURES + "/", options=ImageSaveOptions(), output_path=out)
        with open(out, "rb") as f:
            return render_support.read_png(f.read())

    def assert_same_picture(self, path, doc):
        self.assert_same_pixels(self.picture(path, "before.png"), self.picture(doc, "after.png"))

    def assert_same_pixels(self, picture_before, picture_after):
        (w0, h0, before), (w1, h1, after) = picture_before, picture_after
        self.assertEqual((w0, h0), (w1, h1))
        def premultiplied(pixel):
            return [c * pixel[3] / 255 for c in pixel[:3]] + [pixel[3]]
        differing = sum(1 for y in range(h0) for x in range(w0)
                        if max(abs(a - b) for a, b in zip(premultiplied(before[y][x]), premultiplied(after[y][x]))) > 8)
        self.assertLessEqual(differing, w0 * h0 // 200, "%d pixels differ" % differing)

    def optimised(self, name, options):
        doc = pexalo.svg.SVGDocument(fixture(name))
        self.assertIsNone(SVGOptimizer.optimize(doc, options))
        return doc

    def test_each_switch_does_what_it_says(self):
        cases = [
            ("metadata.svg", "remove_metadata", ["<metadata"], ["<desc", "<title"]),
            ("metadata.svg", "remove_descriptions", ["<desc"], ["<title", "<metadata"]),
            ("hidden.svg", "remove_hidden_elements", ['class="gone"'], ['id="kept"', 'fill="orange"']),
            ("defs.svg", "remove_unused_defs", ['id="unused"', 'id="chain"'], ['id="base"', 'id="used"', 'id="clip"']),
            ("empty.svg", "remove_empty_containers", ['<g class="gone"', "<defs"], ['id="named"', "<text"]),
            ("empty.svg", "remove_empty_text", ["<text"], ['<g class="gone"']),
            ("empty.svg", "remove_empty_attributes", ['stroke=""', 'class=""'], ['class="gone"']),
            ("groups.svg", "collapse_groups", ['<g transform', '<g fill="green"', "<g>"],
             ['transform="translate(10 0) scale(2)"', 'r="5" fill="green"', '<g opacity="0.5"', '<g fill="blue"']),
            ("strokes.svg", "remove_useless_stroke_and_fill", ["stroke-linejoin", "fill-rule", "fill-opacity", 'stroke="none"'],
             ['stroke-width="2"', 'stroke-width="3"']),
            ("lists.svg", "clean_list_of_values", [],
             ['viewBox="0 0 20 20"', 'points="1 1 10.5 1 10.5 10.5 1 10.5"', 'stroke-dasharray="1 1"']),
            ("namespaces.svg", "remove_unused_namespaces", ["xmlns:unused"], ["xmlns:xlink", "xmlns:editor"]),
            ("groups.svg", "remove_indents_and_line_breaks", ["\n"], []),
        ]
        for name, switch, absent, present in cases:
            with self.subTest(fixture=name, switch=switch):
                doc = self.optimised(name, only(switch))
                text = markup(doc)
                for part in absent:
                    self.assertNotIn(part, text)
                for part in present:
                    self.assertIn(part, text)
                self.assert_same_picture(fixture(name), doc)

    def test_nested_groups_join_their_transforms_in_order(self):
        # The outermost group's transform comes first; the child's own, if any, last; a transform the child
        # did not have goes where the first group gives it, after what came before it.
        cases = [
            ('<g transform="translate(1 0)"><g transform="scale(2)"><g transform="rotate(3)">'
             '<rect transform="skewX(4)" width="1"/></g></g></g>',
             '<rect transform="translate(1 0) scale(2) rotate(3) skewX(4)" width="1"/>'),
            ('<g transform="translate(1 0)"><g fill="red" transform="scale(2)"><rect width="1"/></g></g>',
             '<rect width="1" fill="red" transform="translate(1 0) scale(2)"/>'),
            ('<g transform="translate(1 0)"><g transform="scale(2)"><rect transform="rotate(1)" width="1"/></g></g>'
             '<g transform="scale(3)"><g transform="scale(4)"><circle r="1"/></g></g>',
             '<rect transform="translate(1 0) scale(2) rotate(1)" width="1"/><circle r="1" transform="scale(3) scale(4)"/>'),
        ]
        svg = '<svg xmlns="http://www.w3.org/2000/svg">%s</svg>'
        for body, expected in cases:
            with self.subTest(body=body):
                doc = pexalo.svg.SVGDocument(svg % body, "x")
                SVGOptimizer.optimize(doc, only("collapse_groups"))
                self.assertEqual(markup(doc), svg % expected)

    def test_path_data(self):
        o = only("paths")
        # Curves a hundredth off the circle count as arcs here; the default takes only closer ones.
        o.path_optimization_options.arc_building_tolerance = 0.01
        doc = self.optimised("paths.svg", o)
        p = paths(doc)
        self.assertEqual(p[0]["d"], "M5 5H15.123V15.5Z")
        # A transform without a stroke to scale is baked into the coordinates.
        self.assertNotIn("transform", p[1])
        self.assertEqual(p[1]["d"], "M30 0V10H20V0Z")
        self.assertEqual(p[2]["d"], "M10 30a5 5 0 1010 0A5 5 0 0010 30Z")
        self.assertEqual(p[3]["d"], "M25 25a5 5 0 005 5 5 5 0 005-5Z")  # quarter circles become arcs
        self.assertEqual(p[4]["transform"], "scale(2)")  # its stroke would scale
        self.assert_same_picture(fixture("paths.svg"), doc)

    def test_coordinates_beyond_the_grid_are_kept_as_written(self):
        d = "M1e33-35M10.122,5356s1,5 5 0 1 0 90 0z"
        doc = pexalo.svg.SVGDocument(f'<svg xmlns="http://www.w3.org/2000/svg"><path d="{d}"/></svg>', ".")
        SVGOptimizer.optimize(doc, only("paths"))
        self.assertEqual(paths(doc)[0]["d"], d)

    def test_numbers_too_long_for_fixed_notation_keep_their_value(self):
        doc = pexalo.svg.SVGDocument('<svg xmlns="http://www.w3.org/2000/svg"><polygon points="0,0  1e300,5"/>'
                                     '</svg>', ".")
        SVGOptimizer.optimize(doc, only("clean_list_of_values"))
        self.assertIn('points="0 0 1e+300 5"', markup(doc))

    def test_lists_in_error_stay_as_written(self):
        # Drawing takes no white space before a comma in a list of points, nor a point without a digit after.
        for points, cleaned in [("1, 2\t3,4", "1 2 3 4"), ("1,,2 3 4", None), ("+-1 2", None), ("1 2,", None),
                                (",1 2", None), ("1 1e400", None), ("1e-400 2", "0 2"), ("1 , 2 3 4", None),
                                ("1 2. 3 4", None), ("1 2.e1", None), ("1 .5", "1 0.5")]:
            with self.subTest(points=points):
                doc = pexalo.svg.SVGDocument('<svg xmlns="http://www.w3.org/2000/svg"><polygon/></svg>', ".")
                doc.document_element.first_element_child.set_attribute("points", points)
                SVGOptimizer.optimize(doc, only("clean_list_of_values"))
                self.assertEqual(doc.document_element.first_element_child.get_attribute("points"), cleaned or points)

    def test_path_options(self):
        opts = SVGPathOptimizationOptions()
        self.assertEqual((opts.remove_space_after_flags, opts.apply_transforms, opts.float_precision), (True, True, 3))
        self.assertEqual((opts.arc_building_threshold, round(opts.arc_building_tolerance, 7)), (10.0, 0.0005))
        opts.float_precision = 0
        opts.remove_space_after_flags = False
        opts.apply_transforms = False
        opts.arc_building_tolerance = 0.0
        o = only("paths")
        o.path_optimization_options = opts
        doc = self.optimised("paths.svg", o)
        p = paths(doc)
        self.assertEqual(p[0]["d"], "M5 5H15V16Z")
        self.assertEqual(p[1]["transform"], "translate(20 0) rotate(90 5 5)")
        self.assertEqual(p[2]["d"], "M10 30a5 5 0 1 0 10 0 5 5 0 0 0-10 0Z")
        self.assertIn("c", p[3]["d"])
        # The digits kept are those written, however many are asked for.
        for precision, d in [(8, "M10.123456 20.987654L30 40.1"), (3, "M10.123 20.988L30 40.1"), (1, "M10.1 21L30 40.1")]:
            with self.subTest(precision=precision):
                opts.float_precision = precision
                doc = pexalo.svg.SVGDocument('<svg xmlns="http://www.w3.org/2000/svg"><path d="M 10.123456 20.987654 '
                                             'L 30 40.1"/></svg>', ".")
                SVGOptimizer.optimize(doc, o)
                self.assertEqual(paths(doc)[0]["d"], d)
        for name, value in [("float_precision", 9), ("float_precision", -1), ("arc_building_threshold", -1.0),
                            ("arc_building_tolerance", float("nan"))]:
            with self.subTest(name=name, value=value):
                with self.assertRaisesRegex(RuntimeError, r"Proxy error\(ArgumentOutOfRangeException\)"):
                    setattr(opts, name, value)

    def test_everything_at_once_keeps_every_picture(self):
        for name in sorted(os.listdir(FIXTURES)):
            with self.subTest(fixture=name):
                before = pexalo.svg.SVGDocument(fixture(name))
                size = len(markup(before))
                doc = pexalo.svg.SVGDocument(fixture(name))
                SVGOptimizer.optimize(doc)
                self.assertLess(len(markup(doc)), size)
                self.assert_same_picture(fixture(name), doc)
                again = markup(doc)
                SVGOptimizer.optimize(doc, SVGOptimizationOptions())
                self.assertEqual(markup(doc), again)  # a second pass finds nothing more

    def test_no_switch_changes_the_picture(self):
        gradient = ('<linearGradient id="g"><stop offset="0" stop-color="red"/><stop offset="1" stop-color="blue"/>'
                    '</linearGradient>')
        flood = '<filter id="f"><feFlood flood-color="red"/></filter>'
        red = '<rect width="20" height="20" fill="red"/>'
        text = '<text x="2" y="20" font-size="10">%s</text>'
        cases = [
            # What a use element draws inherits from the use.
            '<defs><path id="p" d="M5 5L30 30" stroke-width="6"/></defs><use href="#p" stroke="red"/>',
            '<defs><path id="p" d="M5 5L15 15" transform="scale(2)"/></defs><use href="#p" stroke="red"/>',
            # A switch draws its first child whose conditions hold, whatever that child draws.
            '<switch><g display="none"><rect width="9" height="9"/></g>%s</switch>' % red,
            '<switch><rect width="9" height="9" opacity="0"/>%s</switch>' % red,
            '<switch><g/>%s</switch>' % red,
            '<switch><defs/>%s</switch>' % red,
            '<switch><text> </text>%s</switch>' % red,
            '<switch><desc>d</desc><metadata>m</metadata>%s</switch>' % red,
            # A hidden element that holds what is referred to.
            '<g display="none">%s</g><rect width="30" height="30" fill="url(#g)"/>' % gradient,
            '<g opacity="0"><clipPath id="c"><rect width="9" height="9"/></clipPath></g>'
            '<rect width="30" height="30" clip-path="url(#c)"/>',
            # Invisible shapes that take their room: in a clip path, a text, a filtered group's bounding box.
            '<clipPath id="c"><rect width="9" height="9" opacity="0"/></clipPath>'
            '<rect width="30" height="30" clip-path="url(#c)"/>',
            text % 'a<tspan opacity="0">WWW</tspan>b',
            flood + '<g filter="url(#f)"><rect width="5" height="5"/><rect x="30" y="30" width="5" height="5" '
            'style="opacity:0"/></g>',
            flood + '<g filter="url(#f)"><rect width="5" height="5"/><rect x="30" y="30" width="0" height="5"/></g>',
            # A filter region in user space draws whatever its group or text holds.
            '<filter id="u" filterUnits="userSpaceOnUse" x="0" y="0" width="20" height="20">'
            '<feFlood flood-color="red"/></filter><g filter="url(#u)"/>',
            '<filter id="u" filterUnits="userSpaceOnUse" x="0" y="0" width="20" height="20">'
            '<feFlood flood-color="red"/></filter><text style="filter:url(#u)"> </text>',
            # Transforms and number lists in error for drawing are not drawn: joined, baked or cleaned they
            # would be. A bare point is one such; a group drawn through a matrix without an inverse draws
            # nothing, and a use element given that matrix stops the picture.
            '<g transform="translate(9.)"><rect transform="translate(20 0)" width="9" height="9"/></g>'
            '<g transform="rotate(1.e1)"><rect width="9" height="9"/></g><path transform="translate(9.)" d="M1 1h5v5z"/>',
            '<g transform="skewX(10) bogus"><rect transform="translate(20 0)" width="9" height="9"/></g>'
            '<g transform="translate(9),,rotate(9)"><rect transform="translate(20 20)" width="9" height="9"/></g>'
            '<path transform="translate(9) , ,translate(9)" d="M1 1h5v5z"/>'
            '<g transform="translate(20 20)"><rect transform="scale(2" width="9" height="9"/></g>',
            '<defs><rect id="r" width="9" height="9"/></defs><g transform="scale(2 0)"><use href="#r"/></g>' + red,
            '<defs><rect id="r" width="9" height="9"/></defs><g transform="matrix(1.57357 -0.6 0 0 29 0) skewX(-39.5)">'
            '<use href="#r"/></g>' + red,
            '<polygon points="1 1 ,19 1 19 19"/><polygon points="1 1 19. 1 19 19"/><svg viewBox="0 0 20. 20">%s</svg>'
            % red,
            # Markers are inherited, drawn in the path's coordinates and scaled by its stroke width.
            '<marker id="m" markerWidth="6" markerHeight="6"><rect width="6" height="2" fill="orange"/></marker>'
            '<g style="marker:url(#m)"><path d="M5 20L25 20" transform="rotate(40 15 20)" stroke="black"/>'
            '<path d="M5 30L25 30" stroke-width="4"/></g>',
            # Text: kept white space, positioned spans, white space in a link, hidden spans.
            text % 'x<tspan display="none"> </tspan>y',
            '<text y="30" font-size="30">A<tspan></tspan>V</text>',  # a kerned pair, kerned in one run only
            text % 'a<tspan xml:space="preserve">    </tspan>b',
            text % 'a<tspan x="20" y="30"></tspan>b',
            '<text x="2" y="20" font-size="10" xml:space="preserve" text-decoration="underline">     </text>',
            text % '<a href="#x"><tspan>a</tspan> <tspan>b</tspan></a>',
            # What a group bears that is no property its child inherits means something else on the child.
            '<g width="9"><rect height="9"/></g><g x="20"><rect width="9" height="9"/></g><g r="5"><circle cx="30" '
            'cy="30"/></g><g overflow="visible"><svg width="5" height="5"><rect y="30" width="9" height="9"/></svg></g>',
            # What an element's style sets outweighs its attributes; a size in error is not zero.
            '<rect width="0" height="9" style="width:9px"/><circle cx="9" cy="30" r="0" style="r:5px"/>'
            '<ellipse cx="30" cy="30" rx="5" ry="0."/>',
            '<g opacity="0.5"><rect width="20" height="20" style="opacity:0.5"/></g>',
            # An important declaration outweighs a later one; a name may be escaped, a value quoted.
            '<rect width="9" height="9" style="display:inline !important;display:none"/><rect x="20" width="9" '
            'height="9" style="display:none;\\64isplay:inline"/><rect y="20" width="9" height="9" '
            'style="a:\'x;display:none;\'"/><rect x="20" y="20" width="9" height="9" fill="none" '
            'style="stroke:red !important;stroke:none" stroke-width="6"/>',
            '<g display="none"><rect width="20" height="20" style="display:inline"/></g>',
            '<g transform="translate(10 0)"><rect width="10" height="10" style="transform: rotate(20deg)"/></g>',
            '<path d="M5 5L20 5L20 20Z" style="transform: rotate(20deg)" transform="translate(5 0)"/>',
            # A style sheet applies wherever it stands; a group's child that is used elsewhere is drawn there
            # without the group's attributes.
            '<defs><g><style>rect{fill:red}</style></g></defs><rect width="20" height="20"/>',
            '<metadata><style>rect{fill:red}</style></metadata><desc><style>circle{fill:red}</style></desc>'
            '<rect width="20" height="20"/><circle cx="30" cy="30" r="5"/>',
            '<g opacity="0"><rect id="r" width="10" height="10"/></g><use href="#r"/>',
            # Selectors that count siblings or children, or test attributes, match as they did.
            '<style>desc + rect {fill: lime}</style><desc>x</desc>' + red,
            '<style>@media all { :is(rect:nth-child(3)) {fill: lime} }</style><metadata>m</metadata><title>t</title>' + red,
            '<style>text:empty ~ rect, g:empty + circle {fill: lime}</style><text></text>%s<g> </g><circle r="5"/>' % red,
            '<style>[class=""], [points="1,1 19,1 19,9"], [d="M 1 1 L 9 9 Z"] {fill: lime}</style><rect width="9" '
            'height="9" class=""/><polygon points="1,1 19,1 19,9"/><path d="M 1 1 L 9 9 Z" stroke="red"/>',
            # An empty href outweighs an xlink:href.
            '<defs><rect id="r" width="10" height="10"/></defs><use href="" xlink:href="#r"/>',
        ]
        for body in cases:
            source = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                      'width="40" height="40">%s</svg>' % body)
            before = self.picture_of_markup(source, "before.png")
            for switch in SWITCHES + ["paths", None]:
                with self.subTest(body=body, switch=switch):
                    doc = pexalo.svg.SVGDocument(source, ".")
                    SVGOptimizer.optimize(doc, only(switch) if switch else SVGOptimizationOptions())
                    self.assert_same_pixels(before, self.picture_of_markup(markup(doc), "after.png"))

    def test_imported_and_linked_sheets_count_as_the_document_s_own(self):
        # Each sheet would change the picture if the switch ignored it: it selects by siblings, paints with a
        # gradient nothing else refers to, shows a hidden element, strokes a shape, or matches on a group.
        cases = [
            ("remove_descriptions", "desc + rect{fill:lime}", "<desc>d</desc><rect width=\"20\" height=\"10\"/>"),
            ("remove_unused_defs", "rect{fill:url(#p)}", '<defs><linearGradient id="p"><stop stop-color="lime"/>'
             '</linearGradient></defs><rect width="20" height="10"/>'),
            ("remove_hidden_elements", "rect{display:inline}", '<rect width="20" height="10" display="none"/>'),
            ("remove_useless_stroke_and_fill", "rect{stroke:blue}", '<rect width="20" height="10" stroke-width="4"/>'),
            ("collapse_groups", "g > rect{fill:lime}", '<g><rect width="20" height="10"/></g>'),
        ]
        svg = '<svg xmlns="http://www.w3.org/2000/svg" width="20" height="10">%s</svg>'

        def picture(doc):
            out = io.BytesIO()
            with ImageDevice(out) as device:
                doc.render_to(device)
            return render_support.read_png(out.getvalue())

        for n, (switch, sheet, body) in enumerate(cases):
            with open(os.path.join(self.folder, "s%d.css" % n), "w") as f:
                f.write(sheet)
            for by, href in (("data", "data:text/css," + urllib.parse.quote(sheet)), ("file", "s%d.css" % n)):
                for how, text in (("imported", svg % ('<style>@import url("%s");</style>' % href + body)),
                                  ("linked", '<?xml-stylesheet type="text/css" href="%s"?>' % href + svg % body)):
                    with self.subTest(switch=switch, by=by, how=how):
                        path = os.path.join(self.folder, "d.svg")  # read from a file, as its sheets are
                        with open(path, "w") as f:
                            f.write(text)
                        doc = pexalo.svg.SVGDocument(path)
                        before = picture(doc)
                        SVGOptimizer.optimize(doc, only(switch))
                        self.assert_same_pixels(before, picture(doc))

    def test_what_an_entity_reference_holds_stays_as_it_shows(self):
        # A saved document writes the reference, not what it holds: no switch edits inside one, takes it
        # out with a container that seems empty, or moves what it inherits away from it.
        def references(doc):
            """Per entity reference: what it holds, and the attributes of the ancestors that have any."""
            found, pending = [], [doc]
            while pending:
                node = pending.pop()
                if node.node_type == 5:
                    held = [Element._cast_to(c).value.outer_html if c.node_type == 1 else c.text_content
                            for c in node.child_nodes]
                    chain, up = [], node.parent_element
                    while up is not None:
                        chain.append(sorted((a.name, a.value) for a in up.attributes))
                        up = up.parent_element
                    found.append((held, [attrs for attrs in chain if attrs]))
                pending.extend(reversed(list(node.child_nodes)))
            return found

        rect = "<rect width='5' height='5'/>"
        cases = [(rect, "<g>&e;</g>"), (rect, "<g fill='red'><circle r='2'/>&e;</g>"), (rect, "<g>&e; </g>"),
                 ("<metadata>m</metadata>" + rect, "&e;"), ("<desc>d</desc>", "<g>&e;</g>"),
                 ("<text> </text><g/>", "&e;"), ("Hi", "<text>&e;</text>"), ("<tspan>Hi</tspan>", "<text>&e;</text>"),
                 ("<linearGradient id='q'/>", "<defs>&e;</defs><rect fill='url(#q)' width='5' height='5'/>"),
                 ("<defs><linearGradient id='x'/></defs><g fill='' opacity='0'>\n <polygon u:k='v' points='1,1  2,2'/></g>"
                  "<path d='M 0 0 L 10.00000 10.00000' transform='translate(1 1)' fill='none' fill-rule='evenodd'/>",
                  "<g xmlns:u='urn:u'>&e;</g>")]
        for entity, body in cases:
            text = ('<!DOCTYPE svg [<!ENTITY e "%s">]><svg xmlns="http://www.w3.org/2000/svg" width="20" height="20">'
                    '%s</svg>' % (entity, body))
            for switch in SWITCHES + ["paths", None]:
                with self.subTest(entity=entity, body=body, switch=switch):
                    doc = pexalo.svg.SVGDocument(text, ".")
                    before = references(doc)
                    SVGOptimizer.optimize(doc, only(switch) if switch else SVGOptimizationOptions())
                    self.assertEqual(references(doc), before)

    def test_unused_defs_are_followed_through_references(self):
        chain = "".join('<linearGradient id="%s%d" href="#%s%d"/>' % (name, i, name, i + 1)
                        for name in ("used", "unused") for i in range(2000))
        cycle = '<linearGradient id="a" href="#b"/><linearGradient id="b" href="#a"/>'
        doc = pexalo.svg.SVGDocument('<svg xmlns="http://www.w3.org/2000/svg"><defs>%s%s<defs><pattern id="in">'
                                     '<rect fill="url(#used1999)"/></pattern></defs></defs><rect fill="url(#used0)"/>'
                                     '<rect fill="url(#in)"/></svg>' % (chain, cycle), ".")
        SVGOptimizer.optimize(doc, only("remove_unused_defs"))
        ids = re.findall(r'id="([^"]*)"', markup(doc))
        self.assertEqual(ids, ["used%d" % i for i in range(2000)] + ["in"])

    def test_what_is_kept(self):
        doc = self.optimised("text.svg", SVGOptimizationOptions())
        text = markup(doc)
        self.assertIn("a <tspan", text)  # white space inside text is content
        self.assertIn("</tspan> c</text>", text)
        # The attributes of elements of another language are its own: an empty one or a list of numbers
        # there is content, while the same on an SVG element is cleaned.
        foreign = ('<foreignObject width="5" height="5"><h:img xmlns:h="http://www.w3.org/1999/xhtml" alt=""/>'
                   '</foreignObject><metadata><r:Description xmlns:r="urn:r" r:about="" points="1.23456 2.0"/>'
                   '</metadata>')
        for switch in "remove_empty_attributes", "clean_list_of_values":
            with self.subTest(switch):
                doc = pexalo.svg.SVGDocument('<svg xmlns="http://www.w3.org/2000/svg">%s<polygon fill="" '
                                             'points="1.23456 2.0 3,4"/></svg>' % foreign, ".")
                o = only(switch)
                o.remove_metadata = False
                SVGOptimizer.optimize(doc, o)
                self.assertIn(foreign, markup(doc))
                self.assertNotIn('fill="" points="1.23456 2.0 3,4"', markup(doc))

    def test_what_stands_far_above_or_below_counts_as_near(self):
        # Each pass weighs what an element's ancestors set and what its subtree holds; here those stand 60
        # levels away, with a flag to tell whether the marked element (class="m") is kept.
        def nest(inner, depth=60, tag="g"):
            return "<%s>" % tag * depth + inner + "</%s>" % tag * depth
        cases = [
            ("remove_hidden_elements", '<g class="m" display="none">%s</g><use href="#r"/>'
             % nest('<rect id="r" width="5" height="5"/>'), True),
            ("remove_hidden_elements", '<g class="m" display="none">%s</g>' % nest('<rect width="5" height="5"/>'),
             False),
            ("remove_hidden_elements", '<g class="m" display="none">%s</g>'
             % nest('<rect width="5" height="5"><set attributeName="x" to="1"/></rect>'), True),
            ("remove_hidden_elements", '<clipPath id="c">%s</clipPath><rect clip-path="url(#c)" width="9" height="9"/>'
             % nest('<rect class="m" opacity="0" width="5" height="5"/>'), True),
            ("remove_hidden_elements", '<g filter="url(#f)">%s</g>' % nest('<rect class="m" opacity="0" width="5"/>'),
             True),
            ("remove_hidden_elements", '<text>a%s</text>' % nest('<tspan class="m" opacity="0">b</tspan>', tag="tspan"),
             True),
            ("remove_metadata", '<metadata class="m">%s</metadata>' % nest("<style>rect{fill:red}</style>"), True),
            ("remove_useless_stroke_and_fill", '<g stroke="red">%s</g>' % nest('<rect class="m" stroke-width="3"/>'),
             True),
            ("remove_useless_stroke_and_fill", '<g stroke="none">%s</g>' % nest('<rect class="m" stroke-width="3"/>'),
             False),
            ("remove_useless_stroke_and_fill", '<g stroke="none" marker-end="url(#k)">%s</g>'
             % nest('<path class="m" stroke-width="3" d="M0 0L5 5"/>'), True),
            ("remove_empty_text", '<g xml:space="preserve">%s</g>' % nest('<text class="m"> </text>'), True),
            ("remove_empty_text", nest('<text class="m"> </text>'), False),
            ("paths", '<g fill="url(#p)">%s</g>' % nest('<path class="m" transform="scale(2)" d="M0 0L5 5"/>'), True),
            ("paths", nest('<path class="m" transform="scale(2)" d="M0 0L5 5"/>'), False),
        ]
        for switch, body, kept in cases:
            with self.subTest(switch=switch, body=body[:60]):
                doc = pexalo.svg.SVGDocument('<svg xmlns="http://www.w3.org/2000/svg">%s</svg>' % body, ".")
                SVGOptimizer.optimize(doc, only(switch))
                text = markup(doc)
                if switch == "paths":  # kept: the transform stays on the path rather than baked in
                    self.assertEqual('transform="scale(2)"' in text, kept)
                elif switch == "remove_useless_stroke_and_fill":
                    self.assertEqual('stroke-width="3"' in text, kept)
                else:
                    self.assertEqual('class="m"' in text, kept)
        # Whitespace kept by an xml:space far above, and dropped where none says so.
        for space, kept in (' xml:space="preserve"', True), ("", False):
            doc = pexalo.svg.SVGDocument('<svg xmlns="http://www.w3.org/2000/svg"><g%s>%s</g></svg>'
                                         % (space, nest("<rect/> <rect/>")), ".")
            SVGOptimizer.optimize(doc, only("remove_indents_and_line_breaks"))
            self.assertEqual("<rect/> <rect/>" in markup(doc), kept)

    def test_a_deep_tree_built_through_the_dom(self):
        # Far deeper than a parsed document may be: every pass walks it without recursion, and each element
        # costs the same however deep it stands (bench/bench_dom.py shows the cost per element).
        ns = "http://www.w3.org/2000/svg"
        doc = pexalo.svg.SVGDocument()
        node = doc.document_element
        # A chain of groups that holds an animation at its bottom, and one that holds a path.
        for held in "set", "path":
            node = doc.document_element
            for i in range(100000):
                node = node.append_child(doc.create_element_ns(ns, "g"))
            node = Element._cast_to(node.append_child(doc.create_element_ns(ns, held))).value
        node.set_attribute("d", "M 0 0 L 10 10")
        node.set_attribute("transform", "translate(1 1)")
        SVGOptimizer.optimize(doc, SVGOptimizationOptions())
        # The groups above the animation stay, the others go; the transform is baked into the path.
        self.assertEqual(markup(doc), '<svg xmlns="%s">%s<set/>%s<path d="M1 1L11 11"/></svg>'
                         % (ns, "<g>" * 100000, "</g>" * 100000))

    def test_defaults_and_bad_calls(self):
        o = SVGOptimizationOptions()
        self.assertTrue(all(getattr(o, name) for name in SWITCHES))
        self.assertIsInstance(o.path_optimization_options, SVGPathOptimizationOptions)
        with self.assertRaisesRegex(RuntimeError, r"Proxy error\(ArgumentNullException\)"):
            SVGOptimizer.optimize(None)
        doc = pexalo.svg.SVGDocument(fixture("metadata.svg"))
        SVGOptimizer.optimize(doc, None)  # the defaults
        self.assertNotIn("<metadata", markup(doc))


if __name__ == "__main__":
    unittest.main()
