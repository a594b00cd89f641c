#!/usr/bin/env python3
"""A small HTTP server for tests, on 127.0.0.1 only.

Prints its port on the first line of stdout, then serves until it is ended:
  GET  /<name>            the file <name> of --root (404 when missing; no way out of the folder)
  any  /_echo             200, the request line, the headers as received and the body
  GET  /_status/<code>    that status with the body "status <code>"
  GET  /_bytes/<n>        200 with n bytes of 'x' and a Content-Length
  GET  /_stream/<n>       200 with n bytes of 'x', no Content-Length (ends by closing)
  GET  /_stall            200 announcing 10 bytes, sends one and then nothing for a minute
  GET  /_drip             200 announcing 1000 bytes, sends one every 0.2 s (never stalls)
  GET  /_short/<n>        200 announcing n bytes of 'x', sends half of them and closes
  GET  /_redirect?to=URL  302 to URL
  GET  /_hops/<k>         302 to /_hops/<k-1>; /_hops/0 answers 200 "arrived"
With --log FILE every request is appended as one JSON line: method, path, headers, body.
With --tls CERT KEY it speaks https.
A proxy request (absolute URL in the request line) is answered the same way.
"""
import argparse
import http.server
import json
import os
import ssl
import sys
import threading
import time
import urllib.parse

LOG_LOCK = threading.Lock()


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, fmt, *args):  # keep the test output clean
        pass

    def _body(self):
        length = int(self.headers.get("Content-Length") or 0)
        return self.rfile.read(length) if length > 0 else b""

    def _send(self, code, body, headers=(), length=True):
        self.send_response(code)
        for name, value in headers:
            self.send_header(name, value)
        if length:
            self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def _log(self, body):
        if not self.server.log_file:
            return
        entry = {"method": self.command, "path": self.path,
                 "headers": [[k, v] for k, v in self.headers.items()],
                 "body": body.decode("latin-1")}
        with LOG_LOCK, open(self.server.log_file, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry) + "\n")

    def _handle(self):
        body = self._body()
        self._log(body)
        url = urllib.parse.urlsplit(self.path)
        path = url.path
        if path == "/_echo":
            text = self.requestline + "\r\n"
            text += "".join(f"{k}: {v}\r\n" for k, v in self.headers.items())
            self._send(200, text.encode("latin-1") + b"\r\n" + body)
        elif path.startswith("/_status/"):
            code = int(path.rsplit("/", 1)[1])
            self._send(code, f"status {code}".encode())
        elif path.startswith("/_bytes/"):
            self._send(200, b"x" * int(path.rsplit("/", 1)[1]))
        elif path.startswith("/_stream/"):
            self.close_connection = True
            self._send(200, b"x" * int(path.rsplit("/", 1)[1]), length=False)
        elif path == "/_stall":
            self.send_response(200)
            self.send_header("Content-Length", "10")
            self.end_headers()
            self.wfile.write(b"x")
            self.wfile.flush()
            time.sleep(60)
        elif path == "/_drip":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            try:
                for _ in range(1000):
                    self.wfile.write(b"x")
                    self.wfile.flush()
                    time.sleep(0.2)
            except OSError:
                pass  # the client gave up
        elif path.startswith("/_short/"):
            n = int(path.rsplit("/", 1)[1])
            self.close_connection = True
            self.send_response(200)
            self.send_header("Content-Length", str(n))
            self.end_headers()
            self.wfile.write(b"x" * (n // 2))
        elif path.startswith("/_hops/"):
            k = int(path.rsplit("/", 1)[1])
            if k > 0:
                self._send(302, b"moved", headers=[("Location", f"/_hops/{k - 1}")])
            else:
                self._send(200, b"arrived")
        elif path == "/_redirect":
            target = urllib.parse.parse_qs(url.query).get("to", [""])[0]
            self._send(302, b"moved", headers=[("Location", target)])
        else:
            name = urllib.parse.unquote(path.lstrip("/"))
            root = os.path.realpath(self.server.root)
            full = os.path.realpath(os.path.join(root, name))
            if name and full.startswith(root + os.sep) and os.path.isfile(full):
                with open(full, "rb") as f:
                    self._send(200, f.read())
            else:
                self._send(404, b"not found")

    do_GET = _handle
    do_POST = _handle
    do_HEAD = _handle


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", default=".")
    parser.add_argument("--log", default="")
    parser.add_argument("--tls", nargs=2, metavar=("CERT", "KEY"))
    args = parser.parse_args()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.root = args.root
    server.log_file = args.log
    if args.tls:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.tls[0], args.tls[1])
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print(server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    sys.exit(0)


if __name__ == "__main__":
    main()
