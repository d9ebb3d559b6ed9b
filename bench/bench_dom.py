"""Loading and saving a large document against lxml, and walking many children three ways.

Each side runs in a process of its own, so that its peak memory is its own: the document is generated
once, then loaded and saved by pexalo.svg and by lxml (Debian's python3-lxml, run with the interpreter
that has it). Time is the best of a few runs; memory is the growth of the peak resident size over the
process before loading. Walking times children by next sibling, by index, by iterator, and by iterator
while setting an attribute of each, for growing N, so that a step cost that grows with N shows as a rising
time per child.

Run with `PYTHONPATH=build/python python3 bench/bench_dom.py`; it prints ratios from one run."""
import json
import os
import shutil
import subprocess
import sys
import tempfile
import textwrap

SVG_NS = "http://www.w3.org/2000/svg"
TARGET_BYTES = 10 * 1024 * 1024
REPEAT = 3

MEASURE = textwrap.dedent("""
    import json, resource, sys, time
    side, source, target, repeat = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    def peak():
        return resource.getrusage(resource.RUSAGE_SELF).ru_maxrss * 1024
    if side == "pexalo":
        from pexalo.svg import SVGDocument
        SVGDocument().save(target)  # load the engine before measuring
        load = lambda: SVGDocument(source)
        save = lambda doc: doc.save(target)
    else:
        from lxml import etree
        load = lambda: etree.parse(source)
        save = lambda doc: doc.write(target, xml_declaration=True, encoding="UTF-8")
    before = peak()
    doc = load()
    grown = peak() - before
    loads, saves = [], []
    for _ in range(repeat):
        start = time.perf_counter(); save(doc); saves.append(time.perf_counter() - start)
    del doc
    for _ in range(repeat):
        start = time.perf_counter(); doc = load(); loads.append(time.perf_counter() - start)
        del doc
    print(json.dumps({"load": min(loads), "save": min(saves), "memory": grown}))
""")

WALK = textwrap.dedent("""
    import json, sys, time
    from pexalo.svg import SVGDocument
    out = {}
    for n in [int(x) for x in sys.argv[1:]]:
        doc = SVGDocument('<svg xmlns="%s">' % "http://www.w3.org/2000/svg" + "<g/>" * n + "</svg>", "x")
        root = doc.document_element
        start = time.perf_counter()
        node = root.first_child
        while node is not None:
            node = node.next_sibling
        sibling = time.perf_counter() - start
        children = root.child_nodes
        start = time.perf_counter()
        for i in range(children.length):
            children[i]
        index = time.perf_counter() - start
        start = time.perf_counter()
        for child in children:
            pass
        iterator = time.perf_counter() - start
        start = time.perf_counter()
        for child in root.children:
            child.set_attribute("a", "1")
        editing = time.perf_counter() - start
        out[n] = {"sibling": sibling, "index": index, "iterator": iterator, "editing": editing}
    print(json.dumps(out))
""")


def make_document(path):
    # Shapes with several attributes, grouped, with some text: a typical large drawing.
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="%s" xmlns:xlink="http://www.w3.org/1999/xlink" '
                'width="1000" height="1000">\n' % SVG_NS)
        size, i = 0, 0
        while size < TARGET_BYTES:
            chunk = ('<g id="g%d" class="layer">\n<rect x="%d" y="%d" width="10" height="20" fill="#a0b0c0" '
                     'stroke="black"/>\n<path d="M %d %d L 10 10 C 1 2 3 4 5 6 Z"/>\n<text x="1" y="2">label %d '
                     '\u00e9\U0001F600</text>\n<use xlink:href="#g0"/>\n</g>\n' % (i, i % 997, i % 991, i, i, i))
            f.write(chunk)
            size += len(chunk.encode())
            i += 1
        f.write("</svg>\n")


def lxml_python():
    for candidate in ("/usr/bin/python3", sys.executable):
        if shutil.which(candidate) and subprocess.run([candidate, "-c", "import lxml.etree"],
                                                      capture_output=True).returncode == 0:
            return candidate
    return None


def run(python, side, source, target):
    out = subprocess.run([python, "-c", MEASURE, side, source, target, str(REPEAT)], capture_output=True, text=True,
                         env=dict(os.environ))
    if out.returncode != 0:
        sys.exit("%s side failed:\n%s" % (side, out.stderr))
    return json.loads(out.stdout)


def main():
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "big.svg")
        make_document(source)
        print("document: %.1f MB" % (os.path.getsize(source) / 1e6))
        ours = run(sys.executable, "pexalo", source, os.path.join(folder, "ours.svg"))
        other = lxml_python()
        if other is None:
            print("lxml is not installed: only our figures")
            print(json.dumps(ours))
        else:
            theirs = run(other, "lxml", source, os.path.join(folder, "theirs.svg"))
            for key, goal in (("load", 1.5), ("save", 1.5), ("memory", 2.0)):
                ratio = ours[key] / theirs[key] if theirs[key] else float("inf")
                unit = "MB" if key == "memory" else "s"
                scale = 1e6 if key == "memory" else 1
                print("%-6s ours %8.3f %s  lxml %8.3f %s  ratio %.2f (goal <= %.1f)" %
                      (key, ours[key] / scale, unit, theirs[key] / scale, unit, ratio, goal))
    sizes = [10000, 100000, 400000]
    walk = json.loads(subprocess.run([sys.executable, "-c", WALK] + [str(n) for n in sizes], capture_output=True,
                                     text=True, check=True).stdout)
    print("walking N children, microseconds per child:")
    for way in ("sibling", "index", "iterator", "editing"):
        per = [walk[str(n)][way] / n * 1e6 for n in sizes]
        print("  %-8s " % way + "  ".join("N=%d: %.3f" % (n, p) for n, p in zip(sizes, per)) +
              "  (growth %.2fx over %dx more children)" % (per[-1] / per[0], sizes[-1] // sizes[0]))


if __name__ == "__main__":
    main()
