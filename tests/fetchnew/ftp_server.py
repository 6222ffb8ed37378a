#!/usr/bin/python3
"""An FTP server on 127.0.0.1 for the fetcher's tests, serving one folder.

Prints its port on the first line of its output once it listens, then
serves until it is stopped. A user that may read and list, and anonymous
read access. --throttle limits data transfers to that many bytes a second;
--lying-size makes SIZE announce fewer bytes than the file holds."""
import argparse
import os
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler, ThrottledDTPHandler
from pyftpdlib.servers import FTPServer


class LyingSizeHandler(FTPHandler):
    def ftp_SIZE(self, path):
        try:
            size = os.path.getsize(path)
        except OSError as err:
            self.respond("550 %s." % err.strerror)
            return
        self.respond("213 %d" % max(0, size - 7))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--root", required=True)
    parser.add_argument("--user", default="zentrova")
    parser.add_argument("--password", required=True)
    parser.add_argument("--throttle", type=int, default=0)
    parser.add_argument("--lying-size", action="store_true")
    args = parser.parse_args()

    authorizer = DummyAuthorizer()
    authorizer.add_user(args.user, args.password, args.root, perm="elr")
    authorizer.add_anonymous(args.root, perm="elr")
    handler = LyingSizeHandler if args.lying_size else FTPHandler
    handler.authorizer = authorizer
    handler.banner = "test server"
    if args.throttle:
        dtp = ThrottledDTPHandler
        dtp.read_limit = args.throttle
        dtp.write_limit = args.throttle
        handler.dtp_handler = dtp
    server = FTPServer(("127.0.0.1", 0), handler)
    print(server.socket.getsockname()[1], flush=True)
    sys.stdout.flush()
    server.serve_forever(timeout=0.5)


if __name__ == "__main__":
    main()
