"""Adds up the count lines that the test runs left and ends on one total line; fails unless all passed."""
import re
import sys

passed = failed = skipped = 0
with open(sys.argv[1]) as f:
    for line in f:
        line = line.rstrip("\n")
        print(line)
        m = re.search(r"(\d+) passed, (\d+) failed(?:, (\d+) skipped)?$", line)
        if m:
            passed += int(m.group(1))
            failed += int(m.group(2))
            skipped += int(m.group(3) or 0)
print("total: %d passed, %d failed, %d skipped" % (passed, failed, skipped))
sys.exit(0 if failed == 0 and passed > 0 else 1)
