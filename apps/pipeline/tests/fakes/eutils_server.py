#!/usr/bin/env python3
"""A fake of the NCBI E-utilities service for tests, on 127.0.0.1 only.

Prints its port on the first line of stdout, then serves until it is ended.

--routes FILE: a JSON list of answers, read again for every request, so that a test can change
them between runs. Each entry:
  {"service": "esearch.fcgi",        the last part of the path /entrez/eutils/<service>
   "params": {"id": "11"},           optional: query values that must match (after decoding)
   "body": "...",  or  "file": PATH  the answer (a missing file answers 404)
   "status": 200}                    optional
The first entry whose service and params match answers; none: 404 "no route".
An empty body is an answer too; malformed XML is served as it is.

--log FILE: every request is appended as one JSON line {"method", "path"}, the path with its
query exactly as the request line held it.
"""
import argparse
import http.server
import json
import sys
import threading
import urllib.parse

LOG_LOCK = threading.Lock()
PREFIX = "/entrez/eutils/"


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, fmt, *args):  # keep the test output clean
        pass

    def _send(self, code, body):
        self.send_response(code)
        self.send_header("Content-Type", "text/xml; charset=UTF-8")
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def _route(self):
        url = urllib.parse.urlsplit(self.path)
        if not url.path.startswith(PREFIX):
            return None
        service = url.path[len(PREFIX):]
        query = urllib.parse.parse_qs(url.query, keep_blank_values=True)
        with open(self.server.routes, encoding="utf-8") as f:
            routes = json.load(f)
        for route in routes:
            if route.get("service") != service:
                continue
            params = route.get("params", {})
            if all(query.get(k, [None])[0] == v for k, v in params.items()):
                return route
        return None

    def do_GET(self):
        with LOG_LOCK, open(self.server.log, "a", encoding="utf-8") as f:
            f.write(json.dumps({"method": self.command, "path": self.path}) + "\n")
        route = self._route()
        if route is None:
            self._send(404, b"no route")
            return
        if "file" in route:
            try:
                with open(route["file"], "rb") as f:
                    body = f.read()
            except OSError:
                self._send(404, b"no such file")
                return
        else:
            body = route.get("body", "").encode("utf-8")
        self._send(route.get("status", 200), body)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--routes", required=True)
    parser.add_argument("--log", required=True)
    args = parser.parse_args()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    server.routes = args.routes
    server.log = args.log
    print(server.server_address[1], flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    sys.exit(0)


if __name__ == "__main__":
    main()
