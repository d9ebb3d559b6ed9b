"""Runs the Python suite with the standard library's unittest and ends on one count line."""
import os
import sys
import unittest


def main(folder, label=None):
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
    sys.exit(main(*sys.argv[1:3]))
