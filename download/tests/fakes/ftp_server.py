#!/usr/bin/python3
"""A read-only anonymous FTP server over a folder, on 127.0.0.1, for the genome download tests.

Prints its port on the first line of standard output. A file "extra-listing.txt" in a served
folder is not listed itself: its lines are added verbatim to that folder's machine listing (MLSD),
so that tests can offer names no file system holds (e.g. "../evil"). Listings are sorted by
name. Every command received is
appended to the log file (--log), one per line. With --rate N files are sent at N bytes a second
(a slow or dripping server).
"""
import argparse
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer

EXTRA = "extra-listing.txt"


class ListingFS(AbstractedFS):
    def listdir(self, path):
        return sorted(name for name in super().listdir(path) if name != EXTRA)

    def format_mlsx(self, basedir, listing, perms, facts, ignore_err=True):
        yield from super().format_mlsx(basedir, listing, perms, facts, ignore_err)
        extra = os.path.join(basedir, EXTRA)
        if os.path.isfile(extra):
            with open(extra, "rb") as lines:
                for line in lines:
                    yield line.rstrip(b"\r\n") + b"\r\n"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--log", required=True)
    parser.add_argument("--rate", type=int, default=0)
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    authorizer.add_anonymous(args.root, perm="elr")
    log = open(args.log, "a", buffering=1)

    class Handler(FTPHandler):
        abstracted_fs = ListingFS

        def pre_process_command(self, line, cmd, arg):
            log.write(line + "\n")
            return super().pre_process_command(line, cmd, arg)

    if args.rate > 0:
        class Throttled(ThrottledDTPHandler):
            write_limit = args.rate
        Handler.dtp_handler = Throttled
    Handler.authorizer = authorizer
    Handler.banner = "fake ftp ready"
    import logging
    logging.basicConfig(level=logging.CRITICAL)
    server = FTPServer(("127.0.0.1", 0), Handler)
    print(server.socket.getsockname()[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
