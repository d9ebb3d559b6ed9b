"""The network model on its own: contents, header values and collections, messages, filters, handlers and
the services."""
import datetime
import io
import unittest

import _pexalo_testctl as testctl
from pexalo.svg import net
from pexalo.svg.dom.css import CSSEngineMode
from pexalo.svg.drawing import Resolution, Size
from pexalo.svg.net import headers as hv
from pexalo.svg.net import messagefilters, messagehandlers
from pexalo.svg import Configuration, FontsSettings, MimeType, Url, services


def proxy_error(kind):
    return r"^Proxy error\(%s\): " % kind


def context(address=""):
    return testctl.make("net.operation_context", address, net.INetworkOperationContext)


def service(which):
    kinds = {"network": services.INetworkService, "user_agent": services.IUserAgentService,
             "runtime": services.IRuntimeService, "device": services.IDeviceInformationService}
    return testctl.make("net.service", which, kinds[which])


class ContentTest(unittest.TestCase):
    def test_bodies_and_their_types(self):
        cases = [
            (net.ByteArrayContent(b"\x00\xffab"), b"\x00\xffab", None),
            (net.ByteArrayContent(memoryview(b"abc")), b"abc", None),
            (net.StringContent("h\xe9 \U0001F600"), "h\xe9 \U0001F600".encode(), "text/plain; charset=utf-8"),
            (net.StringContent("h\xe9", "iso-8859-1"), b"h\xe9", "text/plain; charset=iso-8859-1"),
            (net.StringContent("<a/>", "utf-16le", "image/svg+xml"), "<a/>".encode("utf-16le"),
             "image/svg+xml; charset=utf-16le"),
            (net.StreamContent(io.BytesIO(b"from a stream")), b"from a stream", None),
        ]
        for content, body, content_type in cases:
            with self.subTest(body=body):
                self.assertEqual(content.read_as_byte_array(), bytearray(body))
                self.assertIsInstance(content.read_as_byte_array(), bytearray)
                self.assertEqual(content.read_as_stream().read(), body)
                found = content.headers.content_type
                self.assertEqual(None if found is None else found.value, content_type)

    def test_text_is_decoded_by_its_charset(self):
        self.assertEqual(net.StringContent("h\xe9", "iso-8859-1").read_as_string(), "h\xe9")
        self.assertEqual(net.StringContent("h\xe9", "utf-16be").read_as_string(), "h\xe9")
        # A byte-order mark wins, UTF-32's before UTF-16's; bytes that do not decode become U+FFFD.
        self.assertEqual(net.ByteArrayContent(b"\xff\xfeh\x00").read_as_string(), "h")
        for encoding in ["utf-32", "utf-32le", "utf-32be", "utf-16", "utf-16le", "utf-16be"]:
            with self.subTest(encoding=encoding):
                self.assertEqual(net.StringContent("h\xe9\U0001F600", encoding).read_as_string(), "h\xe9\U0001F600")
        for body in [b"\xff\xfe\x00\x00h\x00\x00\x00", b"\x00\x00\xfe\xff\x00\x00\x00h"]:
            self.assertEqual(net.ByteArrayContent(body).read_as_string(), "h")
        # UTF-8 as the Encoding standard reads it: one U+FFFD for each maximal part of a sequence cut short.
        for body in (b"a\xffb", b"a\xe2\x82b", b"a\xf0\x9f\x98", b"\xe2\x82\xac\xf0\x9f\xe2\x82\xac"):
            with self.subTest(body=body):
                self.assertEqual(net.ByteArrayContent(body).read_as_string(), body.decode("utf-8", "replace"))
        # Forms that UTF-8 no longer allows (five and six bytes, surrogates) are no text either.
        for body in (b"a\xfd\x8a\x8a\x8a\x8a\x8ab", b"a\xed\xa0\x80b"):
            with self.subTest(body=body):
                self.assertEqual(net.ByteArrayContent(body).read_as_string(), "a" + "\ufffd" * (len(body) - 2) + "b")

    def test_bad_arguments(self):
        cases = [
            (lambda: net.StringContent("x", "no-such-encoding"), "ArgumentException"),
            (lambda: net.StringContent("\u20ac", "ascii"), "ArgumentException"),
            (lambda: net.StringContent("x", "utf-8", "not a type"), "FormatException"),
            (lambda: net.StringContent(None), "ArgumentNullException"),
            (lambda: net.ByteArrayContent(None), "ArgumentNullException"),
            (lambda: net.StreamContent(None), "ArgumentNullException"),
            (lambda: net.MultipartContent("mixed", "bad\nboundary"), "ArgumentException"),
            (lambda: net.MultipartContent("mixed", "x" * 71), "ArgumentException"),
            (lambda: net.MultipartContent("not/a/token"), "FormatException"),
            (lambda: net.MultipartContent().add(None), "ArgumentNullException"),
        ]
        for make, kind in cases:
            with self.subTest(kind=kind):
                with self.assertRaisesRegex(RuntimeError, proxy_error(kind)):
                    make()

    def test_stream_content_reads_once_and_lets_the_file_go(self):
        data = io.BytesIO(b"abc")
        content = net.StreamContent(data)
        self.assertEqual(content.read_as_string(), "abc")
        data.close()
        self.assertEqual(content.read_as_string(), "abc")

    def test_multipart_layout(self):
        mixed = net.MultipartContent("mixed", "b0undary")
        mixed.add(net.StringContent("one"))
        mixed.add(net.ByteArrayContent(b"two"))
        self.assertEqual(mixed.headers.content_type.value, "multipart/mixed; boundary=b0undary")
        self.assertEqual(mixed.read_as_byte_array(),
                         b"--b0undary\r\nContent-Type: text/plain; charset=utf-8\r\n\r\none\r\n"
                         b"--b0undary\r\n\r\ntwo\r\n--b0undary--\r\n")
        parts = list(mixed)
        self.assertEqual([type(p) for p in parts], [net.Content, net.Content])
        ok, first = net.StringContent._cast_to(parts[0])
        self.assertTrue(ok)
        self.assertEqual((type(first), first.read_as_string()), (net.StringContent, "one"))

    def test_form_names_escape_cr_lf_and_quotes(self):
        form = net.MultipartFormDataContent("B")
        form.add(net.StringContent("v"), 'a"b\r\nX-Injected: 1', 'c\r\n".txt')
        body = form.read_as_byte_array().decode()
        self.assertIn('Content-Disposition: form-data; name="a%22b%0D%0AX-Injected: 1"; '
                      'filename="c%0D%0A%22.txt"\r\n', body)
        self.assertNotIn("\r\nX-Injected", body)
        # A part added without a name still says that it is a part of a form.
        bare = net.MultipartFormDataContent("B")
        bare.add(net.ByteArrayContent(b"v"))
        self.assertEqual(bare.read_as_byte_array(), b"--B\r\nContent-Disposition: form-data\r\n\r\nv\r\n--B--\r\n")
        for name, file_name in [("", None), ("x", "")]:
            with self.assertRaisesRegex(RuntimeError, proxy_error("ArgumentException")):
                form.add(net.StringContent("v"), name, *([file_name] if file_name is not None else []))

    def test_a_multipart_cannot_hold_itself(self):
        outer, inner = net.MultipartContent(), net.MultipartContent()
        outer.add(inner)
        for part in (outer, ):
            with self.assertRaisesRegex(RuntimeError, proxy_error("ArgumentException")):
                inner.add(part)
        with self.assertRaisesRegex(RuntimeError, proxy_error("ArgumentException")):
            outer.add(outer)

    def test_deep_nesting_is_refused_not_overflowed(self):
        outer = net.MultipartContent("mixed", "b")
        inner = outer
        for _ in range(100000):
            part = net.MultipartContent("mixed", "b")
            inner.add(part)
            inner = part
        with self.assertRaisesRegex(RuntimeError, proxy_error("ArgumentException")):
            inner.add(outer)  # found without recursion, however deep
        with self.assertRaisesRegex(RuntimeError, proxy_error("InvalidOperationException") + ".*nested"):
            outer.read_as_byte_array()

    def test_a_part_held_many_times_is_looked_at_once(self):
        # Each level holds the one below twice: 2^40 ways down, 41 contents to look at.
        bottom = net.MultipartContent("mixed", "b")
        top = bottom
        for _ in range(40):
            level = net.MultipartContent("mixed", "b")
            level.add(top)
            level.add(top)
            top = level
        net.MultipartContent().add(top)
        with self.assertRaisesRegex(RuntimeError, proxy_error("ArgumentException")):
            bottom.add(top)

    def test_disposed_stream_content(self):
        with net.StreamContent(io.BytesIO(b"x")) as content:
            pass
        with self.assertRaisesRegex(RuntimeError, proxy_error("ObjectDisposedException")):
            content.read_as_string()


class HeaderValueTest(unittest.TestCase):
    def test_content_type_edits(self):
        content = net.StringContent("x", "utf-8", "Text/HTML")
        value = content.headers.content_type
        self.assertIsInstance(value, hv.NameValueHeaderValue)
        self.assertEqual((value.name, value.value, value.char_set), ("Content-Type", "text/html; charset=utf-8",
                                                                      "utf-8"))
        value.char_set = "iso-8859-1"
        self.assertEqual(content.headers.content_type.value, "text/html; charset=iso-8859-1")
        value.char_set = None
        self.assertEqual(content.headers.content_type.value, "text/html")
        value.value = 'image/svg+xml; q="a;b"'
        self.assertEqual((type(value.media_type), str(value.media_type)), (MimeType, "image/svg+xml"))
        value.media_type = MimeType("text/css; charset=x")
        self.assertEqual(value.value, 'text/css; q="a;b"')
        with self.assertRaisesRegex(RuntimeError, proxy_error("ArgumentNullException")):
            value.media_type = None
        value.value = 'image/svg+xml; q="a;b"'
        self.assertEqual(content.headers.content_type.value, 'image/svg+xml; q="a;b"')
        # a parameter whose name is no token, or without '=', is left out, so the text reads back as written
        value.value = 'text/plain; a b=1;=3; ok=4; charset; bare'
        self.assertEqual((value.value, value.char_set), ("text/plain; ok=4", None))

    def test_header_text_cannot_start_a_header_of_its_own(self):
        value = net.StringContent("x").headers.content_type
        for text in ["text/plain\r\nX-Evil: 1", "text/plain\n", "text/plain\0"]:
            with self.subTest(text=text):
                with self.assertRaisesRegex(RuntimeError, proxy_error("FormatException")):
                    value.value = text
        with self.assertRaisesRegex(RuntimeError, proxy_error("FormatException")):
            value.char_set = "utf-8\r\nX: 1"
        self.assertEqual(value.value, "text/plain; charset=utf-8")

    def test_content_disposition(self):
        d = hv.ContentDispositionHeaderValue("Attachment")
        self.assertEqual(d.disposition_type, "attachment")
        self.assertIsNone(d.name)
        d.name = "field"
        d.file_name = 'my "file".txt'
        self.assertEqual(str(d), 'attachment; name=field; filename="my \\"file\\".txt"')
        self.assertEqual([(p.name, p.value) for p in d.parameters], [("name", "field"),
                                                                    ("filename", 'my "file".txt')])
        d.name = None
        self.assertEqual(len(d.parameters), 1)
        for bad in ["bad type", ""]:
            with self.assertRaisesRegex(RuntimeError, proxy_error("FormatException")):
                d.disposition_type = bad
        with self.assertRaisesRegex(RuntimeError, proxy_error("FormatException")):
            d.file_name = "a\r\nb"
        with self.assertRaisesRegex(RuntimeError, proxy_error("ArgumentNullException")):
            hv.ContentDispositionHeaderValue(None)


class MessageTest(unittest.TestCase):
    def test_methods(self):
        self.assertEqual(str(net.HttpMethod.get), "GET")
        self.assertTrue(net.HttpMethod("get").equals(net.HttpMethod.get))
        self.assertEqual(net.HttpMethod("post"), net.HttpMethod.post)
        self.assertEqual(str(net.HttpMethod("PATCH")), "PATCH")
        self.assertNotEqual(net.HttpMethod("patch"), net.HttpMethod("PATCH"))
        self.assertEqual(hash(net.HttpMethod("Delete")), hash(net.HttpMethod.delete))
        for bad, kind in [(None, "ArgumentNullException"), ("", "ArgumentException"),
                          ("GET /x", "FormatException")]:
            with self.assertRaisesRegex(RuntimeError, proxy_error(kind)):
                net.HttpMethod(bad)

    def test_request_defaults_and_settings(self):
        request = net.RequestMessage("http://example.invalid/a")
        self.assertEqual(request.method, net.HttpMethod.get)
        self.assertEqual(request.timeout, datetime.timedelta(seconds=100))
        self.assertFalse(request.pre_authenticate)
        self.assertIsNone(request.content)
        self.assertEqual(len(request.headers), 0)
        request.method = net.HttpMethod.post
        request.timeout = datetime.timedelta(seconds=1.5)
        request.content = net.StringContent("x")
        self.assertEqual((str(request.method), request.timeout), ("POST", datetime.timedelta(seconds=1.5)))
        self.assertEqual(type(request.content), net.Content)
        for bad in [datetime.timedelta(0), datetime.timedelta(seconds=-1)]:
            with self.assertRaisesRegex(RuntimeError, proxy_error("ArgumentOutOfRangeException")):
                request.timeout = bad
        with self.assertRaisesRegex(RuntimeError, proxy_error("ArgumentNullException")):
            request.method = None
        for bad, kind in [(None, "ArgumentNullException"), ("", "ArgumentException")]:
            with self.assertRaisesRegex(RuntimeError, proxy_error(kind)):
                net.RequestMessage(bad)


class PipelineTest(unittest.TestCase):
    def test_protocol_filters(self):
        f = messagefilters.ProtocolMessageFilter(["File", "data:"])
        self.assertEqual(str(f), "file:, data:")
        # the scheme as the URL standard reads the address: none when it does not parse
        for address, expected in [("file:///x", True), ("DATA:,x", True), ("http://h/", False), ("", False),
                                  ("relative/path", False), (" \tFI\nLE:///x", True), ("file://a b/x", False),
                                  ("data", False)]:
            with self.subTest(address=address):
                self.assertEqual(f.match(context(address)), expected)
        self.assertTrue(messagefilters.ProtocolMessageFilter("f").match(context("f:x")))
        with self.assertRaisesRegex(RuntimeError, proxy_error("ArgumentNullException")):
            f.match(None)
        nothing = messagefilters.ProtocolMessageFilter(None)  # no protocol: matches no address
        self.assertEqual([nothing.match(context(a)) for a in ("file:///x", "data:,x", "")], [False] * 3)

    def test_a_handler_answers_only_what_its_filters_match(self):
        data = context("data:,hi")
        messagehandlers.FileProtocolMessageHandler().invoke(data)
        self.assertIsNone(data.response)
        file_handler = messagehandlers.FileProtocolMessageHandler()
        filters = file_handler.filters
        self.assertEqual([str(f) for f in filters], ["file:"])
        self.assertEqual(type(filters[0]), net.MessageFilter)
        filters.clear()  # with no filter, the handler takes anything and fails on what it cannot read
        with self.assertRaisesRegex(RuntimeError, proxy_error("FormatException")):
            file_handler.invoke(data)

    def test_handler_collection_and_network(self):
        network_service = service("network")
        handlers = network_service.message_handlers
        self.assertIsInstance(handlers, net.MessageHandlerCollection)
        self.assertEqual(len(handlers), 4)
        self.assertEqual(type(handlers[1]), net.MessageHandler)
        ok, file_handler = messagehandlers.FileProtocolMessageHandler._cast_to(handlers[1])
        self.assertTrue(ok)
        self.assertEqual(type(file_handler), messagehandlers.FileProtocolMessageHandler)
        network = testctl.make("net.network", "", net.INetwork)
        self.assertEqual(network.send(net.RequestMessage("data:,x")).content.read_as_string(), "x")
        del handlers[0]  # the data handler
        with self.assertRaisesRegex(RuntimeError, proxy_error("NotSupportedException") + ".*'data:'"):
            network.send(net.RequestMessage("data:,x"))
        for bad, kind in [(None, "ArgumentNullException"), (net.RequestMessage("no/scheme"), "FormatException")]:
            with self.assertRaisesRegex(RuntimeError, proxy_error(kind)):
                network.send(bad)

    def test_operation_context(self):
        c = context()
        self.assertIsNone(c.request)
        request = net.RequestMessage("data:,abc")
        c.request = request
        self.assertEqual(str(c.request), "GET data:,abc")
        messagehandlers.FileProtocolMessageHandler().invoke(c)
        self.assertIsNone(c.response)
        handlers = service("network").message_handlers
        handlers[0].invoke(c)
        self.assertTrue(c.response.is_success)
        self.assertEqual(c.response.content.read_as_string(), "abc")
        self.assertEqual(str(c.response.request), "GET data:,abc")


class AddressTest(unittest.TestCase):
    def test_request_and_response_addresses(self):
        request = net.RequestMessage("HTTP://Example.COM/a b")
        self.assertEqual(request.request_uri.href, "http://example.com/a%20b")
        self.assertEqual(type(request.request_uri), Url)
        request.request_uri = Url("data:,x")
        self.assertEqual(str(request), "GET data:,x")
        self.assertEqual(net.RequestMessage(uri=Url("file:///tmp/x")).request_uri.href, "file:///tmp/x")
        self.assertIsNone(net.RequestMessage("relative/path").request_uri)
        with self.assertRaisesRegex(RuntimeError, proxy_error("ArgumentNullException")):
            net.RequestMessage(uri=None)
        network = testctl.make("net.network", "", net.INetwork)
        response = network.send(request)
        self.assertEqual(response.response_uri.href, "data:,x")
        response.response_uri = None
        self.assertIsNone(response.response_uri)
        for content, content_type in [(net.StringContent("x", "utf-8", "text/css"), "text/css; charset=utf-8"),
                                      (net.ByteArrayContent(b"x"), None), (None, None)]:
            response.content = content  # the response's headers give the type of the content it has now
            found = response.headers.content_type
            self.assertEqual(found and found.value, content_type)

    def test_resolver(self):
        resolver = net.UrlResolver()
        for base, relative, expected in [("http://a/b/c/d", "../e?q#f", "http://a/b/e?q#f"),
                                         ("http://a/b", "//other/x", "http://other/x"),
                                         (None, "https://h/p", "https://h/p"),
                                         ("file:///srv/doc.svg", "img.png", "file:///srv/img.png")]:
            with self.subTest(relative=relative):
                self.assertEqual(resolver.resolve(base, relative).href, expected)
        # None is no base at all; a text given as the base must be an address, the empty one too, as the
        # two-argument Url has it
        for base, relative in [(None, "no/base"), ("not a base", "x"), ("", "https://h/p"), ("", "x")]:
            with self.subTest(base=base, relative=relative):
                with self.assertRaisesRegex(RuntimeError, proxy_error("FormatException")):
                    resolver.resolve(base, relative)
                with self.assertRaisesRegex(RuntimeError, proxy_error("FormatException")):
                    Url(relative, base) if base is not None else Url(relative)

    def test_configuration_hands_out_one_service_of_each_kind(self):
        configuration = Configuration()
        for interface in [services.INetworkService, services.IUserAgentService, services.IRuntimeService,
                          services.IDeviceInformationService]:
            with self.subTest(interface=interface.__name__):
                first = configuration.get_service(interface._type_of())
                self.assertIsInstance(first, interface)
                self.assertEqual(first, configuration.get_service(interface._type_of()))
        handlers = configuration.get_service(services.INetworkService._type_of()).message_handlers
        self.assertEqual(len(handlers), 4)
        ua = configuration.get_service(services.IUserAgentService._type_of())
        self.assertIsInstance(ua.fonts_settings, FontsSettings)


class ServiceTest(unittest.TestCase):
    def test_user_agent(self):
        ua = service("user_agent")
        self.assertEqual((ua.language, ua.char_set, ua.user_style_sheet), ("en-US", "UTF-8", ""))
        ua.language = "de"
        ua.user_style_sheet = None
        self.assertEqual((ua.language, ua.user_style_sheet), ("de", None))
        self.assertEqual(ua.css_engine_mode, CSSEngineMode.DEFAULT)
        ua.css_engine_mode = CSSEngineMode.NOT_STRICT
        self.assertEqual(ua.css_engine_mode, CSSEngineMode.NOT_STRICT)
        ua.show_image_placeholders = True
        self.assertTrue(ua.show_image_placeholders)

    def test_runtime_and_device(self):
        runtime = service("runtime")
        self.assertEqual(runtime.java_script_timeout, datetime.timedelta(minutes=1))
        for timeout in [datetime.timedelta(seconds=1.5), datetime.timedelta(0), datetime.timedelta(seconds=-1.5)]:
            runtime.java_script_timeout = timeout  # any time span reads back as set
            self.assertEqual(runtime.java_script_timeout, timeout)
        device = service("device")
        self.assertEqual((str(device.screen_size), str(device.window_size)), ("1920px x 1080px", "1024px x 768px"))
        self.assertEqual(type(device.horizontal_resolution), Resolution)
        self.assertEqual(str(device.vertical_resolution), "96dpi")
        device.screen_size = Size(800, 600)
        self.assertEqual(str(device.screen_size), "800px x 600px")
        device.screen_size = None
        self.assertIsNone(device.screen_size)

    def test_network_resolver(self):
        network_service = service("network")
        self.assertIsInstance(network_service.url_resolver, net.UrlResolver)
        network_service.url_resolver = None
        self.assertIsNone(network_service.url_resolver)


if __name__ == "__main__":
    unittest.main()
