# SPDX-License-Identifier: MIT
"""A static web server on 127.0.0.1 for the page's runs, in the run's own process, whose headers
the run chooses: http.server's own (Last-Modified from each file's date, no Cache-Control), and
on top of them a Cache-Control, a Content-Security-Policy or any other header. It keeps every
request it answers and every report a browser posts to it, and stops at once, its port closed, as when the network is gone.
It can hold back the answers for some files (`held`, their names) until release() is called, as
a slow network would, while it answers every other request at once."""
import functools
import http.server
import threading


class HeaderServer:
    def __init__(self, directory, headers=None, held=()):
        self.headers = dict(headers or {})
        self.held = set(held)
        self.released = threading.Event()
        self.requests = []
        self.reports = []
        self.lock = threading.Lock()
        owner = self

        class Handler(http.server.SimpleHTTPRequestHandler):
            def end_headers(self):
                for name, value in owner.headers.items():
                    self.send_header(name, value)
                super().end_headers()

            def log_message(self, *_):
                pass

            def do_GET(self):
                name = self.path.split("?", 1)[0].rsplit("/", 1)[-1]
                if name in owner.held:
                    owner.released.wait()
                super().do_GET()

            def do_POST(self):
                # A content policy's violation report (report-uri), kept as it came.
                length = int(self.headers.get("Content-Length") or 0)
                body = self.rfile.read(length).decode("utf-8", errors="replace")
                with owner.lock:
                    owner.reports.append((self.path, body))
                self.send_response(204)
                self.end_headers()

            def log_request(self, code="-", size="-"):
                with owner.lock:
                    owner.requests.append((self.path, int(code) if str(code).isdigit() else 0))

        self.server = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(Handler, directory=directory))
        self.port = self.server.server_address[1]
        self.url = f"http://127.0.0.1:{self.port}/"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def release(self):
        """Answers the held requests, and every later one at once."""
        self.released.set()

    def stop(self):
        """Closes the port: every connection is refused from then on."""
        self.released.set()
        if self.thread:
            self.server.shutdown()
            self.server.server_close()
            self.thread = None

    def taken(self):
        with self.lock:
            taken, self.requests = self.requests, []
        return taken

    def reported(self):
        with self.lock:
            reported, self.reports = self.reports, []
        return reported
