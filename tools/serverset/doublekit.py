"""What the HTTP doubles (webdouble.py, clouddoubles.py) share: the request log and the way a
handler never answers."""
import json
import select
import threading
import time

SILENCE_LIMIT_SECONDS = 300


class RequestLog:
    """One JSON line per request in a file; handlers on several threads may write at once."""

    def __init__(self, path):
        self.path = path
        self.lock = threading.Lock()

    def write(self, entry):
        line = json.dumps(entry, ensure_ascii=False) + "\n"
        with self.lock, open(self.path, "a", encoding="utf-8") as f:
            f.write(line)


def stay_silent(handler):
    """Never answers: waits until the client gives up (or a generous limit passes), then closes
    the connection. Fits a BaseHTTPRequestHandler as a method."""
    deadline = time.monotonic() + SILENCE_LIMIT_SECONDS
    while time.monotonic() < deadline:
        readable, _, _ = select.select([handler.connection], [], [], 1.0)
        if readable and not handler.connection.recv(65536):
            break
    handler.close_connection = True
