"""Time of `import pexalo.svg` against `import lxml.etree`, each in fresh interpreters, taken in turns so that
both see the same load; prints the medians with their ranges, and their ratio beside its target.

Both are timed with the interpreter running this script, lxml as bench/peers.py finds it. Run with
`make bench`."""
import statistics
import sys

from peers import lxml_runner, run

REPEAT = 31
TARGET = 1.0
TIMED = "import time; t = time.perf_counter(); import %s; print((time.perf_counter() - t) * 1e3)"


def once(python, module, env=None):
    out = run(python, TIMED % module, env)
    if out.returncode != 0:
        sys.exit("importing %s failed:\n%s" % (module, out.stderr))
    return float(out.stdout)


def main():
    runner = lxml_runner()
    if runner is None:
        sys.exit("lxml is not installed (Debian: python3-lxml): nothing to compare the import with")
    ours, theirs = [], []
    for _ in range(REPEAT):
        ours.append(once(sys.executable, "pexalo.svg"))
        theirs.append(once(runner[0], "lxml.etree", runner[1]))
    print("import, median of %d fresh processes and range, ms" % REPEAT)
    for name, times, python in (("pexalo.svg", ours, sys.executable), ("lxml.etree", theirs, runner[0])):
        print("%-12s %7.1f %13s   (%s)" % (name, statistics.median(times), "%.1f-%.1f" % (min(times), max(times)),
                                          python))
    ratio = statistics.median(ours) / statistics.median(theirs)
    print("%-12s %7.2f   target <= %.1f %s" % ("ratio", ratio, TARGET, "met" if ratio <= TARGET else "MISSED"))


if __name__ == "__main__":
    main()
