"""Serves build-web/page on 127.0.0.1 at a free port in a thread, with the page's MIME types and
no caching, so a test reload fetches what the last build wrote. It stands in for the services'
collectors too: a POST to /reports/NAME is kept with its Authorization header and answered 200,
and services.json is what the test set (by default none of the services has an endpoint)."""
import functools
import http.server
import json
import threading

from browser import free_port


class _Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".data": "application/octet-stream",
                      ".webmanifest": "application/manifest+json", ".svg": "image/svg+xml"}

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def do_GET(self):
        if self.path.split("?")[0] == "/services.json":
            self._answer(200, json.dumps(self.server.services).encode(), "application/json")
            return
        super().do_GET()

    def do_POST(self):
        path = self.path.split("?")[0]
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        if not path.startswith("/reports/"):
            self._answer(404, b"", "text/plain")
            return
        with self.server.lock:
            self.server.reports.append({"service": path[len("/reports/"):], "body": body.decode(),
                                        "authorization": self.headers.get("Authorization")})
        self._answer(200, b"", "text/plain")

    def _answer(self, status, body, content_type):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def log_message(self, *args):
        pass


class PageServer:
    def __init__(self, folder):
        self.port = free_port()
        handler = functools.partial(_Handler, directory=folder)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", self.port), handler)
        self.httpd.services = {}
        self.httpd.reports = []
        self.httpd.lock = threading.Lock()
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, query=""):
        return f"http://127.0.0.1:{self.port}/index.html{query}"

    def collector_url(self, service):
        return f"http://127.0.0.1:{self.port}/reports/{service}"

    def serve_services(self, settings):
        """What services.json holds from now on ({}: no service has an endpoint)."""
        self.httpd.services = settings
        with self.httpd.lock:
            self.httpd.reports = []

    def reports(self, service=None):
        """The posts that arrived so far, in order, as dicts of service, body and authorization."""
        with self.httpd.lock:
            return [r for r in self.httpd.reports if service is None or r["service"] == service]

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()
