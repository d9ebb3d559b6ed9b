"""Time of `import pexalo.svg` against `import lxml.etree`, each in fresh interpreters, taken in turns so that
both see the same load; prints the medians and their ratio.

Both are timed with the interpreter running this script, lxml as bench/peers.py finds it. Run with
`make bench`."""
import statistics
import sys

from peers import lxml_runner, run

REPEAT = 31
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
    print("import, median of %d fresh processes, ms" % REPEAT)
    print("%-12s %7.1f   (%s)" % ("pexalo.svg", statistics.median(ours), sys.executable))
    print("%-12s %7.1f   (%s)" % ("lxml.etree", statistics.median(theirs), runner[0]))
    print("%-12s %7.2f" % ("ratio", statistics.median(ours) / statistics.median(theirs)))


if __name__ == "__main__":
    main()
