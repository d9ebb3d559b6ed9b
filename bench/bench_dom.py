"""The document object model against lxml: load, walk, edit, save and peak memory, and how each cost grows.

A document of 10 MB is generated; each step (load; load and walk every element reading one attribute;
load and set an attribute on every element; load and save to a new file; load and save over a file that
exists) runs in a fresh process of its own, the two
sides in turns, five times, so that a first load is measured as a user meets it and the peak memory is the
side's own: nothing is loaded or saved before the step, so what the engine does on its first use is part
of the first load. lxml is Debian's python3-lxml, run as bench/peers.py finds it: on the interpreter
running this script whenever it loads there, so that both sides share one interpreter. Printed are the
medians, the median ratio with its range, and the target; then the same for a real drawing of as many
bytes, Papirus icons laid out on one sheet. Then the cost per element at 1, 3, 10 and 50 MB, with the peak
memory of the load, and per attribute of one element with 5,000 to 40,000 attributes (load; each looked
up, set and removed by name; save; lxml's load and lookup beside ours; saving as many namespaces, declared
each with its prefix or given a made-up one), each with its growth from the smallest size to the largest;
then per node of a chain of nested groups 20,000 and 200,000 deep (copied, imported, built at the bottom),
per element of a walk by class that edits a class at each step, and per edit of an inline style and of a
style sheet's rules at two sizes: a figure that rises with the size is a step that is not linear.
Walking many children four ways follows.

Run with `make bench`, or PYTHONPATH=build/python python3 bench/bench_dom.py."""
import json
import os
import statistics
import subprocess
import sys
import tempfile
import textwrap

from peers import lxml_runner

SVG_NS = "http://www.w3.org/2000/svg"
TARGET_BYTES = 10 * 1024 * 1024
RUNS = 5
RUNS_PER_SIZE = 3

# The resident size of the process now (VmRSS) or at its peak (VmHWM), in bytes, and a reset of the peak to
# the size now: without it, the peak of the import, of memory given back since, would hide what a small
# document takes.
RESIDENT = textwrap.dedent("""
    def resident(field):
        with open("/proc/self/status") as status:
            return next(int(line.split()[1]) * 1024 for line in status if line.startswith(field + ":"))
    def reset_peak():
        with open("/proc/self/clear_refs", "w") as peak:
            peak.write("5")
""")

# One step of one side in a fresh process: the figure is the step's time, or for the memory the peak resident
# size while loading above the resident size before, with the process's peak beside it. Only the import
# comes before the load.
MEASURE = RESIDENT + textwrap.dedent("""
    import json, sys, time
    side, step, source, target = sys.argv[1:5]
    if side == "pexalo":
        from pexalo.svg import SVGDocument
        load = lambda: SVGDocument(source)
        elements = lambda doc: doc.get_elements_by_tag_name("*")
        read = lambda e: e.get_attribute("id")
        edit = lambda e: e.set_attribute("data-n", "1")
        save = lambda doc: doc.save(target)
    else:
        from lxml import etree
        load = lambda: etree.parse(source)
        elements = lambda doc: doc.iter(etree.Element)  # elements only, as ours: no comments
        read = lambda e: e.get("id")
        edit = lambda e: e.set("data-n", "1")
        save = lambda doc: doc.write(target, xml_declaration=True, encoding="UTF-8")
    reset_peak()
    before = resident("VmRSS")
    start = time.perf_counter()
    doc = load()
    figure = {"load": time.perf_counter() - start}
    figure["memory"] = [resident("VmHWM") - before, resident("VmHWM")]
    if step in ("walk", "edit"):
        act = read if step == "walk" else edit
        start = time.perf_counter()
        for e in elements(doc):
            act(e)
        figure[step] = time.perf_counter() - start
    elif step == "save":
        start = time.perf_counter()
        save(doc)
        figure["save"] = time.perf_counter() - start
    print(json.dumps(figure[step]))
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


# Edits of one inline style of N declarations, one property at a time: every other one removed, then as
# many added. The cost per edit is printed, and how it grows from the smallest size to the largest.
STYLE_EDITS = textwrap.dedent("""
    import json, sys, time
    from pexalo.svg import SVGDocument, SVGElement
    doc = SVGDocument("<svg xmlns='http://www.w3.org/2000/svg'><rect id='r'/></svg>", "x")
    r = SVGElement._cast_to(doc.query_selector("#r")).value
    style = r.style
    out = {}
    for n in [int(x) for x in sys.argv[1:]]:
        r.set_attribute("style", "; ".join("--p%d: %d" % (i, i) for i in range(n)))
        start = time.perf_counter()
        for i in range(0, n, 2):
            style.remove_property("--p%d" % i)
        for i in range(n // 2):
            style.set_property("--q%d" % i, "1")
        out[n] = (time.perf_counter() - start) / n
    print(json.dumps(out))
""")


# Edits of the rules of one style element's sheet of N rules: each rule's style given a property, then every
# other rule deleted and another inserted in its place. The cost per edit is printed at each size.
SHEET_EDITS = textwrap.dedent("""
    import json, sys, time
    from pexalo.svg import SVGDocument
    out = {}
    for n in [int(x) for x in sys.argv[1:]]:
        rules_text = " ".join(".c%d { fill: red }" % i for i in range(n))
        doc = SVGDocument("<svg xmlns='http://www.w3.org/2000/svg'><style>%s</style></svg>" % rules_text, "x")
        sheet = doc.style_sheets[0]
        rules = sheet.css_rules
        start = time.perf_counter()
        for i in range(n):
            rules[i].style.set_property("stroke", "blue")
        for i in range(0, n, 2):
            sheet.delete_rule(i)
            sheet.insert_rule(".d%d { fill: green }" % i, i)
        out[n] = (time.perf_counter() - start) / (2 * n)
    print(json.dumps(out))
""")

# The same edits of a linked sheet, which has no element to write its text into.
LINKED_SHEET_EDITS = SHEET_EDITS.replace(
    """doc = SVGDocument("<svg xmlns='http://www.w3.org/2000/svg'><style>%s</style></svg>" % rules_text, "x")""",
    """doc = SVGDocument("<?xml-stylesheet type='text/css' href='data:text/css,%s'?>"
                          "<svg xmlns='http://www.w3.org/2000/svg'/>" % rules_text.replace(" ", "%20"), "x")""")
assert LINKED_SHEET_EDITS != SHEET_EDITS


def make_document(path, target_bytes):
    # Shapes with several attributes, grouped, with some text: a typical large drawing. Returns the count
    # of elements.
    with open(path, "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="%s" xmlns:xlink="http://www.w3.org/1999/xlink" '
                'width="1000" height="1000">\n' % SVG_NS)
        size, i = 0, 0
        while size < target_bytes:
            chunk = ('<g id="g%d" class="layer">\n<rect x="%d" y="%d" width="10" height="20" fill="#a0b0c0" '
                     'stroke="black"/>\n<path d="M %d %d L 10 10 C 1 2 3 4 5 6 Z"/>\n<text x="1" y="2">label %d '
                     '\u00e9\U0001F600</text>\n<use xlink:href="#g0"/>\n</g>\n' % (i, i % 997, i % 991, i, i, i))
            f.write(chunk)
            size += len(chunk.encode())
            i += 1
        f.write("</svg>\n")
    return 1 + 5 * i


ICON_FOLDER = "/usr/share/icons/Papirus"


def make_icon_sheet(path, target_bytes):
    # A real large drawing: Papirus icons (Debian's papirus-icon-theme) laid out on one sheet, each in a
    # group of its own, until the sheet is as large as asked. Returns the number of icons, or None when the
    # theme is not installed.
    icons = []
    for folder, _, files in sorted(os.walk(ICON_FOLDER)):
        icons += [os.path.join(folder, f) for f in sorted(files)
                  if f.endswith(".svg") and not os.path.islink(os.path.join(folder, f))]
    if not icons:
        return None
    with open(path, "w", encoding="utf-8") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="%s" width="6400" height="6400">\n' % SVG_NS)
        size, count = 0, 0
        while size < target_bytes and count < len(icons):
            with open(icons[count], encoding="utf-8") as f:
                icon = f.read()
            if icon.startswith("<?xml"):
                icon = icon[icon.index("?>") + 2:]
            chunk = '<g transform="translate(%d %d)">%s</g>\n' % (count % 128 * 50, count // 128 * 50, icon.strip())
            out.write(chunk)
            size += len(chunk.encode())
            count += 1
        out.write("</svg>\n")
    return count


def run(runner, side, step, source, target):
    python, env = runner
    out = subprocess.run([python, "-c", MEASURE, side, step, source, target], capture_output=True, text=True,
                         env=env)
    if out.returncode != 0:
        sys.exit("%s side failed:\n%s" % (side, out.stderr))
    return json.loads(out.stdout)


# (label, step, target, whether the save replaces a file that exists). A save to a new file has nothing to
# lose; one over a file that exists, as a save over the file loaded is, has ours put the new file on the disk
# before it takes the old one's place, so that a crash leaves one of them whole, where lxml writes over it.
STEPS = (("load", "load", 1.0, False), ("walk", "walk", 1.0, False), ("edit", "edit", 1.0, False),
         ("save", "save", 0.7, False), ("resave", "save", 0.7, True), ("memory", "memory", 1.0, False))


def compare(folder, source, other):
    # Each step in fresh processes, the two sides in turns, every run of a side doing the same work.
    for label, step, target, replaces in STEPS:
        ours, theirs, peaks = [], [], ([], [])
        for _ in range(RUNS):
            for figures, peak, runner, side in ((ours, peaks[0], (sys.executable, None), "pexalo"),
                                                (theirs, peaks[1], other, "lxml")):
                saved = os.path.join(folder, side + ".svg")
                if replaces:
                    with open(saved, "w") as f:
                        f.write("<svg/>")
                elif os.path.exists(saved):
                    os.remove(saved)
                figure = run(runner, side, step, source, saved)
                if step == "memory":
                    figure, process = figure
                    peak.append(process)
                figures.append(figure)
        ratios = sorted(a / b for a, b in zip(ours, theirs))
        unit, scale = ("MB", 1e6) if step == "memory" else ("ms", 1e-3)
        print("  %-6s ours %8.1f %s  lxml %8.1f %s  ratio %.2f (%.2f-%.2f)  target <= %.1f  %s" %
              (label, statistics.median(ours) / scale, unit, statistics.median(theirs) / scale, unit,
               statistics.median(ratios), ratios[0], ratios[-1], target,
               "met" if statistics.median(ratios) <= target else "MISSED"))
        if step == "memory":
            print("         (the peak the load added; the whole process at its peak: ours %.1f MB, lxml %.1f MB)"
                  % (statistics.median(peaks[0]) / 1e6, statistics.median(peaks[1]) / 1e6))


# The steps of the comparison in one process, for the cost per element at one size. The engine is started
# first: a cost paid once per process would make the smallest size look dearest and hide a step that grows.
LINEAR = RESIDENT + textwrap.dedent("""
    import json, sys, time
    from pexalo.svg import SVGDocument
    source, target = sys.argv[1], sys.argv[2]
    SVGDocument().save(target)
    reset_peak()
    before = resident("VmRSS")
    start = time.perf_counter(); doc = SVGDocument(source); load = time.perf_counter() - start
    memory = resident("VmHWM") - before
    elements = doc.get_elements_by_tag_name("*")
    start = time.perf_counter()
    for e in elements: e.get_attribute("id")
    walk = time.perf_counter() - start
    start = time.perf_counter()
    for e in elements: e.set_attribute("data-n", "1")
    edit = time.perf_counter() - start
    start = time.perf_counter(); doc.save(target); save = time.perf_counter() - start
    print(json.dumps([load, walk, edit, save, memory]))
""")

# How far a cost per item may grow from the smallest size to the largest and still be called linear, memory
# caches that the larger sizes outgrow allowed for: a step that grows with the square of the size grows as
# much as the size does (8 times from 5,000 attributes to 40,000, 50 from 1 MB to 50).
LINEAR_GROWTH = 2.0


def growth(first, last, more):
    # The growth of a cost per item from the smallest size to the largest, beside its bound.
    ratio = last / first if first > 0 else float("inf")
    return "%.2fx over %dx more%s" % (ratio, more, "" if ratio <= LINEAR_GROWTH else " MISSED")


# One element of many attributes: loading it, then each attribute looked up by name, set, and removed by
# name in document order, and the save in between.
ATTRIBUTES = textwrap.dedent("""
    import json, sys, time
    side, source, target, count = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    names = ["a%d" % i for i in range(count)]
    if side == "pexalo":
        from pexalo.svg import SVGDocument
        SVGDocument().save(target)
        load = lambda: SVGDocument(source)
        first = lambda doc: doc.document_element.first_element_child
        read = lambda e, n: e.get_attribute(n)
        edit = lambda e, n: e.set_attribute(n, "x")
        remove = lambda e, n: e.remove_attribute(n)
        save = lambda doc: doc.save(target)
    else:
        from lxml import etree
        load = lambda: etree.parse(source)
        first = lambda doc: doc.getroot()[0]
        read = lambda e, n: e.get(n)
        edit = lambda e, n: e.set(n, "x")
        remove = lambda e, n: e.attrib.pop(n)
        save = lambda doc: doc.write(target, xml_declaration=True, encoding="UTF-8")
    figure = {}
    start = time.perf_counter(); doc = load(); figure["load"] = time.perf_counter() - start
    e = first(doc)
    for step, act in (("lookup", read), ("edit", edit)):
        start = time.perf_counter()
        for n in names:
            act(e, n)
        figure[step] = time.perf_counter() - start
    start = time.perf_counter(); save(doc); figure["save"] = time.perf_counter() - start
    start = time.perf_counter()
    for n in names:
        remove(e, n)
    figure["remove"] = time.perf_counter() - start
    print(json.dumps(figure))
""")


# One element declaring many prefixes, each used by an attribute, saved; then one element of as many
# attributes, each in a namespace that nothing declares, so that the save makes up a prefix for each.
DECLARATIONS = textwrap.dedent("""
    import json, sys, time
    from pexalo.svg import SVGDocument
    source, target, count = sys.argv[1], sys.argv[2], int(sys.argv[3])
    SVGDocument().save(target)
    doc = SVGDocument(source)
    start = time.perf_counter(); doc.save(target); declared = time.perf_counter() - start
    doc = SVGDocument('<svg xmlns="http://www.w3.org/2000/svg"><g/></svg>', "x")
    g = doc.document_element.first_element_child
    for i in range(count):
        g.set_attribute_ns("urn:%d" % i, "a", "v")
    start = time.perf_counter(); doc.save(target); made_up = time.perf_counter() - start
    print(json.dumps([declared, made_up]))
""")


# A chain of nested groups, built by appending each at the bottom, then copied whole and imported whole.
DEEP = textwrap.dedent("""
    import json, sys, time
    from pexalo.svg import SVGDocument
    NS = "http://www.w3.org/2000/svg"
    out = {}
    for n in [int(x) for x in sys.argv[1:]]:
        doc = SVGDocument('<svg xmlns="%s"/>' % NS, "x")
        start = time.perf_counter()
        node = doc.document_element
        for _ in range(n):
            node = node.append_child(doc.create_element_ns(NS, "g"))
        build = time.perf_counter() - start
        top = doc.document_element.first_child
        start = time.perf_counter(); top.clone_node(True); clone = time.perf_counter() - start
        other = SVGDocument()
        start = time.perf_counter(); other.import_node(top, True); imported = time.perf_counter() - start
        out[n] = [clone, imported, build]
        del node, top, doc, other
    print(json.dumps(out))
""")


# A walk by class that edits a class at every step: the element stepped onto (its classes change, its
# membership not), then an element of another document.
CLASS_WALK = textwrap.dedent("""
    import json, sys, time
    from pexalo.svg import SVGDocument
    from pexalo.svg.dom import Element
    NS = "http://www.w3.org/2000/svg"
    out = {}
    for n in [int(x) for x in sys.argv[1:]]:
        doc = SVGDocument('<svg xmlns="%s">%s</svg>' % (NS, '<g class="item"/>' * n), "x")
        other = Element._cast_to(SVGDocument('<svg xmlns="%s"/>' % NS, "x").document_element).value
        start = time.perf_counter()
        for e in doc.get_elements_by_class_name("item"):
            Element._cast_to(e).value.set_attribute("class", "item done")
        own = time.perf_counter() - start
        start = time.perf_counter()
        for i, e in enumerate(doc.get_elements_by_class_name("item")):
            other.set_attribute("class", "c%d" % i)
        out[n] = [own, time.perf_counter() - start]
    print(json.dumps(out))
""")


# A MIME type of many parameters, as a data: address may bring one: its text read once per size.
MIME_PARAMETERS = textwrap.dedent("""
    import json, sys, time
    from pexalo.svg import MimeType
    costs = {}
    for n in map(int, sys.argv[1:]):
        text = "image/png" + "".join(";p%d=v" % i for i in range(n))
        start = time.perf_counter(); MimeType(text); costs[n] = (time.perf_counter() - start) / n
    print(json.dumps(costs))
""")


def print_cost_per_edit(subject, script, unit, how, sizes=(2000, 20000)):
    # The cost per edit at each size, measured by `script` in a fresh process, and how it grows.
    edits = json.loads(subprocess.run([sys.executable, "-c", script] + [str(n) for n in sizes],
                                      capture_output=True, text=True, check=True).stdout)
    per = [edits[str(n)] * 1e6 for n in sizes]
    print("cost per edit of %s in microseconds (%s): " % (subject, how) +
          "  ".join("%d %s %.2f" % (n, unit, p) for n, p in zip(sizes, per)) +
          "  (growth %.2fx over %dx more %s)" % (per[-1] / per[0], sizes[-1] // sizes[0], unit))


def linearity(folder):
    # Costs per node for growing documents, and per attribute for one element with growing attributes:
    # a cost that rises with the size is a step that is not linear.
    sizes = (1, 3, 10, 50)
    print("cost per element (load, walk, edit, save in microseconds; peak memory of the load in bytes), median of "
          "%d fresh processes per size; growth from %d to %d MB, target <= %.1f (linear):"
          % (RUNS_PER_SIZE, sizes[0], sizes[-1], LINEAR_GROWTH))
    per_size = []
    for megabytes in sizes:
        source = os.path.join(folder, "n%d.svg" % megabytes)
        count = make_document(source, megabytes * 1024 * 1024)
        runs = [json.loads(subprocess.run([sys.executable, "-c", LINEAR, source, os.path.join(folder, "o.svg")],
                                          capture_output=True, text=True, check=True).stdout)
                for _ in range(RUNS_PER_SIZE)]
        per = [statistics.median(run[i] for run in runs) / count for i in range(5)]
        per_size.append(per)
        os.unlink(source)
        print("  %2d MB, %7d elements:  " % (megabytes, count) + "  ".join(
            "%s %.2f" % (step, f * 1e6) for step, f in zip(("load", "walk", "edit", "save"), per)) +
            "  memory %.0f" % per[4])
    print("  growth: " + "  ".join("%s %s" % (step, growth(per_size[0][i], per_size[-1][i], sizes[-1] // sizes[0]))
                                   for i, step in enumerate(("load", "walk", "edit", "save", "memory"))))
    other = lxml_runner()
    counts = (5000, 10000, 20000, 40000)
    print("cost per attribute of one element in microseconds (lxml's beside ours where it has the step):")
    seen = []
    for count in counts:
        source = os.path.join(folder, "a%d.svg" % count)
        with open(source, "w") as f:
            f.write('<svg xmlns="%s"><g %s/></svg>' % (SVG_NS, " ".join('a%d="%d"' % (i, i) for i in range(count))))
        sides = [("pexalo", (sys.executable, None))] + ([("lxml", other)] if other else [])
        figures = {side: json.loads(subprocess.run([python, "-c", ATTRIBUTES, side, source, os.path.join(folder, "o.svg"),
                                                    str(count)], capture_output=True, text=True, check=True,
                                                   env=env).stdout)
                   for side, (python, env) in sides}
        seen.append({side: {step: f / count for step, f in steps.items()} for side, steps in figures.items()})
        line = "  %6d attributes:" % count
        for step in ("load", "lookup", "edit", "remove", "save"):
            line += "  %s %.2f" % (step, figures["pexalo"][step] / count * 1e6)
            if "lxml" in figures and step in ("load", "lookup"):
                line += " (lxml %.2f)" % (figures["lxml"][step] / count * 1e6)
        print(line)
        with open(source, "w") as f:
            f.write('<svg xmlns="%s"><g %s/></svg>' % (SVG_NS, " ".join(
                'xmlns:p%d="urn:%d" p%d:a="v"' % (i, i, i) for i in range(count))))
        declared, made_up = json.loads(subprocess.run([sys.executable, "-c", DECLARATIONS, source,
                                                       os.path.join(folder, "o.svg"), str(count)],
                                                      capture_output=True, text=True, check=True).stdout)
        print("  %6d namespaces: save declared %.2f  save made up %.2f" %
              (count, declared / count * 1e6, made_up / count * 1e6))
    more = counts[-1] // counts[0]
    print("  growth, target <= %.1f (linear): " % LINEAR_GROWTH + "  ".join(
        "%s %s" % (step, growth(seen[0]["pexalo"][step], seen[-1]["pexalo"][step], more))
        for step in ("load", "lookup", "edit", "remove", "save")))
    if "lxml" in seen[0]:
        print("  lxml's growth: " + "  ".join("%s %.2fx" % (step, seen[-1]["lxml"][step] / seen[0]["lxml"][step])
                                            for step in ("load", "lookup")))
    print_cost_per_edit("an inline style", STYLE_EDITS, "declarations",
                        "every other declaration removed, as many added")
    print_cost_per_edit("a style sheet's rule", SHEET_EDITS, "rules",
                        "each rule's style set, every other rule deleted and inserted")
    print_cost_per_edit("a linked style sheet's rule", LINKED_SHEET_EDITS, "rules",
                        "each rule's style set, every other rule deleted and inserted")
    print_cost_per_edit("a MIME type's parameter", MIME_PARAMETERS, "parameters", "the text read once")
    depths = (20000, 200000)
    deep = json.loads(subprocess.run([sys.executable, "-c", DEEP] + [str(n) for n in depths], capture_output=True,
                                     text=True, check=True).stdout)
    print("cost per node of a chain of nested groups in microseconds (clone, import, append each at the bottom):")
    for n in depths:
        print("  %6d deep: " % n + "  ".join("%.2f" % (f / n * 1e6) for f in deep[str(n)]))
    sizes = (2000, 8000, 32000)
    walks = json.loads(subprocess.run([sys.executable, "-c", CLASS_WALK] + [str(n) for n in sizes],
                                      capture_output=True, text=True, check=True).stdout)
    print("cost per element of a walk by class editing a class at each step in microseconds (its own, another "
          "document's):")
    for n in sizes:
        print("  %6d elements: " % n + "  ".join("%.2f" % (f / n * 1e6) for f in walks[str(n)]))


def main():
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "big.svg")
        count = make_document(source, TARGET_BYTES)
        print("generated document: %.1f MB, %d elements; median of %d fresh processes a side, ratio range"
              % (os.path.getsize(source) / 1e6, count, RUNS))
        other = lxml_runner()
        if other is None:
            print("lxml is not installed (Debian's python3-lxml): no comparison")
        else:
            print("ours on %s, lxml on %s" % (sys.executable, other[0]))
            compare(folder, source, other)
            sheet = os.path.join(folder, "icons.svg")
            icons = make_icon_sheet(sheet, TARGET_BYTES)
            if icons is None:
                print("Papirus icons are not installed (Debian's papirus-icon-theme): no real drawing")
            else:
                print("a real drawing: %d Papirus icons on one sheet, %.1f MB" % (icons, os.path.getsize(sheet) / 1e6))
                compare(folder, sheet, other)
        linearity(folder)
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
