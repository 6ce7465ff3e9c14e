"""What the HTTP doubles (webdouble.py, clouddoubles.py) share: the request log, the way a
handler never answers, and the framing and labelling of an answer that goes out with a length or
chunked."""
import json
import select
import threading
import time
import urllib.parse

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


LAST_CHUNK = b"0\r\n\r\n"


def chunk(data):
    """data as one chunk of a chunked body (never empty: an empty chunk ends the body)."""
    return b"%x\r\n%s\r\n" % (len(data), data)


def length_headers(handler, length, chunked, encoding):
    """The headers that frame an answer's body: its length, or chunking (no length), and its
    Content-Encoding label where it has one."""
    if chunked:
        handler.send_header("Transfer-Encoding", "chunked")
    else:
        handler.send_header("Content-Length", str(length))
    if encoding is not None:
        handler.send_header("Content-Encoding", encoding)


def label_of(words):
    """The Content-Encoding a label=CODING word asks for (percent-decoded), or None."""
    for word in words:
        if word.startswith("label="):
            return urllib.parse.unquote(word[len("label="):])
    return None
