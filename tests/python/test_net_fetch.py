"""Sending requests: data and file addresses, and HTTP(S) against a loopback server in a process of its own."""
import datetime
import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest
import urllib.parse

import _pexalo_testctl as testctl
from pexalo.svg import net

HERE = os.path.dirname(os.path.abspath(__file__))


def proxy_error(kind):
    return r"^Proxy error\(%s\): " % kind


def network():
    testctl.make("net.service", "network")  # a fresh service with the default handlers
    return testctl.make("net.network", "", net.INetwork)


def get(address, **settings):
    request = net.RequestMessage(address)
    for name, value in settings.items():
        setattr(request, name, value)
    return network().send(request)


class Server:
    """net_server.py in a process of its own; closing its input ends it."""

    def __init__(self, *tls):
        self.process = subprocess.Popen([sys.executable, os.path.join(HERE, "net_server.py"), *tls],
                                        stdin=subprocess.PIPE, stdout=subprocess.PIPE)
        self.port = int(self.process.stdout.readline())

    def close(self):
        self.process.stdin.close()
        self.process.wait(10)
        self.process.stdout.close()


class EngineLoadingTest(unittest.TestCase):
    def test_the_network_library_loads_on_first_transfer_only(self):
        script = ("import pexalo.svg, _pexalo_testctl as t\n"
                  "from pexalo.svg import net\n"
                  "def curl(): return 'libcurl' in open('/proc/self/maps').read()\n"
                  "r = net.RequestMessage('http://127.0.0.1:9/'); c = net.StringContent('x')\n"
                  "before = curl()\n"
                  "t.make('net.network', '', net.INetwork).send(net.RequestMessage('data:;base64,eA=='))\n"
                  "print(before, curl())\n")
        out = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True, check=True)
        self.assertEqual(out.stdout.split(), ["False", "True"])


class DataAddressTest(unittest.TestCase):
    def test_data_url_processor(self):
        cases = [
            ("data:,Hello%2C%20World", b"Hello, World", "text/plain;charset=US-ASCII"),
            ("data:text/plain;base64,SGVsbG8=", b"Hello", "text/plain"),
            ("data:;base64,SGV sbG8", b"Hello", "text/plain;charset=US-ASCII"),  # white space, no padding
            ("data:image/svg+xml,%3Csvg%2F%3E#frag", b"<svg/>", "image/svg+xml"),
            ("data:text/plain ; BASE64,AA==", b"\0", "text/plain"),
            ("data:nonsense,x", b"x", "text/plain;charset=US-ASCII"),
            ("data:,%00%zz", b"\0%zz", "text/plain;charset=US-ASCII"),
            # the type is read as MIME types are parsed: parameters without a value, with a name that is no
            # token, or repeated, go; a quoted value may hold the ',' that ends the type
            ('data:text/plain;a=",",X', b'",X', 'text/plain;a=""'),
            ("data:;charset =x;charset=,X", b"X", "text/plain"),
            ("data:text/plain;charset=x;charset=y,X", b"X", "text/plain;charset=x"),
            ("data:;base64;base64,WA", b"X", "text/plain"),
        ]
        for address, body, content_type in cases:
            with self.subTest(address=address):
                response = get(address)
                self.assertTrue(response.is_success)
                self.assertEqual(response.content.read_as_byte_array(), bytearray(body))
                found = response.content.headers.content_type.value
                self.assertEqual(found.replace(" ", "").lower(), content_type.lower())

    def test_invalid_data_addresses(self):
        for address in ["data:text/plain", "data:;base64,A", "data:;base64,A*==", "data:;base64,AA=A"]:
            with self.subTest(address=address):
                with self.assertRaisesRegex(RuntimeError, proxy_error("FormatException")):
                    get(address)


class FileAddressTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.mkdtemp()
        self.addCleanup(shutil.rmtree, self.folder)

    def test_reads_files(self):
        path = os.path.join(self.folder, "a b.svg")
        with open(path, "wb") as f:
            f.write(b"<svg/>")
        for address in ["file://" + path.replace(" ", "%20"), "file://localhost" + path.replace(" ", "%20")]:
            with self.subTest(address=address):
                response = get(address)
                self.assertTrue(response.is_success)
                self.assertEqual(response.content.read_as_byte_array(), b"<svg/>")

    def test_refusals(self):
        fifo = os.path.join(self.folder, "fifo")
        os.mkfifo(fifo)
        cases = [
            ("file://" + self.folder + "/missing.svg", "FileNotFoundException"),
            ("file://" + self.folder, "IOException"),
            ("file://" + fifo, "IOException"),
            ("file://other.host/etc/hostname", "NotSupportedException"),
            ("file://" + self.folder + "/x%00y", "FormatException"),
        ]
        for address, kind in cases:
            with self.subTest(address=address):
                with self.assertRaisesRegex(RuntimeError, proxy_error(kind)):
                    get(address)
        request = net.RequestMessage("file://" + fifo)
        request.method = net.HttpMethod.post
        with self.assertRaisesRegex(RuntimeError, proxy_error("NotSupportedException")):
            network().send(request)


class HttpTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server()
        cls.base = "http://127.0.0.1:%d" % cls.server.port

    @classmethod
    def tearDownClass(cls):
        cls.server.close()

    def test_get(self):
        response = get(self.base + "/hello")
        self.assertTrue(response.is_success)
        self.assertEqual(response.content.read_as_string(), "hello")
        self.assertEqual(response.content.headers.content_type.char_set, "utf-8")
        # the content type is a field of the content, which the response's headers give as theirs too
        self.assertEqual(response.headers.content_type.value, "text/plain; charset=utf-8")
        self.assertNotIn("Content-Type", [h.name for h in response.headers])
        fields = {h.name: h.value for h in response.headers}
        self.assertEqual(fields["X-Test"], "1")
        self.assertIn("Content-Length", [h.name for h in response.content.headers])

    def test_field_values_that_are_no_utf_8_read_as_latin_1(self):
        response = get(self.base + "/bytes")
        fields = {h.name: h.value for h in response.headers}
        self.assertEqual((fields["X-Latin"], fields["X-Utf8"]), ("caf\xe9", "caf\xe9"))
        self.assertEqual(response.content.headers.content_type.value, 'text/plain; x="\xff"')

    def test_folded_field_values_are_one_value(self):
        fields = [(h.name, h.value) for h in get(self.base + "/folded").headers]
        self.assertEqual(fields, [("X-Folded", "first second third: part"), ("X-After", "1")])

    def test_credentials_go_first_only_when_pre_authenticating(self):
        address = self.base.replace("//", "//user:secret@") + "/auth"
        for pre_authenticate, requests in [(True, "1"), (False, "2")]:
            with self.subTest(pre_authenticate=pre_authenticate):
                response = get(address, pre_authenticate=pre_authenticate)
                self.assertEqual(response.content.read_as_string(), requests)

    def test_errors_do_not_show_credentials(self):
        closed = Server()
        closed.close()
        with self.assertRaises(RuntimeError) as caught:
            get("http://user:secret@127.0.0.1:%d/x" % closed.port)
        self.assertIn("http://127.0.0.1:%d/x" % closed.port, str(caught.exception))
        self.assertNotIn("secret", str(caught.exception))

    def test_compressed_bodies_arrive_decoded(self):
        response = get(self.base + "/gzip")
        self.assertEqual(response.content.read_as_string(), "unpacked " * 100)
        self.assertEqual([h.name for h in response.content.headers], ["Content-Type"])

    def test_error_status_is_a_response(self):
        response = get(self.base + "/status/404")
        self.assertFalse(response.is_success)
        self.assertEqual(response.content.read_as_string(), "status body")

    def test_redirects_are_followed_and_bounded(self):
        response = get(self.base + "/redirect/3")
        self.assertEqual(response.content.read_as_string(), "hello")
        self.assertEqual(response.response_uri.href, self.base + "/hello")
        self.assertEqual(response.request.request_uri.href, self.base + "/redirect/3")
        # A Location without a fragment keeps the request's (HTTP semantics, 10.2.2); one with its own keeps that.
        for path, final in [("/redirect/2#part", "/hello#part"), ("/goto?%2Fhello%23own#part", "/hello#own")]:
            with self.subTest(path=path):
                self.assertEqual(get(self.base + path).response_uri.href, self.base + final)
        for path in ["/loop", "/redirect/25"]:
            with self.subTest(path=path):
                with self.assertRaisesRegex(RuntimeError, proxy_error("HttpRequestException") + ".*redirect"):
                    get(self.base + path)
        # A redirect never leaves the web for a local file.
        with self.assertRaisesRegex(RuntimeError, proxy_error("HttpRequestException")):
            get(self.base + "/to-file")

    def test_a_redirect_reads_its_location_as_the_url_standard_does(self):
        # Location -> the host the next request names, and whether the credentials of the address go with
        # it: they stay with what the standard resolves within the same origin, and a new authority drops them.
        port = self.server.port
        here, other = "127.0.0.1:%d" % port, "localhost:%d" % port
        cases = [("/fields", here, True), ("fields", here, True), ("http:fields", here, True),
                 ("http:/fields", here, True),
                 ("//%s/fields" % other, other, False), ("\\\\%s\\fields" % other, other, False),
                 ("/\\%s/fields" % other, other, False), ("\t//%s/fi\telds" % other, other, False),
                 ("http://%s/fields" % other.upper(), other, False), ("http://0x7f.0.0.1:%d/fields" % port, here, False),
                 ("http://2130706433:%d/fields" % port, here, False), ("http://127.0.0.1:0%d/fields" % port, here, False),
                 ("http://127.0.0.1.:%d/fields" % port, here, False), ("http://[::1]x/fields", None, None),
                 ("http://h:99999/", None, None)]
        for location, host, credentials in cases:
            with self.subTest(location=location):
                address = "http://user:secret@%s/goto?%s" % (here, urllib.parse.quote(location, safe=""))
                if host is None:
                    with self.assertRaisesRegex(RuntimeError, proxy_error("HttpRequestException") + ".*not valid"):
                        get(address, pre_authenticate=True)
                    continue
                response = get(address, pre_authenticate=True)
                self.assertTrue(response.is_success)
                fields = json.loads(response.content.read_as_string())
                self.assertEqual((fields["Host"], fields["Authorization"] is not None), (host, credentials))
                self.assertEqual((response.response_uri.host, response.response_uri.pathname), (host, "/fields"))

    def test_redirects_change_the_method_as_http_says(self):
        # (method, status) -> the method that reaches /echo; one that becomes GET loses its body and the
        # fields that describe it.
        cases = [("POST", 301, "GET"), ("POST", 302, "GET"), ("POST", 303, "GET"), ("PUT", 303, "GET"),
                 ("DELETE", 303, "GET"), ("PUT", 301, "PUT"), ("PATCH", 302, "PATCH"), ("POST", 307, "POST"),
                 ("POST", 308, "POST"), ("PUT", 307, "PUT")]
        for method, status, final in cases:
            with self.subTest(method=method, status=status):
                response = get(self.base + "/moved/%d" % status, method=net.HttpMethod(method),
                               content=net.StringContent("payload", "utf-8", "text/plain"))
                fields = {h.name: h.value for h in response.headers}
                answer = json.loads(response.content.read_as_string())
                kept = final != "GET"
                self.assertEqual(answer, {"method": final, "type": "text/plain; charset=utf-8" if kept else None,
                                          "body": "payload" if kept else ""})
                self.assertEqual(fields["X-Length"], "7" if kept else "None")
                self.assertEqual(response.response_uri.href, self.base + "/echo")
        for status in (301, 303, 307):
            with self.subTest(method="HEAD", status=status):
                response = get(self.base + "/moved/%d" % status, method=net.HttpMethod("HEAD"))
                self.assertEqual({h.name: h.value for h in response.headers}["X-Method"], "HEAD")

    def test_time_out(self):
        started = time.monotonic()
        with self.assertRaisesRegex(RuntimeError, proxy_error("TimeoutException")):
            get(self.base + "/slow", timeout=datetime.timedelta(seconds=0.3))
        self.assertLess(time.monotonic() - started, 2.5)
        # A time-out beyond the clock's reach never ends, rather than ending at once.
        for days in [10000, 10675199]:
            with self.subTest(days=days):
                self.assertTrue(get(self.base + "/hello", timeout=datetime.timedelta(days=days)).is_success)

    def test_limits(self):
        with self.assertRaisesRegex(RuntimeError, proxy_error("HttpRequestException") + ".*larger than"):
            get(self.base + "/big")
        with self.assertRaisesRegex(RuntimeError, proxy_error("HttpRequestException") + ".*headers.*larger"):
            get(self.base + "/big-headers")

    def test_bodies_are_sent(self):
        cases = [
            (net.HttpMethod.post, net.StringContent("h\xe9", "utf-8", "text/plain"), "text/plain; charset=utf-8",
             "h\xc3\xa9"),
            (net.HttpMethod.put, net.ByteArrayContent(b"raw"), None, "raw"),
            (net.HttpMethod.delete, net.StringContent("x"), "text/plain; charset=utf-8", "x"),
        ]
        for method, content, content_type, body in cases:
            with self.subTest(method=str(method)):
                answer = json.loads(get(self.base + "/echo", method=method, content=content)
                                    .content.read_as_string())
                self.assertEqual(answer, {"method": str(method), "type": content_type, "body": body})
        # A method that gives content a meaning says when it has none; the others send no length at all.
        for method, length in [("POST", "0"), ("PUT", "0"), ("PATCH", "0"), ("DELETE", "None"), ("GET", "None")]:
            with self.subTest(method=method):
                fields = {h.name: h.value for h in get(self.base + "/echo", method=net.HttpMethod(method)).headers}
                self.assertEqual(fields["X-Length"], length)
        form = net.MultipartFormDataContent("XyZ")
        form.add(net.StringContent("v"), "field")
        answer = json.loads(get(self.base + "/echo", method=net.HttpMethod.post, content=form)
                            .content.read_as_string())
        self.assertEqual(answer["type"], 'multipart/form-data; boundary=XyZ')
        self.assertIn('name="field"', answer["body"])

    def test_fetching_for_documents(self):
        def fetch(arg):
            content = testctl.make("net.fetch", arg, net.Content)
            fields = {h.name: h.value for h in content.headers}
            return content.read_as_string(), fields.get("Content-Type"), fields["Content-Location"]

        self.assertEqual(fetch(self.base + "/hello"),
                         ("hello", "text/plain; charset=utf-8", self.base + "/hello"))
        self.assertEqual(fetch(self.base + "/a/doc.svg\n../redirect/1"),
                         ("hello", "text/plain; charset=utf-8", self.base + "/hello"))
        with self.assertRaisesRegex(RuntimeError, proxy_error("IOException") + ".*/status/404.*404"):
            fetch(self.base + "/status/404")
        with self.assertRaisesRegex(RuntimeError, proxy_error("FormatException")):
            fetch("no/base")
        # What a document from the web links to stays on the web; a local document may link local files.
        for base in [self.base, " " + self.base.upper(), "ht\ttp" + self.base[4:]]:  # read as the URL standard does
            with self.subTest(base=base):
                with self.assertRaisesRegex(RuntimeError, proxy_error("UnauthorizedAccessException")):
                    fetch(base + "/doc.svg\nfile:///etc/hostname")
        with self.assertRaisesRegex(RuntimeError, proxy_error("FileNotFoundException")):
            fetch("file:///srv/doc.svg\n/no/such/file")

    def test_connection_refused(self):
        port = self.server.port
        closed = Server()
        closed.close()
        for scheme in ["http", "ftp"]:
            with self.subTest(scheme=scheme):
                with self.assertRaisesRegex(RuntimeError, proxy_error("HttpRequestException") + ".*127.0.0.1"):
                    get("%s://127.0.0.1:%d/hello" % (scheme, closed.port))
        self.assertEqual(port, self.server.port)


@unittest.skipUnless(shutil.which("openssl"), "needs the openssl command")
class HttpsTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.folder = tempfile.mkdtemp()
        cls.cert = os.path.join(cls.folder, "cert.pem")
        key = os.path.join(cls.folder, "key.pem")
        subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1",
                        "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1",
                        "-keyout", key, "-out", cls.cert], check=True, capture_output=True)
        cls.server = Server(cls.cert, key)
        cls.address = "https://127.0.0.1:%d/hello" % cls.server.port

    @classmethod
    def tearDownClass(cls):
        cls.server.close()
        shutil.rmtree(cls.folder)

    def test_an_untrusted_certificate_fails(self):
        with self.assertRaisesRegex(RuntimeError, proxy_error("HttpRequestException") + ".*certificate"):
            get(self.address)

    def test_a_trusted_certificate_passes(self):
        testctl.make("net.trust", self.cert)
        try:
            self.assertEqual(get(self.address).content.read_as_string(), "hello")
        finally:
            testctl.make("net.trust", "")
        with self.assertRaisesRegex(RuntimeError, proxy_error("HttpRequestException")):
            get(self.address)


if __name__ == "__main__":
    unittest.main()
