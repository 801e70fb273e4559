#!/usr/bin/env python3
"""Serves the browser build (build-web/) on 127.0.0.1 and prints the address to open.

    scripts/serve-web.py [--port N] [--dir build-web]

Port 0 picks a free one. Only this machine can reach it; a phone on the same network cannot
(forward the port, or put the folder on any static web host). Files are served with their right
types (application/wasm for the program) and marked for revalidation, so the packed assets are
fetched once and then come from the browser's cache until they change.
"""
import argparse
import functools
import http.server
import os
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".html": "text/html; charset=utf-8",
    }

    def end_headers(self):
        # Cached, but checked against the file's date on each load (a rebuild is picked up).
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        if os.environ.get("LANEWAY_SERVE_QUIET") != "1":
            super().log_message(fmt, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--dir", default=os.path.join(os.path.dirname(__file__), "..", "build-web"))
    args = parser.parse_args()
    root = os.path.abspath(args.dir)
    if not os.path.isfile(os.path.join(root, "laneway.js")):
        sys.exit(f"serve-web: {root} has no laneway.js: build the browser build first (./play --web)")
    handler = functools.partial(Handler, directory=root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler)
    print(f"Laneway is served at http://127.0.0.1:{server.server_address[1]}/ (Ctrl+C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
