"""What the rendering tests share: a small PNG reader, the sizes that image headers state, fixtures, and
independent readers of the output when the machine has them."""
import glob
import json
import os
import shutil
import struct
import subprocess
import zlib

FIXTURES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures", "render")


def fixture(name):
    return os.path.join(FIXTURES, name)


def make_png(width, height, pixel):
    """An RGB PNG whose pixel (x, y) is pixel(x, y)."""
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    rows = b"".join(b"\x00" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b""))


def read_png(data):
    """(width, height, rows) of an 8-bit RGB or RGBA PNG; rows are lists of (r, g, b, a)."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, "unsupported PNG"
            channels = 4 if colour == 6 else 3
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous, i = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[i], bytearray(raw[i + 1:i + 1 + stride])
        i += 1 + stride
        for x in range(stride):
            a = line[x - channels] if x >= channels else 0
            b = previous[x]
            c = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + a) & 255
            elif kind == 2:
                line[x] = (line[x] + b) & 255
            elif kind == 3:
                line[x] = (line[x] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[x] = (line[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        previous = line
        pixels = [tuple(line[x:x + channels]) + ((255,) if channels == 3 else ()) for x in range(0, stride, channels)]
        rows.append(pixels)
    return width, height, rows


def image_size(data):
    """(format, width, height) stated by the header of a PNG, JPEG, GIF, BMP, TIFF or WebP file."""
    if data[:8] == b"\x89PNG\r\n\x1a\n":
        return ("PNG",) + struct.unpack(">II", data[16:24])
    if data[:6] in (b"GIF87a", b"GIF89a"):
        return ("GIF",) + struct.unpack("<HH", data[6:10])
    if data[:2] == b"BM":
        w, h = struct.unpack("<ii", data[18:26])
        return "BMP", w, abs(h)
    if data[:4] == b"RIFF" and data[8:12] == b"WEBP":
        if data[12:16] == b"VP8L":
            bits = int.from_bytes(data[21:25], "little")
            return "WEBP", (bits & 0x3FFF) + 1, ((bits >> 14) & 0x3FFF) + 1
        if data[12:16] == b"VP8 ":
            w, h = struct.unpack("<HH", data[26:30])
            return "WEBP", w & 0x3FFF, h & 0x3FFF
        if data[12:16] == b"VP8X":
            return "WEBP", int.from_bytes(data[24:27], "little") + 1, int.from_bytes(data[27:30], "little") + 1
    if data[:2] == b"\xff\xd8":
        i = 2
        while i < len(data):
            marker, length = data[i + 1], struct.unpack(">H", data[i + 2:i + 4])[0]
            if marker in (0xC0, 0xC1, 0xC2):
                h, w = struct.unpack(">HH", data[i + 5:i + 9])
                return "JPEG", w, h
            i += 2 + length
    if data[:4] in (b"II*\x00", b"MM\x00*"):
        order = "<" if data[:2] == b"II" else ">"
        offset = struct.unpack(order + "I", data[4:8])[0]
        count = struct.unpack(order + "H", data[offset:offset + 2])[0]
        tags = {}
        for k in range(count):
            tag, kind, _, value = struct.unpack(order + "HHI4s", data[offset + 2 + 12 * k:offset + 14 + 12 * k])
            tags[tag] = struct.unpack(order + ("H" if kind == 3 else "I"), value[:2 if kind == 3 else 4])[0]
        return "TIFF", tags[256], tags[257]
    raise AssertionError("unknown image format: %r" % data[:12])


def image_density(data):
    """(horizontal, vertical) pixels per inch stated by a PNG, BMP, JPEG or TIFF file, rounded; None if none."""
    if data[:8] == b"\x89PNG\r\n\x1a\n":
        pos = 8
        while pos < len(data):
            length, kind = struct.unpack(">I4s", data[pos:pos + 8])
            if kind == b"pHYs":
                x, y, unit = struct.unpack(">IIB", data[pos + 8:pos + 17])
                return (round(x * 0.0254), round(y * 0.0254)) if unit == 1 else None
            pos += 12 + length
        return None
    if data[:2] == b"BM":
        x, y = struct.unpack("<ii", data[38:46])
        return (round(x * 0.0254), round(y * 0.0254)) if x and y else None
    if data[:2] == b"\xff\xd8" and data[6:11] == b"JFIF\x00":
        unit, x, y = struct.unpack(">BHH", data[13:18])
        return (x, y) if unit == 1 else None
    if data[:4] == b"II*\x00":
        offset = struct.unpack("<I", data[4:8])[0]
        count = struct.unpack("<H", data[offset:offset + 2])[0]
        found = {}
        for k in range(count):
            tag, kind, _, value = struct.unpack("<HHII", data[offset + 2 + 12 * k:offset + 14 + 12 * k])
            if tag in (282, 283) and kind == 5:
                numerator, denominator = struct.unpack("<II", data[value:value + 8])
                found[tag] = round(numerator / denominator)
        return (found[282], found[283]) if len(found) == 2 else None
    raise AssertionError("unknown image format: %r" % data[:12])


def pdf_pages(path):
    """[(width_pt, height_pt)] of each page as pdfinfo reads them, or None without pdfinfo."""
    if not shutil.which("pdfinfo"):
        return None
    out = subprocess.run(["pdfinfo", "-f", "1", "-l", "1000", path], capture_output=True, text=True, check=True)
    sizes = []
    for line in out.stdout.splitlines():
        if line.startswith("Page") and "size:" in line:
            parts = line.split("size:")[1].split()
            sizes.append((float(parts[0]), float(parts[2])))
    return sizes


def pdf_info(path, password=None):
    """The pdfinfo fields of a PDF, or None without pdfinfo."""
    if not shutil.which("pdfinfo"):
        return None
    args = ["pdfinfo", "-isodates"] + (["-upw", password] if password is not None else []) + [path]
    out = subprocess.run(args, capture_output=True, text=True)
    if out.returncode != 0:
        raise AssertionError(out.stderr.strip())
    return dict(line.split(":", 1) for line in out.stdout.splitlines() if ":" in line)


def pdf_page_png(path, resolution=96, password=None):
    """The first page of a PDF drawn by pdftoppm, as PNG bytes, or None without pdftoppm."""
    if not shutil.which("pdftoppm"):
        return None
    args = ["pdftoppm", "-png", "-r", str(resolution), "-singlefile"]
    args += ["-upw", password] if password is not None else []
    out = subprocess.run(args + [path], capture_output=True, check=True)
    return out.stdout


def font_file(name):
    found = glob.glob("/usr/share/fonts/**/" + name, recursive=True)
    return found[0] if found else None


def renamed_font(folder, source, old, new):
    """A copy of a font file in `folder` whose names say `new` where they said `old` (of the same length, so
    that no table moves): a family that no system has."""
    assert len(old) == len(new)
    with open(source, "rb") as f:
        data = f.read()
    data = data.replace(old.encode("utf-16-be"), new.encode("utf-16-be")).replace(old.encode(), new.encode())
    path = os.path.join(folder, new.replace(" ", "") + ".ttf")
    with open(path, "wb") as f:
        f.write(data)
    return path


def pdf_fonts(path):
    """The names of the fonts a PDF uses, subset prefixes dropped, with whether each is embedded; None without
    pdffonts."""
    if not shutil.which("pdffonts"):
        return None
    out = subprocess.run(["pdffonts", path], capture_output=True, text=True, check=True).stdout
    fonts = set()
    for line in out.splitlines()[2:]:
        fields = line.split()  # the name and type, then encoding, emb, sub, uni, object and generation
        fonts.add((fields[0].split("+", 1)[-1], fields[-5] == "yes"))
    return fonts


def pdf_text(path):
    """The text pdftotext finds in a PDF, or None without pdftotext."""
    if not shutil.which("pdftotext"):
        return None
    return subprocess.run(["pdftotext", path, "-"], capture_output=True, text=True, check=True).stdout


def page_difference(png, other, block=8):
    """How far two PNG pages of the same size are apart, both laid over white: the largest difference of a
    colour channel's mean over any square of `block` pixels (0 to 255). Edges that move by part of a pixel
    stay well under 32; a shape or a word missing or in another font goes far over."""
    def blocks(data):
        width, height, rows = read_png(data)
        means = {}
        for y in range(0, height - height % block, block):
            for x in range(0, width - width % block, block):
                sums = [0, 0, 0]
                for row in rows[y:y + block]:
                    for r, g, b, a in row[x:x + block]:
                        for c, v in enumerate((r, g, b)):
                            sums[c] += (v * a + 255 * (255 - a)) / 255
                means[x, y] = [s / (block * block) for s in sums]
        return (width, height), means
    size, mine = blocks(png)
    other_size, theirs = blocks(other)
    assert size == other_size, "pages of %s and %s pixels" % (size, other_size)
    return max(max(abs(p - q) for p, q in zip(mine[k], theirs[k])) for k in mine)


def pixels_apart(png, other, tolerance=24):
    """The share of the pixels of two PNG pages of the same size, both laid over white, that differ by more
    than `tolerance` (0 to 255) in some colour channel."""
    def over_white(data):
        width, height, rows = read_png(data)
        return (width, height), [[tuple(round((v * a + 255 * (255 - a)) / 255) for v in (r, g, b))
                                  for r, g, b, a in row] for row in rows]
    size, mine = over_white(png)
    other_size, theirs = over_white(other)
    assert size == other_size, "pages of %s and %s pixels" % (size, other_size)
    apart = sum(1 for row, their_row in zip(mine, theirs) for p, q in zip(row, their_row)
                if max(abs(u - v) for u, v in zip(p, q)) > tolerance)
    return apart / (size[0] * size[1])


def xps_page_png(path, resolution=96, page=1):
    """A page of an XPS file as libgxps's xpstopng draws it, as PNG data; None without xpstopng."""
    if not shutil.which("xpstopng"):
        return None
    folder = os.path.dirname(os.path.abspath(path))
    stem = os.path.join(folder, "xps-page")
    subprocess.run(["xpstopng", "-r", str(resolution), "-f", str(page), "-l", str(page), path, stem],
                   check=True, capture_output=True)
    with open("%s-%d.png" % (stem, page), "rb") as f:
        return f.read()


def qpdf_check(path, password=None):
    """qpdf's check of a PDF: its exit status and what it said, or None without qpdf."""
    if not shutil.which("qpdf"):
        return None
    args = ["qpdf", "--check"] + (["--password=" + password] if password is not None else []) + [path]
    out = subprocess.run(args, capture_output=True, text=True)
    return out.returncode, out.stdout + out.stderr


def pdf_links(path, password=None):
    """[(page index, URI, [x1, y1, x2, y2] rounded to 0.1 pt)] of a PDF's link annotations as qpdf reads
    them, or None without qpdf."""
    if not shutil.which("qpdf"):
        return None
    args = ["qpdf", "--json=1", "--json-key=pages", "--json-key=objects"]
    args += ["--password=" + password] if password is not None else []
    data = json.loads(subprocess.run(args + [path], capture_output=True, text=True).stdout)
    objects = data["objects"]
    links = []
    for index, page in enumerate(data["pages"]):
        annots = objects[page["object"]].get("/Annots", [])
        for ref in objects.get(annots, annots) if isinstance(annots, str) else annots:
            a = objects[ref]
            if a.get("/Subtype") == "/Link" and a.get("/A", {}).get("/S") == "/URI":
                links.append((index, a["/A"]["/URI"], [round(v, 1) for v in a["/Rect"]]))
    return links
