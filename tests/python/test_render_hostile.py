"""Documents on which the drawing library panics, overflows its stack or runs out of memory: the call is
refused with an error of our own, nothing is written, and the process goes on drawing."""
import base64
import gzip
import io
import os
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import zlib

import pexalo.svg  # noqa: F401
from pexalo.graphix import RectangleF, SizeF
from pexalo.svg import SVGDocument
from pexalo.svg.converters import Converter
from pexalo.svg.drawing import WebImageFormat
from pexalo.svg.rendering import SvgRenderer
from pexalo.svg.rendering.image import ImageDevice
from pexalo.svg.rendering.pdf import PdfDevice
from pexalo.svg.rendering.xps import XpsDevice
from pexalo.svg.saving import ImageSaveOptions, PdfSaveOptions, XpsSaveOptions

from render_support import make_png, read_png

NS = 'xmlns="http://www.w3.org/2000/svg"'


def nested_selectors(depth):
    return (f'<svg {NS} width="10" height="10"><style>' + ":not(" * depth + "a" + ")" * depth
            + '{fill:red}</style><rect width="5" height="5" fill="#00f"/></svg>')


HOSTILE = [
    # a tile of nothing: the flood lies outside the filter region
    ("empty tile", f'<svg {NS} width="10" height="10"><filter id="f" x="0" y="0" width="1" height="1">'
                   '<feFlood x="50" y="50" width="1" height="1"/><feOffset dx="1"/><feTile/></filter>'
                   '<rect width="10" height="10" filter="url(#f)"/></svg>'),
    ("font size 1e10", f'<svg {NS} width="10" height="10"><text y="5" font-size="1e10">A</text></svg>'),
    ("font size 1e30", f'<svg {NS} width="10" height="10"><text y="5" font-size="1e30">A</text></svg>'),
    ("selectors 3000 deep", nested_selectors(3000)),
]
REFUSED = r"^Proxy error\((InvalidOperation|Format)Exception\): The SVG document can't be (drawn|read): "
FORMATS = [("png", ImageSaveOptions, ImageDevice), ("pdf", PdfSaveOptions, PdfDevice), ("xps", XpsSaveOptions, XpsDevice)]
# The cases of the render fuzz target: each is drawn to every format, or refused in our words.
CORPUS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fuzz", "corpus", "render")
BLUE = f'<svg {NS} width="4" height="4"><rect width="4" height="4" fill="#00f"/></svg>'


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))


def host_pids():
    """The drawing host: the children of this process."""
    pids = set()
    for task in os.listdir("/proc/self/task"):
        with open(f"/proc/self/task/{task}/children") as f:
            pids.update(int(p) for p in f.read().split())
    return pids


def draw_in_a_process(prologue, markups):
    """Runs `prologue`, then converts each markup to PNG in a new process; each drawing's outcome, a line."""
    with tempfile.TemporaryDirectory() as folder:
        program = prologue + """
from pexalo.svg import SVGDocument
from pexalo.svg.converters import Converter
from pexalo.svg.saving import ImageSaveOptions
for markup in %r:
    try:
        Converter.convert_svg(SVGDocument(markup, "."), ImageSaveOptions(), %r)
        print("drawn")
    except RuntimeError as e:
        print(e)
""" % (markups, os.path.join(folder, "drawn.png"))
        # What the drawing host reports on its stderr as it fails need not be text.
        run = subprocess.run([sys.executable, "-c", program], capture_output=True, text=True, errors="replace",
                             timeout=120)
    assert run.returncode == 0, run.stderr[-2000:]
    return run.stdout.splitlines()


class HostileDocumentTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.dir)

    def assert_still_draws(self):
        buffer = io.BytesIO()
        with ImageDevice(buffer) as device:
            SvgRenderer().render(device, SVGDocument(BLUE, "."))
        self.assertEqual(read_png(buffer.getvalue())[2][2][2], (0, 0, 255, 255))

    def test_refused_with_nothing_written(self):
        for name, markup in HOSTILE:
            for ext, options, device_type in FORMATS:
                with self.subTest(document=name, format=ext):
                    path = os.path.join(self.dir, "out." + ext)
                    with self.assertRaisesRegex(RuntimeError, REFUSED):
                        Converter.convert_svg(SVGDocument(markup, "."), options(), path)
                    self.assertEqual(os.listdir(self.dir), [])
                    stream = io.BytesIO()
                    with self.assertRaisesRegex(RuntimeError, REFUSED):
                        with device_type(stream) as device:
                            SvgRenderer().render(device, SVGDocument(markup, "."))
                    self.assertEqual(stream.getvalue(), b"")
                    self.assert_still_draws()

    def test_the_cases_of_the_render_fuzz_target(self):
        for name in sorted(os.listdir(CORPUS)):
            with open(os.path.join(CORPUS, name), "rb") as f:
                markup = f.read().decode("utf-8", "replace")
            for ext, options, _ in FORMATS:
                with self.subTest(case=name, format=ext):
                    path = os.path.join(self.dir, "out." + ext)
                    try:
                        doc = SVGDocument(markup, ".")
                    except RuntimeError as e:
                        self.assertRegex(str(e), r"^Proxy error\(XmlException\): ")
                        continue
                    try:
                        Converter.convert_svg(doc, options(), path)
                    except RuntimeError as e:
                        self.assertRegex(str(e), REFUSED)
                        self.assertFalse(os.path.exists(path))
                    else:
                        self.assertGreater(os.path.getsize(path), 0)
                        os.remove(path)
        self.assert_still_draws()

    def test_images_drawn_on_a_device(self):
        chunk = png_chunk

        def png_header(width, height):  # the image's size, then one row of the many it claims
            head = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
            return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", head) + chunk(b"IDAT", zlib.compress(bytes(width * 4 + 1)))

        cases = [
            ("an SVG image the engine fails on", HOSTILE[0][1].encode(), REFUSED),
            ("a PNG of 20000 x 20000 pixels", png_header(20000, 20000),
             r"^Proxy error\(ArgumentOutOfRangeException\): The image is larger than the limit of 268435456 pixels"),
            # What the object model refuses for a limit of its parser, the drawing host is not handed.
            ("an SVG image of too many attributes",
             ('<svg %s width="4" height="4"><rect %s/></svg>' % (NS, " ".join('a%d="1"' % i for i in range(65537)))).encode(),
             r"^Proxy error\(FormatException\): The SVG document can't be read: an element has more than 65536 attributes"),
            ("an SVG image nested too deep", ("<svg %s>%s%s</svg>" % (NS, "<g>" * 300, "</g>" * 300)).encode(),
             r"^Proxy error\(FormatException\): The SVG document can't be read: elements nest deeper than 256 levels"),
        ]
        for name, data, refusal in cases:
            with self.subTest(image=name):
                with self.assertRaisesRegex(RuntimeError, refusal):
                    with ImageDevice(io.BytesIO()) as device:
                        device.begin_page(SizeF(10.0, 10.0))
                        device.draw_image(data, WebImageFormat.PNG, RectangleF(0.0, 0.0, 10.0, 10.0))
        self.assert_still_draws()

    def test_svg_images_past_the_limits_of_the_parser(self):
        # Every way an SVG image reaches the drawing engine meets the limits of the object model's parser: on
        # a device the image is refused, inside a document it is drawn as nothing, as a picture the engine
        # can't read; the same image inside the limits draws.
        def red(inner="", head=""):
            return (f'{head}<svg {NS} width="4" height="4"><linearGradient id="g"><stop stop-color="#f00"/>'
                    f'</linearGradient><rect id="r" width="4" height="4" fill="#f00"/>{inner}</svg>')

        def data(svg):
            return "data:image/svg+xml;base64," + base64.b64encode(svg.encode() if isinstance(svg, str) else svg).decode()

        def nested(levels):  # an SVG image holding one, `levels` deep
            svg = red()
            for _ in range(levels):
                svg = red(f'<image width="4" height="4" href="{data(svg)}"/>')
            return svg

        entities = "".join(f'<!ENTITY e{i} "{f"&e{i - 1};" * 10 if i else "x" * 10}">' for i in range(8))
        images = [
            ("attributes", red('<rect %s/>' % " ".join(f'a{i}="1"' for i in range(65537))), "attributes"),
            ("namespace declarations", red('<g %s/>' % " ".join(f'xmlns:p{i}="u:{i}"' for i in range(65537))),
             "namespace declarations"),
            ("depth", red("<g>" * 300 + "</g>" * 300), "nest deeper than 256"),
            ("text", red("<text>" + "x" * 10_000_001 + "</text>"), "longer than 10000000"),
            ("entities", red("<text>&e7;</text>", f"<!DOCTYPE svg [{entities}]>"), "entit"),
            ("inflated", gzip.compress(red("<!--" + " " * (65 << 20) + "-->").encode()), "inflat|compress"),
            ("images nested 17 deep", nested(17), "nest deeper than 16 levels"),
            # larger than the model reads of a file, each comment of it inside the limits
            ("a file of 72 MB", red("<!--%s-->" % ("x" * 9_000_000)).replace("-->", "--><!--%s-->" % ("x" * 9_000_000) * 7, 1), None),
        ]
        # The ways below hold the image one level deeper at most.
        fine = [("inside the limits", red()), ("compressed", gzip.compress(red().encode())),
                ("images nested 15 deep", nested(15))]
        blue = f'<rect width="4" height="4" fill="#00f"/>'
        ways = {
            "image file": lambda: blue + '<image width="4" height="4" href="image.svg"/>',
            "image data: URL": lambda: blue + f'<image width="4" height="4" href="{data(image)}"/>',
            "filter image file": lambda: blue + '<filter id="f" x="0" y="0" width="1" height="1">'
                                                '<feImage href="image.svg"/></filter><rect width="4" height="4" filter="url(#f)"/>',
            "image inside an SVG image": lambda: blue + f'<image width="4" height="4" href="{data(red(f"""<image width="4" height="4" href="{data(image)}"/>"""))}"/>',
            # another document that a reference reads
            "use of a file": lambda: blue + '<use href="image.svg#r"/>',
            "use of a data: URL": lambda: blue + f'<use href="{data(image)}#r"/>',
            "paint server of a style element": lambda: '<style>rect { fill: url("image.svg#g") #00f }</style>'
                                                       '<rect width="4" height="4"/>',
        }

        def drawn(markup):
            buffer = io.BytesIO()
            with ImageDevice(buffer) as device:
                SvgRenderer().render(device, SVGDocument(f'<svg {NS} width="4" height="4">{markup}</svg>',
                                                         os.path.join(self.dir, "doc.svg")))
            return read_png(buffer.getvalue())[2][2][2]

        for cases, colour in ((images, (0, 0, 255, 255)), (fine, (255, 0, 0, 255))):
            for name, image, *reason in cases:
                with open(os.path.join(self.dir, "image.svg"), "wb") as f:
                    f.write(image.encode() if isinstance(image, str) else image)
                for way, markup in ways.items():
                    if len(image) > 10_000_000 and "data:" in markup():
                        continue  # its data: URL is a value that the holder's own parser refuses
                    with self.subTest(image=name, way=way):
                        self.assertEqual(drawn(markup()), colour)
                if isinstance(image, bytes) or reason == [None]:
                    continue  # a device takes no compressed SVG image; bytes are no file
                for way, inner in (("device", image), ("device, inside an SVG image",
                                                       red(f'<image width="4" height="4" href="{data(image)}"/>'))):
                    if len(image) > 10_000_000 and "data:" in inner:
                        continue
                    with self.subTest(image=name, way=way):
                        def draw():
                            buffer = io.BytesIO()
                            with ImageDevice(buffer) as device:
                                device.begin_page(SizeF(4.0, 4.0))
                                device.draw_image(inner.encode(), WebImageFormat.PNG, RectangleF(0.0, 0.0, 4.0, 4.0))
                            return read_png(buffer.getvalue())[2][2][2]
                        if reason:
                            with self.assertRaisesRegex(RuntimeError, r"^Proxy error\(FormatException\): The SVG "
                                                        r"document can't be read: .*(%s)" % reason[0]):
                                draw()
                        else:
                            self.assertEqual(draw(), colour)

    def test_selectors_nested_less_deeply_draw(self):
        buffer = io.BytesIO()
        with ImageDevice(buffer) as device:
            SvgRenderer().render(device, SVGDocument(nested_selectors(1000), "."))
        self.assertEqual(read_png(buffer.getvalue())[2][2][2], (0, 0, 255, 255))

    def test_a_host_ended_from_outside_is_replaced(self):
        self.assert_still_draws()
        for pid in host_pids():
            os.kill(pid, signal.SIGKILL)
            with open(f"/proc/{pid}/stat") as f:
                # ended, not yet collected: its first thread ends before the others (librsvg's pool)
                while f.read().split()[2] != "Z" or len(os.listdir(f"/proc/{pid}/task")) > 1:
                    time.sleep(0.01)
                    f.seek(0)
        self.assert_still_draws()

    def test_a_host_killed_while_it_waits_is_replaced(self):
        # Killed and drawn to at once: the host's threads end one by one and its socket stays open a while,
        # so the request goes into it and no word comes back that it was taken; the next host draws it.
        for _ in range(5):
            self.assert_still_draws()
            for pid in host_pids():
                os.kill(pid, signal.SIGKILL)
        self.assert_still_draws()

    @unittest.skipIf("libasan" in os.environ.get("LD_PRELOAD", ""),
                     "the address sanitizer reserves address space as it goes")
    def test_a_caller_without_room_for_the_answer_draws_the_next_document(self):
        # Under a data bound that the page fits and its answer may not, the drawing fails wherever the
        # caller runs out of room (reading the answer or after); what the host had left to say must not be
        # read as the answer to the next document.
        program = """if True:
            import os, resource
            from pexalo.svg import SVGDocument
            from pexalo.svg.converters import Converter
            from pexalo.svg.saving import ImageSaveOptions
            NS = 'xmlns="http://www.w3.org/2000/svg"'
            big = SVGDocument(f'<svg {NS} width="6000" height="6000"><rect width="6000" height="6000"/></svg>', ".")
            blue = SVGDocument(%r, ".")
            target = %r
            Converter.convert_svg(blue, ImageSaveOptions(), target)
            for margin in (160, 200, 240):
                held = next(int(l.split()[1]) for l in open("/proc/self/status") if l.startswith("VmData:")) * 1024
                resource.setrlimit(resource.RLIMIT_DATA, (held + (margin << 20), resource.RLIM_INFINITY))
                try:
                    Converter.convert_svg(big, ImageSaveOptions(), target)
                except (RuntimeError, MemoryError):
                    pass
                resource.setrlimit(resource.RLIMIT_DATA, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))
                Converter.convert_svg(blue, ImageSaveOptions(), target)
                print("drawn")
        """ % (BLUE, os.path.join(self.dir, "drawn.png"))
        run = subprocess.run([sys.executable, "-c", program], capture_output=True, text=True, timeout=300)
        self.assertEqual((run.returncode, run.stdout.split()), (0, ["drawn"] * 3), run.stderr[-2000:])

    def test_a_host_collected_by_the_caller(self):
        # With SIGCHLD ignored the kernel collects the host that died, and its end is not known.
        error, drawn = draw_in_a_process("import os, signal\nsignal.signal(signal.SIGCHLD, signal.SIG_IGN)",
                                         (HOSTILE[2][1], BLUE))
        self.assertRegex(error, REFUSED + r"the drawing engine failed on it \(lost\)\.$")
        self.assertEqual(drawn, "drawn")

    def test_a_forked_process_draws_with_a_host_of_its_own(self):
        self.assert_still_draws()
        pid = os.fork()
        if pid == 0:
            try:
                self.assert_still_draws()
                os._exit(0)
            except BaseException:
                os._exit(1)
        self.assertEqual(os.waitpid(pid, 0)[1], 0)
        self.assert_still_draws()

    def test_relative_references_follow_the_working_folder(self):
        # The host reads files for the caller, from the caller's working folder of the moment.
        here = os.getcwd()
        self.addCleanup(os.chdir, here)
        markup = f'<svg {NS} width="2" height="2"><image width="2" height="2" href="dot.png"/></svg>'
        for colour in [(255, 0, 0), (0, 0, 255)]:
            with self.subTest(colour=colour):
                folder = os.path.join(self.dir, "%02x%02x%02x" % colour)
                os.mkdir(folder)
                with open(os.path.join(folder, "dot.png"), "wb") as f:
                    f.write(make_png(2, 2, lambda x, y: colour))
                os.chdir(folder)
                Converter.convert_svg(markup, "doc.svg", ImageSaveOptions(), "out.png")
                with open("out.png", "rb") as f:
                    self.assertEqual(read_png(f.read())[2][1][1], colour + (255,))

    def test_a_process_without_standard_streams(self):
        # With 0 and 2 closed, the host's socket could take their numbers, and the warnings and panic
        # messages of the libraries would land in it. A font too large for FreeType draws with warnings.
        lines = draw_in_a_process("import os\nos.close(0)\nos.close(2)", (
            HOSTILE[1][1], BLUE, BLUE.replace("</svg>", '<text y="5" font-size="100000">A</text></svg>')))
        self.assertRegex(lines[0], REFUSED)
        self.assertEqual(lines[1:], ["drawn", "drawn"])

    @unittest.skipIf("libasan" in os.environ.get("LD_PRELOAD", ""),
                     "the address sanitizer reserves address space as it goes: its builds bound no host")
    def test_the_host_takes_at_most_half_the_machines_memory_beyond_what_it_was_forked_with(self):
        # A document the object model reads may still lay out gigabytes (a long text split by comments): the
        # host's allocations fail past the bound rather than take the machine's memory from everything else.
        def kib(path, field):
            with open(path) as f:
                return next(int(line.split()[1]) for line in f if line.startswith(field + ":")) * 1024

        self.assert_still_draws()
        machine = kib("/proc/meminfo", "MemTotal")
        held = kib("/proc/self/status", "VmData")
        for pid in host_pids():
            with open(f"/proc/{pid}/limits") as f:
                soft = next(line.split()[3] for line in f if line.startswith("Max data size"))
            self.assertNotEqual(soft, "unlimited")
            self.assertGreaterEqual(int(soft), machine // 2)
            self.assertLessEqual(int(soft), held + machine // 2 + (1 << 30))

    @unittest.skipIf("libasan" in os.environ.get("LD_PRELOAD", ""),
                     "the address sanitizer reserves more address space than the limit")
    def test_running_out_of_memory(self):
        # 20 MiB of text under a 2 GiB address space: measured in this process, drawn by the host, which
        # runs out of memory.
        program = """if True:
            import resource
            resource.setrlimit(resource.RLIMIT_AS, (2 << 30, 2 << 30))
            import pexalo.svg as svg
            from pexalo.svg.converters import Converter
            from pexalo.svg.saving import ImageSaveOptions
            doc = svg.SVGDocument('<svg xmlns="http://www.w3.org/2000/svg" width="9" height="9">'
                                  '<text id="t" y="5">x</text></svg>', ".")
            text = doc.get_element_by_id("t")
            text.text_content = "word " * (4 << 20)
            print(round(svg.SVGTextContentElement._cast_to(text).value.get_computed_text_length()))
            try:
                Converter.convert_svg(doc, ImageSaveOptions(), %r)
            except RuntimeError as e:
                print(e)
            print("alive")
        """ % os.path.join(self.dir, "big.png")
        run = subprocess.run([sys.executable, "-c", program], capture_output=True, text=True, timeout=600)
        self.assertEqual(run.returncode, 0, run.stderr[-2000:])
        length, error, alive = run.stdout.splitlines()
        self.assertGreater(int(length), 0)
        self.assertRegex(error, REFUSED)
        self.assertEqual(alive, "alive")
        self.assertFalse(os.path.exists(os.path.join(self.dir, "big.png")))

    @unittest.skipIf("libasan" in os.environ.get("LD_PRELOAD", ""),
                     "the address sanitizer reserves address space as it goes: its builds bound no host")
    def test_images_whose_pixels_do_not_fit_refuse_the_drawing(self):
        # The drawing engine draws nothing for an image it can't read, one whose pixels can't be allocated
        # too: under a data bound that the page fits and the image's pixels don't, the drawing is refused
        # rather than made without the image.
        side = 4000
        with open(os.path.join(self.dir, "red.png"), "wb") as f:
            f.write(b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0))
                    + png_chunk(b"IDAT", zlib.compress((b"\x00" + b"\xff\x00\x00" * side) * side))
                    + png_chunk(b"IEND", b""))
        inner = f'<svg {NS} width="{side}" height="{side}"><rect width="{side}" height="{side}" fill="#f00"/></svg>'
        svg_image = "data:image/svg+xml;base64," + base64.b64encode(inner.encode()).decode()
        images = [("a PNG file", '<image width="20" height="20" href="red.png"/>'),
                  ("an SVG image", f'<image width="20" height="20" href="{svg_image}"/>'),
                  ("a filter's PNG", '<filter id="f"><feImage href="red.png"/></filter>'
                                     '<rect width="20" height="20" filter="url(#f)"/>')]
        documents = [f'<svg {NS} width="20" height="20">{image}</svg>' for _, image in images]
        for (name, _), markup in zip(images, documents):
            with self.subTest(image=name):  # drawn where the memory is there
                buffer = io.BytesIO()
                with ImageDevice(buffer) as device:
                    SvgRenderer().render(device, SVGDocument(markup, os.path.join(self.dir, "doc.svg")))
                self.assertEqual(read_png(buffer.getvalue())[2][10][10], (255, 0, 0, 255))
        program = """if True:
            import os, resource, sys
            from pexalo.svg import SVGDocument
            from pexalo.svg.converters import Converter
            from pexalo.svg.saving import ImageSaveOptions, PdfSaveOptions, XpsSaveOptions
            with open("/proc/self/status") as f:
                held = next(int(line.split()[1]) for line in f if line.startswith("VmData:")) * 1024
            resource.setrlimit(resource.RLIMIT_DATA, (held + (100 << 20), resource.RLIM_INFINITY))
            folder, documents = sys.argv[1], sys.argv[2:]
            for markup in documents:
                for ext, options in (("png", ImageSaveOptions), ("pdf", PdfSaveOptions), ("xps", XpsSaveOptions)):
                    path = os.path.join(folder, "out." + ext)
                    try:
                        Converter.convert_svg(SVGDocument(markup, os.path.join(folder, "doc.svg")), options(), path)
                        print("drawn")
                    except RuntimeError as e:
                        print(e)
                    if os.path.exists(path):
                        print("written")
                        os.remove(path)
        """
        run = subprocess.run([sys.executable, "-c", program, self.dir] + documents, capture_output=True,
                             text=True, timeout=300)
        self.assertEqual(run.returncode, 0, run.stderr[-2000:])
        self.assertEqual(run.stdout.splitlines(), ["Proxy error(OutOfMemoryException): There is not enough memory "
                                                   "to draw the SVG document."] * (3 * len(documents)))


if __name__ == "__main__":
    unittest.main()
