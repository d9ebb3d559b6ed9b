"""Url and MimeType against the test data that the URL and MIME Sniffing standards publish with their
suites: every case of each file, run through the public API the way those suites' own harnesses run it.

The data is found in PEXALO_URL_TEST_DATA, or in shared/wpt-url-data beside the repository; without it
the tests skip. A failure lists every failing case by its input."""
import json
import os
import unittest

import pexalo.svg as svg

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATA = os.environ.get("PEXALO_URL_TEST_DATA") or os.path.join(os.path.dirname(ROOT), "shared", "wpt-url-data")

COMPONENTS = ("href", "protocol", "username", "password", "host", "hostname", "port", "pathname", "search",
              "hash")


def older_uts46_cases(name):
    """The inputs of `name` that UTS #46 maps otherwise since Unicode 15.1, when the library's tables are
    older than that (it maps the capital sharp s to "ss"); else none."""
    if svg.Url("https://\u1e9e.com/").hostname != "ss.com":
        return set()
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "url_older_uts46_tables.json")) as f:
        return set(json.load(f)[name])


def load(name):
    path = os.path.join(DATA, name)
    if not os.path.exists(path):
        raise unittest.SkipTest("no URL test data at %s (set PEXALO_URL_TEST_DATA)" % DATA)
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def cases(name):
    """The cases of a list file; its strings are comments."""
    return [case for case in load(name) if not isinstance(case, str)]


def url_or_none(*args):
    try:
        return svg.Url(*args)
    except RuntimeError as error:
        if not str(error).startswith("Proxy error(FormatException): Invalid"):
            raise
        return None


def mime_or_none(text):
    try:
        return str(svg.MimeType(text))
    except RuntimeError as error:
        if not str(error).startswith("Proxy error(FormatException): Invalid MIME type"):
            raise
        return None


class DataTest(unittest.TestCase):
    def check_all(self, label, items, check, known=frozenset(), key=None):
        """Runs `check(item)` (a list of differences) over every item and fails with all that differ. The
        items whose key is in `known` must differ: one that passes is to be taken off that list."""
        failures, passing_known = [], []
        for item in items:
            differences = check(item)
            if key is not None and key(item) in known:
                if not differences:
                    passing_known.append(ascii(key(item)))
            elif differences:
                failures.append("%s: %s" % (ascii(item), "; ".join(differences)))
        self.assertEqual(failures, [], "%d of %d %s cases fail:\n%s" % (len(failures), len(items), label,
                                                                       "\n".join(failures)))
        self.assertEqual(passing_known, [], "%s cases listed as older tables' pass now" % label)

    def differences(self, obj, expected, names):
        return ["%s %r, not %r" % (name, getattr(obj, name), expected[name]) for name in names
                if name in expected and getattr(obj, name) != expected[name]]

    def host_case(self, input_text, output):
        """How the suites test a domain: as the host of an https URL."""
        url = url_or_none("https://%s/x" % input_text)
        if output is None:
            return [] if url is None else ["parsed as %r" % url.href]
        if url is None:
            return ["failed"]
        expected = {"host": output, "hostname": output, "pathname": "/x", "href": "https://%s/x" % output}
        return self.differences(url, expected, expected)


class UrlDataTest(DataTest):
    def test_urltestdata(self):
        def check(case):
            args = (case["input"],) if case.get("base") is None else (case["input"], case["base"])
            url = url_or_none(*args)
            if case.get("failure"):
                return [] if url is None else ["parsed as %r" % url.href]
            if url is None:
                return ["failed"]
            found = self.differences(url, case, COMPONENTS + ("origin",))
            if "searchParams" in case and str(url.search_params) != case["searchParams"]:
                found.append("search_params %r" % str(url.search_params))
            return found

        self.check_all("urltestdata", cases("urltestdata.json"), check)

    def test_setters(self):
        items = [(name, case) for name, group in load("setters_tests.json").items() if name != "comment"
                 for case in group]

        def check(item):
            name, case = item
            url = svg.Url(case["href"])
            setattr(url, name, case["new_value"])
            return self.differences(url, case["expected"], case["expected"])

        self.check_all("setters", items, check)

    def test_toascii(self):
        def check(case):
            found = self.host_case(case["input"], case["output"])
            # The same text given to the host and hostname setters: refused, it leaves the host as it was.
            for name in ("host", "hostname"):
                url = svg.Url("https://x/x")
                setattr(url, name, case["input"])
                expected = case["output"] if case["output"] is not None else "x"
                if getattr(url, name) != expected:
                    found.append("%s setter gives %r" % (name, getattr(url, name)))
            return found

        self.check_all("toascii", cases("toascii.json"), check, older_uts46_cases("toascii"),
                       lambda case: case["input"])

    def test_idna(self):
        # UTS #46's own cases, through the URL's host parser; the empty domain has no URL to test it in.
        items = [case for case in cases("IdnaTestV2.json") if case["input"]]
        self.check_all("IdnaTestV2", items, lambda case: self.host_case(case["input"], case["output"]),
                       older_uts46_cases("IdnaTestV2"), lambda case: case["input"])

    def test_percent_encoding(self):
        # The UTF-8 column: the query and the fragment of a URL (other encodings have no API here).
        def check(case):
            url = svg.Url("https://doesnotmatter.invalid/?%s#%s" % (case["input"], case["input"]))
            expected = {"search": "?" + case["output"]["utf-8"], "hash": "#" + case["output"]["utf-8"]}
            return self.differences(url, expected, expected)

        self.check_all("percent-encoding", cases("percent-encoding.json"), check)


class MimeDataTest(DataTest):
    def check_file(self, name):
        def check(case):
            found = mime_or_none(case["input"])
            return [] if found == case["output"] else ["gives %r" % found]

        self.check_all(name, cases(name), check)

    def test_mime_types(self):
        self.check_file("mime-types.json")

    def test_generated_mime_types(self):
        self.check_file("generated-mime-types.json")


if __name__ == "__main__":
    unittest.main()
