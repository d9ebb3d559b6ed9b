"""How the cost of one step grows with what the system holds: a figure that rises with the size is a step
that is not linear.

What is kept beside live objects (a window's state by its view, a browsing context and a configuration by
their document, a style element's sheet, the value holder of an element's attribute, the registrations of a
mutation observer, the listeners of a document): the cost of one more object, made and dropped as many times as 16,383 and 131,071
others stay alive (one short of a power of two, where a table that swept at each power of two swept at
every step).
Then edits at the bottom of a chain of groups 2,000 and 20,000 deep, with an observer of the whole document,
and with a node iterator whose reference is at the bottom (appending and removing a group, and a group
that holds one): the cost of one edit after the first. Then each switch of the optimizer on a chain of nested groups built through the DOM, 2,000 and 20,000 deep
(with a path at the bottom; then with an id on each group, which keeps the groups; then with a transform on
each, which the path at the bottom takes), and with half the
elements hidden shapes at the bottom of the other half: the cost per element. Then the computed style of
every element of a chain 2,000 and 20,000 deep, and of elements in a document of as many beside one
another. Each size runs in a fresh process; medians of three.

Run with `make bench`, or PYTHONPATH=build/python:build/tests/python python3 bench/bench_growth.py."""
import json
import statistics
import subprocess
import sys
import textwrap

RUNS = 3

TABLES = textwrap.dedent("""
    import gc, json, sys, time
    import _pexalo_testctl as testctl
    from pexalo.svg import Configuration, SVGDocument, SVGRectElement
    from pexalo.svg.dom import Element
    from pexalo.svg.dom.mutations import MutationObserver, MutationObserverInit
    NS = "http://www.w3.org/2000/svg"
    SHEET = '<svg xmlns="%s"><style>rect { fill: red }</style></svg>' % NS
    case, live = sys.argv[1], int(sys.argv[2])
    steps = live  # as many as are alive: a table swept once it has doubled sweeps once in as many steps

    def rect(doc):
        return SVGRectElement._cast_to(doc.create_element_ns(NS, "rect")).value

    if case == "node iterator":
        doc = SVGDocument()
        kept = [doc.create_node_iterator(doc) for _ in range(live)]
        def step():
            doc.create_node_iterator(doc)
    elif case == "observer":
        doc = SVGDocument()
        observer = testctl.make("mutation_observer", "", MutationObserver)
        init = MutationObserverInit()
        init.attributes = True
        def one():
            g = doc.document_element.append_child(doc.create_element_ns(NS, "g"))
            observer.observe(g, init)
            return Element._cast_to(g).value
        kept = [one() for _ in range(live)]
        def step():
            one().set_attribute("a", "1")
            observer.take_records()
    else:
        make, read = {
            "window state": (SVGDocument, lambda d: d.default_view.name),
            "browsing context": (SVGDocument, lambda d: d.context),
            "configuration": (lambda: SVGDocument(Configuration()), None),
            "style sheet": (lambda: SVGDocument(SHEET, "x"), lambda d: d.style_sheets[0]),
            "attribute holder": (lambda: rect(doc), lambda r: r.x),
        }[case]
        doc = SVGDocument()
        kept = [(lambda o: (o, read and read(o)))(make()) for _ in range(live)]
        def step():
            o = make()
            if read:
                read(o)
    gc.collect()
    start = time.perf_counter()
    for _ in range(steps):
        step()
    print(json.dumps((time.perf_counter() - start) / steps))
""")

OPTIMIZER = textwrap.dedent("""
    import json, sys, time
    from pexalo.svg import SVGDocument
    from pexalo.svg.dom import Element
    from pexalo.svg.toolkit.optimizers import SVGOptimizationOptions, SVGOptimizer
    NS = "http://www.w3.org/2000/svg"
    shape, n = sys.argv[1], int(sys.argv[2])
    switches = sys.argv[3:]
    out = {}
    for switch in switches:
        doc = SVGDocument()
        node = doc.document_element
        for i in range(n if shape != "bottom" else n // 2):
            node = Element._cast_to(node.append_child(doc.create_element_ns(NS, "g"))).value
            if shape == "ids":
                node.set_attribute("id", "g%d" % i)
            elif shape == "transforms":
                node.set_attribute("transform", "translate(1 1)")
        for i in range(1 if shape != "bottom" else n // 2):
            e = Element._cast_to(node.append_child(doc.create_element_ns(NS, "path"))).value
            e.set_attribute("d", "M 0 0 L 10 10")
            e.set_attribute("transform", "translate(1 1)")
            if shape == "bottom":
                e.set_attribute("display", "none")
                e.set_attribute("stroke-width", "2")
                e.set_attribute("fill", "")
        options = SVGOptimizationOptions()
        for name in switches:
            if name != "paths":
                setattr(options, name, name == switch)
        if switch != "paths":
            options.path_optimization_options = None
        start = time.perf_counter()
        SVGOptimizer.optimize(doc, options)
        out[switch] = time.perf_counter() - start
    print(json.dumps(out))
""")

EDITS = textwrap.dedent("""
    import json, sys, time
    import _pexalo_testctl as testctl
    from pexalo.svg import SVGDocument
    from pexalo.svg.dom import Element
    from pexalo.svg.dom.mutations import MutationObserver, MutationObserverInit
    NS = "http://www.w3.org/2000/svg"
    watcher, step, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
    doc = SVGDocument()
    node = doc.document_element
    for _ in range(n):
        node = Element._cast_to(node.append_child(doc.create_element_ns(NS, "g"))).value
    if watcher == "observer":
        watch = testctl.make("mutation_observer", "", MutationObserver)
        init = MutationObserverInit()
        init.attributes = init.child_list = init.subtree = True
        watch.observe(doc, init)
    else:
        watch = doc.create_node_iterator(doc)
        while watch.next_node() is not None:
            pass
        watch.previous_node()  # the reference is the bottom group
    steps = 2000

    def edit():
        if step == "set_attribute":
            node.set_attribute("a", "1")
        elif step == "append_remove":
            node.remove_child(node.append_child(doc.create_element_ns(NS, "g")))
        else:  # a group that holds one
            group = doc.create_element_ns(NS, "g")
            group.append_child(doc.create_element_ns(NS, "g"))
            node.remove_child(node.append_child(group))

    edit()  # the first walks up once
    start = time.perf_counter()
    for _ in range(steps):
        edit()
    if watcher == "observer":
        watch.take_records()
    print(json.dumps((time.perf_counter() - start) / steps))
""")

# The computed style of elements: every element of a chain of groups, from the top down, and 500 of a
# document of as many rects beside one another.
STYLES = textwrap.dedent("""
    import json, sys, time
    from pexalo.svg import SVGDocument
    from pexalo.svg.dom import Element
    from pexalo.svg.dom.css import IViewCSS
    NS = "http://www.w3.org/2000/svg"
    shape, n = sys.argv[1], int(sys.argv[2])
    if shape == "deep":
        doc = SVGDocument()
        node, elements = doc.document_element, []
        for _ in range(n):
            node = Element._cast_to(node.append_child(doc.create_element_ns(NS, "g"))).value
            elements.append(node)
    else:
        doc = SVGDocument('<svg xmlns="%s"><style>.a { fill: red }</style>%s</svg>' % (NS, '<rect class="a"/>' * n), "x")
        elements = [Element._cast_to(e).value for e in list(doc.get_elements_by_tag_name("rect"))[:500]]
    view = IViewCSS._cast_to(doc.default_view).value
    start = time.perf_counter()
    for e in elements:
        view.get_computed_style(e).get_property_value("fill")
    print(json.dumps((time.perf_counter() - start) / len(elements)))
""")

SWITCHES = ["remove_metadata", "remove_descriptions", "remove_empty_attributes", "remove_hidden_elements",
            "remove_unused_defs", "remove_empty_text", "remove_empty_containers", "collapse_groups",
            "remove_useless_stroke_and_fill", "clean_list_of_values", "paths", "remove_unused_namespaces",
            "remove_indents_and_line_breaks"]


def median_of_runs(script, args):
    return statistics.median(json.loads(subprocess.run([sys.executable, "-c", script] + args, capture_output=True,
                                                       text=True, check=True).stdout) for _ in range(RUNS))


def tables():
    sizes = (16383, 131071)
    print("cost of one more object kept beside others in microseconds, with as many others alive:")
    for case in ("window state", "browsing context", "configuration", "style sheet", "attribute holder", "observer",
                 "node iterator"):
        per = [median_of_runs(TABLES, [case, str(n)]) * 1e6 for n in sizes]
        print("  %-17s " % case + "  ".join("%d: %.2f" % (n, p) for n, p in zip(sizes, per)) +
              "  (growth %.2fx over %dx more)" % (per[-1] / per[0], sizes[-1] // sizes[0]))


def edits():
    sizes = (2000, 20000)
    print("an edit at the bottom of a chain of groups in microseconds:")
    for watcher, step in (("observer", "set_attribute"), ("observer", "append_remove"),
                          ("iterator", "append_remove"), ("iterator", "append_remove_group")):
        per = [median_of_runs(EDITS, [watcher, step, str(n)]) * 1e6 for n in sizes]
        print("  %-35s " % ("%s, with an %s" % (step, watcher)) +
              "  ".join("%d: %.2f" % (n, p) for n, p in zip(sizes, per)) +
              "  (growth %.2fx over %dx more)" % (per[-1] / per[0], sizes[-1] // sizes[0]))


def optimizer():
    sizes = (2000, 20000)
    for shape, how in (("chain", "a chain of groups"), ("ids", "a chain of groups with ids"),
                       ("transforms", "a chain of groups with transforms"),
                       ("bottom", "half a chain, hidden shapes at its bottom")):
        runs = {n: [json.loads(subprocess.run([sys.executable, "-c", OPTIMIZER, shape, str(n)] + SWITCHES,
                                              capture_output=True, text=True, check=True).stdout)
                    for _ in range(RUNS)] for n in sizes}
        print("optimizer on %s, microseconds per element:" % how)
        for switch in SWITCHES:
            per = [statistics.median(run[switch] for run in runs[n]) / n * 1e6 for n in sizes]
            print("  %-31s " % switch + "  ".join("%d: %.2f" % (n, p) for n, p in zip(sizes, per)) +
                  "  (growth %.2fx over %dx more)" % (per[-1] / per[0], sizes[-1] // sizes[0]))


def styles():
    sizes = (2000, 20000)
    print("computed style of an element in microseconds:")
    for shape, how in (("deep", "of every group of a chain, down"), ("wide", "of a document of as many rects")):
        per = [median_of_runs(STYLES, [shape, str(n)]) * 1e6 for n in sizes]
        print("  %-35s " % how + "  ".join("%d: %.2f" % (n, p) for n, p in zip(sizes, per)) +
              "  (growth %.2fx over %dx more)" % (per[-1] / per[0], sizes[-1] // sizes[0]))


def main():
    tables()
    edits()
    optimizer()
    styles()


if __name__ == "__main__":
    main()
