"""Runs a Python suite with the standard library's unittest and ends on one count line.

    run_python.py <folder> [label] [--defaults]

With --defaults every entry point binds its not-supported default even where the stand-in has behaviour:
the suite of tests/surface checks the generated surface itself (every member reaches its entry point with
its arguments; overload trial, converters and messages), whatever behaviour the stand-in has."""
import os
import sys
import unittest


def main(folder, label=None, flag=None):
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "python"))  # shared helpers
    if flag == "--defaults":
        import _pexalo_testctl
        import pexalo.svg  # noqa: F401  binds no generated host

        _pexalo_testctl.use_defaults(True)
    suite = unittest.defaultTestLoader.discover(folder, top_level_dir=folder)
    result = unittest.TextTestRunner(verbosity=1).run(suite)
    failed = len(result.failures) + len(result.errors) + len(result.unexpectedSuccesses)
    skipped = len(result.skipped)
    passed = result.testsRun - failed - skipped
    version = "python%d.%d" % sys.version_info[:2]
    if label:
        version += " (" + label + ")"
    line = "%s: %d passed, %d failed, %d skipped" % (version, passed, failed, skipped)
    print(line)
    if os.environ.get("PEXALO_TEST_SUMMARY"):
        with open(os.environ["PEXALO_TEST_SUMMARY"], "a") as f:
            f.write(line + "\n")
    return 1 if failed or result.testsRun == 0 else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:4]))
