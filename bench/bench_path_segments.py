"""Appending, reading and editing the segments of one path: the time per segment stays flat as the list grows,
since the path data is parsed once per change and written once when the filled or edited list is next looked
at."""
import time

import pexalo.svg as svg

NS = "http://www.w3.org/2000/svg"


def run(n):
    doc = svg.SVGDocument()
    path = svg.SVGPathElement._cast_to(doc.create_element_ns(NS, "path")).value
    doc.root_element.append_child(path)
    segs = path.path_seg_list
    start = time.perf_counter()
    for i in range(n):
        segs.append_item(path.create_svg_path_seg_lineto_abs(float(i), 1.0))
    appended = time.perf_counter() - start
    text = path.get_attribute("d")
    start = time.perf_counter()
    total = sum(seg.path_seg_type for seg in path.path_seg_list)
    read = time.perf_counter() - start
    assert total == 4 * n and text.count("L") == n
    start = time.perf_counter()
    for seg in path.path_seg_list:
        svg.paths.SVGPathSegLinetoAbs._cast_to(seg).value.y = 2.0
    edited = time.perf_counter() - start
    assert all(seg.split()[-1] == "2" for seg in path.get_attribute("d").split("L")[1:])
    return appended, read, edited


if __name__ == "__main__":
    for n in (10000, 100000):
        appended, read, edited = run(n)
        print("%7d segments: append %.2f us/segment, read %.2f us/segment, edit %.2f us/segment"
              % (n, appended / n * 1e6, read / n * 1e6, edited / n * 1e6))
