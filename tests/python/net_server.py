"""A loopback HTTP(S) server for the network tests, run as a process of its own: the library holds the
interpreter lock while it waits for an answer, so a server in a thread of the test could never answer.

    python3 net_server.py [CERT KEY]    prints its port, then serves until its input closes

Paths: /hello, /auth, /gzip, /status/<code>, /redirect/<n>, /loop, /to-file, /slow, /big, /big-headers, /folded,
/echo (any method; POST, PUT and DELETE echo at any path), /moved/<code> (any method: <code> to /echo),
/goto?<location> (302 with the percent-decoded query as its Location), /fields (the Host and Authorization
fields of the request, as JSON), /bytes (fields whose values hold bytes of 0x80 and above).
"""
import gzip
import json
import os
import ssl
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    auth_requests = 0  # requests to /auth since the last one that carried credentials

    def log_message(self, *args):
        pass

    def send(self, status, body=b"", headers=()):
        self.send_response(status)
        for name, value in headers:
            self.send_header(name, value)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def redirect(self, location):
        self.send(302, b"", [("Location", location)])

    def echo(self):
        length = self.headers.get("Content-Length")
        body = self.rfile.read(int(length or "0"))
        answer = {"method": self.command, "type": self.headers.get("Content-Type"),
                  "body": body.decode("latin-1")}
        self.send(200, json.dumps(answer).encode(), [("Content-Type", "application/json"),
                                                      ("X-Method", self.command), ("X-Length", str(length))])

    def moved(self):
        """/moved/<code>: any method is answered <code> to /echo, whatever body it sent read first."""
        self.rfile.read(int(self.headers.get("Content-Length", "0")))
        self.send(int(self.path.split("/")[2]), b"", [("Location", "/echo")])

    def do_GET(self):
        parts = self.path.strip("/").split("/")
        route = parts[0]
        if route == "moved":
            self.moved()
        elif route == "echo":
            self.echo()
        elif route == "hello":
            self.send(200, b"hello", [("Content-Type", "text/plain; charset=utf-8"), ("X-Test", "1")])
        elif route == "auth":
            Handler.auth_requests += 1
            if self.headers.get("Authorization") is None:
                self.send(401, b"", [("WWW-Authenticate", 'Basic realm="test"')])
            else:
                # Reset before answering: the client's next request may reach another thread at once.
                count, Handler.auth_requests = Handler.auth_requests, 0
                self.send(200, str(count).encode())
        elif route == "gzip":
            self.send(200, gzip.compress(b"unpacked " * 100), [("Content-Type", "text/plain"),
                                                               ("Content-Encoding", "gzip")])
        elif route == "status":
            self.send(int(parts[1]), b"status body", [("Content-Type", "text/plain")])
        elif route == "redirect":
            n = int(parts[1])
            self.redirect("/redirect/%d" % (n - 1) if n > 0 else "/hello")
        elif route.startswith("goto?"):
            self.redirect(urllib.parse.unquote(route[len("goto?"):]))
        elif route == "fields":
            answer = {name: self.headers.get(name) for name in ("Host", "Authorization")}
            self.send(200, json.dumps(answer).encode(), [("Content-Type", "application/json")])
        elif route == "bytes":
            # send_header writes each character as one byte: "\xe9" is no UTF-8, "\xc3\xa9" is.
            self.send(200, b"hi", [("X-Latin", "caf\xe9"), ("X-Utf8", "caf\xc3\xa9"),
                                   ("Content-Type", "text/plain; x=\xff")])
        elif route == "loop":
            self.redirect("/loop")
        elif route == "to-file":
            self.redirect("file:///etc/hostname")
        elif route == "slow":
            time.sleep(3)
            self.send(200, b"late")
        elif route == "big":
            self.send_response(200)
            self.send_header("Content-Length", str(100 << 20))
            self.end_headers()
            try:
                for _ in range(100):
                    self.wfile.write(b"\0" * (1 << 20))
            except OSError:
                pass
        elif route == "folded":  # field values continued on lines of their own, as old servers do
            self.wfile.write(b"HTTP/1.1 200 OK\r\nX-Folded: first\r\n  second\r\n\tthird: part\r\n"
                             b"X-After: 1\r\nContent-Length: 0\r\n\r\n")
        elif route == "big-headers":
            self.send(200, b"x", [("X-Filler-%d" % i, "v" * 1000) for i in range(100)])
        else:
            self.send(404)

    def do_POST(self):
        if self.path.startswith("/moved/"):
            self.moved()
        else:
            self.echo()

    do_PUT = do_POST
    do_DELETE = do_POST
    do_PATCH = do_POST

    def do_HEAD(self):
        if self.path.startswith("/moved/"):
            self.moved()
        else:
            self.send_response(200)
            self.send_header("X-Method", self.command)
            self.send_header("Content-Length", "0")
            self.end_headers()


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def handle_error(self, request, client_address):
        pass  # clients that refuse our certificate or hang up early are what some tests do


def main():
    server = Server(("127.0.0.1", 0), Handler)
    if len(sys.argv) == 3:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(sys.argv[1], sys.argv[2])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdin.read()  # the test closes our input when it is done
    os._exit(0)


if __name__ == "__main__":
    main()
