"""Time of `import pexalo.svg` against `import lxml.etree`, each in fresh interpreters, taken in turns so that
both see the same load; prints the medians and their ratio.

Both are timed with the interpreter running this script. When lxml is not installed for it, the lxml of the
system's `python3` is put on its path if it loads there, else that interpreter times lxml itself. Run with
`make bench`."""
import os
import shutil
import statistics
import subprocess
import sys

REPEAT = 31
TIMED = "import time; t = time.perf_counter(); import %s; print((time.perf_counter() - t) * 1e3)"
FOLDER = "import os, lxml; print(os.path.dirname(os.path.dirname(lxml.__file__)))"


def run(python, code, env=None):
    return subprocess.run([python, "-c", code], capture_output=True, text=True, env=env)


def lxml_runner():
    """(interpreter, environment) that imports lxml.etree, or None."""
    if run(sys.executable, "import lxml.etree").returncode == 0:
        return sys.executable, None
    for other in (shutil.which("python3"), "/usr/bin/python3"):
        if not other or run(other, "import lxml.etree").returncode != 0:
            continue
        env = dict(os.environ, PYTHONPATH=run(other, FOLDER).stdout.strip())
        if run(sys.executable, "import lxml.etree", env).returncode == 0:
            return sys.executable, env
        return other, None
    return None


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
