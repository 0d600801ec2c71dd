#!/usr/bin/env python3
"""Serves the web build's page (build-web/site) over HTTP with what the game needs: the
WebAssembly and manifest types, gzip for the big files, and no caching by the browser's HTTP
cache (the service worker keeps the game; a new build must reach it at once).

usage: serve.py SITE_DIR [--host 127.0.0.1] [--port 8080]
Prints the address when it is listening.
"""
import argparse
import functools
import gzip
import http.server
import os
import socket
import sys

TYPES = {
    ".wasm": "application/wasm",
    ".js": "text/javascript",
    ".webmanifest": "application/manifest+json",
    ".data": "application/octet-stream",
    ".css": "text/css",
    ".html": "text/html; charset=utf-8",
    ".png": "image/png",
}
COMPRESSED = {".wasm", ".js", ".data", ".html", ".css", ".webmanifest"}


class Handler(http.server.SimpleHTTPRequestHandler):
    gz_cache = {}

    def log_message(self, fmt, *args):
        if os.environ.get("BRICKHOP_SERVE_LOG"):
            super().log_message(fmt, *args)

    def do_GET(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404, "not found")
            return
        ext = os.path.splitext(path)[1]
        with open(path, "rb") as f:
            body = f.read()
        encoding = None
        if ext in COMPRESSED and "gzip" in self.headers.get("Accept-Encoding", ""):
            key = (path, os.path.getmtime(path))
            if key not in self.gz_cache:
                self.gz_cache[key] = gzip.compress(body, 6)
            body, encoding = self.gz_cache[key], "gzip"
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(ext, "application/octet-stream"))
        self.send_header("Content-Length", str(len(body)))
        if encoding:
            self.send_header("Content-Encoding", encoding)
        self.send_header("Cache-Control", "no-cache")
        # The worker may control the whole site.
        if path.endswith("sw.js"):
            self.send_header("Service-Worker-Allowed", "/")
        self.end_headers()
        self.wfile.write(body)

    def do_HEAD(self):
        self.send_error(405)


def lan_address():
    s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    try:
        s.connect(("10.255.255.255", 1))  # no packet is sent: this only picks the interface
        return s.getsockname()[0]
    except OSError:
        return None
    finally:
        s.close()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("site")
    ap.add_argument("--host", default="127.0.0.1")
    ap.add_argument("--port", type=int, default=8080)
    a = ap.parse_args()
    if not os.path.isfile(os.path.join(a.site, "index.html")):
        sys.exit(f"serve: {a.site} holds no page (build it with tools/web/build.sh)")
    handler = functools.partial(Handler, directory=a.site)
    server = http.server.ThreadingHTTPServer((a.host, a.port), handler)
    port = server.server_address[1]
    print(f"Brickhop is served at http://{a.host if a.host != '0.0.0.0' else '127.0.0.1'}:{port}/", flush=True)
    if a.host == "0.0.0.0" and (lan := lan_address()):
        print(f"on a phone in the same network: http://{lan}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
