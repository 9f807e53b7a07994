#!/usr/bin/env python3
"""Serves a folder (the browser game, build/web) on loopback for local play.

usage: serve.py [FOLDER] [PORT]    (defaults: build/web, 8080; 0 = any free port)
"""

import functools
import http.server
import socketserver
import sys
import threading


class Handler(http.server.SimpleHTTPRequestHandler):
    # The module compiles while it downloads only when served as WebAssembly.
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def end_headers(self):
        # A rebuilt game is loaded whole, never half from the browser's cache.
        self.send_header("Cache-Control", "no-store")
        super().end_headers()

    def log_message(self, *args):
        pass


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def start(folder, port=0, handler=Handler):
    """Serves `folder` on 127.0.0.1 from a background thread; returns the server."""
    server = Server(("127.0.0.1", port), functools.partial(handler, directory=folder))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "build/web"
    port = int(sys.argv[2]) if len(sys.argv) > 2 else 8080
    server = Server(("127.0.0.1", port), functools.partial(Handler, directory=folder))
    print(f"Quillimar: http://127.0.0.1:{server.server_address[1]}/ (serving {folder}; Ctrl-C stops)", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
