"""Runs the GoogleTest binary and records its count line next to the Python suite's."""
import json
import os
import subprocess
import sys
import tempfile


def main(binary, label):
    with tempfile.TemporaryDirectory() as tmp:
        report = os.path.join(tmp, "report.json")
        code = subprocess.call([binary, "--gtest_output=json:" + report])
        try:
            with open(report) as f:
                data = json.load(f)
            total, failed = data["tests"], data["failures"] + data.get("errors", 0)
            skipped = sum(1 for s in data["testsuites"] for t in s["testsuite"] if t.get("result") == "SKIPPED")
        except (OSError, ValueError, KeyError):
            total, failed, skipped = 1, 1, 0  # the binary died before writing its report
    line = "%s: %d passed, %d failed, %d skipped" % (label, total - failed - skipped, failed, skipped)
    print(line)
    if os.environ.get("PEXALO_TEST_SUMMARY"):
        with open(os.environ["PEXALO_TEST_SUMMARY"], "a") as f:
            f.write(line + "\n")
    return code or (1 if failed else 0)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], sys.argv[2]))
