"""Cost of a call through the generated members against hand-written members of the same form that call the
same entry points (_pexalo_bench_base, whose "twin" of each benchmarked wrapper has them), measured in one
run: a method of two floats, the same by keyword, and a call that reaches the twelfth overload of
SVGDocument.save past nine overloads of its argument count that its argument tests refuse, the same with a
path of a Python class (a str subclass: no overload is remembered for a call with an argument of a Python
class, and the path's tests run again for each overload; the options stay a wrapper, of a type Python
cannot subclass, whose refusals its type settles once, as in every call); and two property reads, of a
float and of a new wrapper.

The baseline module has both sides' entry points resolve to its own functions, which only count, so both
sides time the whole path up to and including a managed call that returns at once. Each statement is the
same on both sides but for the object it is made on, so that the interpreter reaches a property or a method
the same way; like the generated members, the baseline's test the type of every argument, as members that
cannot be made to crash must.

Each case runs in several fresh processes, the cases in turns, so that a spell in which the shared machine
runs slower for a second or two (both sides slow down, and not alike) falls on one process of a case rather
than on all its runs; within a process the two sides also take turns. Printed are the medians over the
processes, and the range of their ratios, where such a spell shows.

Run with `make bench`."""
import json
import os
import statistics
import subprocess
import sys
import timeit

import _pexalo_bench_base as base
import _pexalo_testctl as testctl
import pexalo.svg as svg

NUMBER = 200_000
REPEAT = 9
PROCESSES = 5


def timed(ours, theirs, env):
    """Times per call of each statement, in ns, one per run. The runs of the two alternate, so that a slower
    moment of the machine falls on both alike."""
    timers = [timeit.Timer(stmt, globals=env) for stmt in (ours, theirs)]
    times = [[], []]
    for _ in range(REPEAT):
        for timer, seen in zip(timers, times):
            seen.append(timer.timeit(NUMBER) / NUMBER * 1e9)
    return times


def setup():
    # Made as a bare handle: making a wrapper would bind the type's entry points before they are replaced.
    shared, _ = testctl.make("plain", "Pexalo.Svg.DataTypes.SVGLength")
    if not base.prepare(shared, svg.datatypes.SVGLength, svg.datatypes.SVGAnimatedLength, svg.datatypes.SVGTransform,
                        svg.SVGDocument, svg.saving.SVGZSaveOptions):
        sys.exit("the interop assembly did not take the baseline's entry points")
    length = testctl.make("plain", "Pexalo.Svg.DataTypes.SVGLength", svg.datatypes.SVGLength)
    transform = testctl.make("plain", "Pexalo.Svg.DataTypes.SVGTransform", svg.datatypes.SVGTransform)
    animated = testctl.make("plain", "Pexalo.Svg.DataTypes.SVGAnimatedLength", svg.datatypes.SVGAnimatedLength)
    doc = testctl.make("plain", "Pexalo.Svg.SVGDocument", svg.SVGDocument)
    zipped = testctl.make("plain", "Pexalo.Svg.Saving.SVGZSaveOptions", svg.saving.SVGZSaveOptions)
    class Path(str):
        pass

    return dict(t=transform, doc=doc, z=zipped, path="out.svgz", own_path=Path("out.svgz"), n=length, a=animated,
                bt=base.twin(transform), bdoc=base.twin(doc), bn=base.twin(length), ba=base.twin(animated))


CASES = [
    ("float property", "n.value", "bn.value", 1.08),
    ("property, new wrapper", "a.base_val", "ba.base_val", 1.15),
    ("two floats", "t.set_translate(1.0, 2.0)", "bt.set_translate(1.0, 2.0)", 1.15),
    ("two floats by keyword", "t.set_translate(tx=1.0, ty=2.0)", "bt.set_translate(tx=1.0, ty=2.0)", 1.25),
    ("twelfth overload", "doc.save(path, z)", "bdoc.save(path, z)", 1.6),
    ("full trial", "doc.save(own_path, z)", "bdoc.save(own_path, z)", 3.0),
]


def measure(index):
    """One case in this process: the times of its runs, a side each, as JSON."""
    env = setup()
    _, ours, theirs, _ = CASES[index]
    before = base.calls()  # each reaches its hook once: the calls are what they claim to be
    eval(ours, env)
    eval(theirs, env)
    if base.calls() != before + 2:
        sys.exit("a call did not reach the counting entry point (did its type bind the real one first?): " + ours)
    print(json.dumps(timed(ours, theirs, env)))


def main():
    runs = [[] for _ in CASES]
    for _ in range(PROCESSES):
        for index in range(len(CASES)):
            out = subprocess.run([sys.executable, os.path.abspath(__file__), str(index)], capture_output=True,
                                 text=True)
            if out.returncode != 0:
                sys.exit(out.stderr.strip() or "case %d failed" % index)
            runs[index].append(json.loads(out.stdout))
    print("python %s, %d fresh processes a case, the cases in turns, %d runs of %d calls a side in each, in turns"
          % (sys.version.split()[0], PROCESSES, REPEAT, NUMBER))
    print("ns per call: the median over the processes of each one's best; ratio: the median of the processes' "
          "ratios of their bests, and their range")
    print("%-22s %9s %9s %7s %13s %7s" % ("case", "members", "baseline", "ratio", "range", "target"))
    for (name, _, _, target), seen in zip(CASES, runs):
        ratios = sorted(min(ours) / min(theirs) for ours, theirs in seen)
        ratio = statistics.median(ratios)
        print("%-22s %9.1f %9.1f %7.2f %6.2f-%-6.2f %7.2f %s"
              % (name, statistics.median(min(ours) for ours, _ in seen),
                 statistics.median(min(theirs) for _, theirs in seen), ratio, ratios[0], ratios[-1], target,
                 "met" if ratio <= target else "MISSED"))


if __name__ == "__main__":
    if len(sys.argv) > 1:
        measure(int(sys.argv[1]))
    else:
        main()
