#!/usr/bin/env python3
"""A fake of the PHAST service for tests, on 127.0.0.1 only.

Prints its port on the first line of stdout, then serves until it is ended:
  POST /cgi-bin/phage_command_line.cgi   form field fasta_seq (URL-encoded): a new job; the
                                         answer lists the addresses of its future result files
  GET  /cgi-bin/phage_command_line.cgi?acc=ID   the job's progress page
  GET  /tmp/ID/<name>                    a result file of a job (summary.txt, detail.txt,
                                         image.png)

--script FILE: JSON, read again for every request, so that a test can change it at any time:
  {"post": "ok",             how posts are answered: "ok"; "no_summary" (a page without the
                             summary line); "bad_id" (a summary line whose folder is no usable
                             ID); or a number: that HTTP status
   "ids": ["123abc"],        IDs given to the first posts, in order (then "job1", "job2", ...)
   "progress": ["ready"],    the states that successive progress requests of a job give, the
                             last one repeated:
                               queue, running, ready, query_failed (the reason on the next
                               line), query_failed_last (on the last line), only_one,
                               not_found (status 404 with the 404 page), not_found_ok (the 404
                               page with status 200), no_phrase, running_then_ready (running,
                               and a ready line after it), down (status 503 with a page),
                               drip (a page that arrives one byte every 0.2 s)
   "jobs": {"ID": [...]},    per-job states, in place of "progress" (also for IDs never posted)
   "files": {"summary.txt": "text"},   result files; a name not listed answers 404
   "file_status": 200}       the status of result files
A progress request for an ID that was neither posted nor scripted answers the 404 page.

--log FILE: every request as one JSON line {"method", "path", "content_type", "fasta_seq"},
fasta_seq only for posts (decoded).
"""
import argparse
import http.server
import json
import sys
import threading
import time
import urllib.parse

LOCK = threading.Lock()
COMMAND = "/cgi-bin/phage_command_line.cgi"
NOT_FOUND_PAGE = ("<!DOCTYPE HTML PUBLIC \"-//IETF//DTD HTML 2.0//EN\">\n<html><head>\n"
                  "<title>404 Not Found</title>\n</head><body>\n<h1>Not Found</h1>\n"
                  "</body></html>\n")


class Handler(http.server.BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.0"

    def log_message(self, fmt, *args):  # keep the test output clean
        pass

    def _script(self):
        with open(self.server.script, encoding="utf-8") as f:
            return json.load(f)

    def _log(self, fasta_seq=None):
        entry = {"method": self.command, "path": self.path,
                 "content_type": self.headers.get("Content-Type", "")}
        if fasta_seq is not None:
            entry["fasta_seq"] = fasta_seq
        with LOCK, open(self.server.log, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry) + "\n")

    def _send(self, code, body, content_type="text/html"):
        if isinstance(body, str):
            body = body.encode("utf-8")
        self.send_response(code)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def _base(self):
        return "http://127.0.0.1:%d" % self.server.server_port

    def _result_lines(self, job_id):
        return ["%s/tmp/%s/%s" % (self._base(), job_id, name)
                for name in ("summary.txt", "detail.txt", "image.png")]

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        body = self.rfile.read(length).decode("latin-1") if length > 0 else ""
        form = urllib.parse.parse_qs(body, keep_blank_values=True)
        fasta_seq = form.get("fasta_seq", [None])[0]
        self._log(fasta_seq if fasta_seq is not None else "")
        if urllib.parse.urlsplit(self.path).path != COMMAND:
            self._send(404, NOT_FOUND_PAGE)
            return
        script = self._script()
        mode = script.get("post", "ok")
        if isinstance(mode, int):
            self._send(mode, "<html><body>Server error</body></html>")
            return
        if fasta_seq is None:
            self._send(200, "Error: No sequence was given.<br>")
            return
        with LOCK:
            posts = self.server.posts
            self.server.posts += 1
        ids = script.get("ids", [])
        job_id = ids[posts] if posts < len(ids) else "job%d" % (posts + 1)
        with LOCK:
            self.server.asked[job_id] = 0
        lines = ["Your sequence of %d characters is submitted to queue." % len(fasta_seq)]
        if mode == "ok":
            lines += self._result_lines(job_id)
        elif mode == "bad_id":
            lines.append("%s/tmp/../summary.txt" % self._base())
        self._send(200, "<br/>".join(lines) + "<br>")

    def do_GET(self):
        self._log()
        url = urllib.parse.urlsplit(self.path)
        script = self._script()
        if url.path == COMMAND:
            self._progress(script, urllib.parse.parse_qs(url.query).get("acc", [""])[0])
        elif url.path.startswith("/tmp/"):
            name = url.path.rsplit("/", 1)[-1]
            files = script.get("files", {})
            if name in files:
                self._send(script.get("file_status", 200), files[name], "text/plain")
            else:
                self._send(404, NOT_FOUND_PAGE)
        else:
            self._send(404, NOT_FOUND_PAGE)

    def _progress(self, script, job_id):
        with LOCK:
            states = script.get("jobs", {}).get(job_id)
            if states is None and job_id in self.server.asked:
                states = script.get("progress", ["ready"])
            count = self.server.asked.get(job_id, 0)
            self.server.asked[job_id] = count + 1
        if not states:
            self._send(404, NOT_FOUND_PAGE)
            return
        state = states[min(count, len(states) - 1)]
        ready = ["Result is ready for %s" % job_id] + self._result_lines(job_id)
        pages = {
            "queue": ["%s is submitted to queue, 2 jobs ahead" % job_id],
            "running": ["The query is running, please wait", "Check again later"],
            "ready": ready,
            "running_then_ready": ["The query is running", "Result is ready for %s" % job_id],
            "query_failed": ["Query failed for %s" % job_id, "No prophage found in a short genome",
                             "Contact us"],
            "query_failed_last": ["Some text", "Query failed for %s" % job_id],
            "only_one": ["Error: Only one of accession number or sequence can be given"],
            "no_phrase": ["Maintenance in progress"],
        }
        if state == "not_found":
            self._send(404, NOT_FOUND_PAGE)
        elif state == "not_found_ok":
            self._send(200, NOT_FOUND_PAGE)
        elif state == "drip":
            self.send_response(200)
            self.send_header("Content-Length", "1000")
            self.end_headers()
            try:
                for _ in range(1000):
                    self.wfile.write(b" ")
                    self.wfile.flush()
                    time.sleep(0.2)
            except OSError:
                pass  # the client gave up
        elif state == "down":
            self._send(503, "<html><body>Service unavailable</body></html>")
        else:
            self._send(200, "<BR>".join(pages[state]) + "<br/>")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--script", required=True)
    parser.add_argument("--log", required=True)
    args = parser.parse_args()
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.script = args.script
    server.log = args.log
    server.posts = 0
    server.asked = {}
    print(server.server_port, flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
