"""An HTTP proxy of the test's own on 127.0.0.1, in front of the local S3 server: each request is forwarded
as it came, after the delay the test chooses for it, its answer passed back after another, and recorded, so
that a test can slow or hold chosen requests (a PUT, a multipart completion) or their answers (a PUT the
server has stored) and see which went out (no abort, say).

Imported by the test scripts under tests/ (they put this folder on sys.path). It runs on threads of the
test's own process and ends with it; `stop` ends it sooner.
"""
import http.client
import http.server
import threading
import time
import urllib.parse

HOP_BY_HOP = {"connection", "keep-alive", "transfer-encoding", "proxy-connection", "upgrade", "te", "trailer"}


class Request:
    """One request as it arrived: its method, its key (the path below the bucket, decoded) and its query."""

    def __init__(self, method, target):
        parts = urllib.parse.urlsplit(target)
        self.method = method
        self.target = target
        self.body = None
        self.headers = {}
        self.key = urllib.parse.unquote(parts.path.split("/", 2)[2]) if parts.path.count("/") >= 2 else ""
        self.query = urllib.parse.parse_qs(parts.query, keep_blank_values=True)
        self.arrived = time.monotonic()
        self.forwarded = None  # when the server had answered it
        self.answered = None

    def __repr__(self):
        return f"{self.method} {self.key} {sorted(self.query)}"


def wait_out(wait):
    """Waits the seconds `wait` gives, or until the threading.Event it is has been set."""
    if isinstance(wait, threading.Event):
        wait.wait()
    elif wait:
        time.sleep(wait)


class HoldingProxy:
    """`delay(request)` gives the seconds a request waits before it is forwarded (0: none), or a
    threading.Event it waits for (a provider out of reach until the test sets it); `refuse(request)` an HTTP
    status to answer in its place, without a body (None: forwarded); `answer_delay(request)` the seconds the
    server's answer waits before it is passed back, or an Event it waits for."""

    def __init__(self, upstream, delay=lambda request: 0, refuse=lambda request: None,
                 answer_delay=lambda request: 0):
        self.upstream = urllib.parse.urlsplit(upstream)
        self.delay = delay
        self.refuse = refuse
        self.answer_delay = answer_delay
        self.requests = []
        self.lock = threading.Lock()
        proxy = self

        class Handler(http.server.BaseHTTPRequestHandler):
            protocol_version = "HTTP/1.1"  # keeps the client's connection and answers Expect: 100-continue

            def log_message(self, *arguments):
                pass

            def forward(self):
                request = Request(self.command, self.path)
                with proxy.lock:
                    proxy.requests.append(request)
                length = int(self.headers.get("Content-Length") or 0)
                body = self.rfile.read(length) if length else None
                request.body = body
                request.headers = {name: value for name, value in self.headers.items()
                                   if name.lower() not in HOP_BY_HOP and name.lower() != "expect"}
                wait_out(proxy.delay(request))
                refusal = proxy.refuse(request)
                if refusal:
                    self.send_response(refusal)
                    self.send_header("Content-Length", "0")
                    self.end_headers()
                    request.answered = time.monotonic()
                    return
                connection = http.client.HTTPConnection(proxy.upstream.hostname, proxy.upstream.port, timeout=120)
                try:
                    connection.request(self.command, self.path, body=body, headers=request.headers)
                    answer = connection.getresponse()
                    data = answer.read()
                    request.forwarded = time.monotonic()
                    wait_out(proxy.answer_delay(request))
                    self.send_response(answer.status, answer.reason)
                    for name, value in answer.getheaders():
                        if name.lower() not in HOP_BY_HOP and name.lower() != "content-length":
                            self.send_header(name, value)
                    if self.command == "HEAD":
                        self.send_header("Content-Length", answer.getheader("Content-Length") or "0")
                    else:
                        self.send_header("Content-Length", str(len(data)))
                    self.end_headers()
                    if self.command != "HEAD":
                        self.wfile.write(data)
                except OSError:
                    self.close_connection = True  # the client gave up on it: nothing to answer
                finally:
                    connection.close()
                    request.answered = time.monotonic()

            do_GET = do_PUT = do_POST = do_DELETE = do_HEAD = forward

        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
        self.server.daemon_threads = True
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    @property
    def endpoint(self):
        return f"http://127.0.0.1:{self.server.server_address[1]}"

    def seen(self, condition=lambda request: True):
        with self.lock:
            return [request for request in self.requests if condition(request)]

    def land(self, request):
        """Sends a request the proxy answered in the server's place to the server after all, as it came (a
        provider that went on with it); the server's status."""
        connection = http.client.HTTPConnection(self.upstream.hostname, self.upstream.port, timeout=120)
        try:
            connection.request(request.method, request.target, body=request.body, headers=request.headers)
            answer = connection.getresponse()
            answer.read()
            return answer.status
        finally:
            connection.close()

    def stop(self):
        self.server.shutdown()
        self.server.server_close()
