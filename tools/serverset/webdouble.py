"""Double of the maker's web server, for tests and trial runs on 127.0.0.1.

    webdouble.py --port P --content DIR --state DIR

Serves:
  - GET /index.php?g=App&m=Diyapp&a=ACTION&...: the web table API (queryTable, insertTable,
    modyTable) and the file-information action kqfiledown;
  - GET and HEAD /download/<server path>: the files, with "Range: Bytes=a-b" answered 206.

Folders:
  - CONTENT (read only): files/<server path> are the served files, tables.json seeds the tables;
  - STATE (written): tables/<name>.json hold the tables (seeded on first start), files/<server
    path> are served before the content folder's files (tests put their own files there), and
    requests.log holds one JSON line per request as the double decoded it.

Test switches: a file "<served file>.fault" holding one word per line changes how that file is
served: status-500 (GET answers 500), short (206 one byte short of the range), ignore-range (200
with the whole file), silent (GET never answered), silent-head (HEAD never answered),
silent-info (its file information is never answered), flood (GET sends 100 MB more than the
range, without a length, until the client hangs up), trickle (GET sends one byte every 50 ms),
announce=N (HEAD announces N bytes), gzip (each GET answer is the asked bytes packed with gzip,
labelled so, whether the request asked for it or not; where the packed form is shorter than the
asked bytes, a comment in its gzip header pads it to their length, so that only its label tells
it from them; HEAD answers as usual), bomb=N (each GET answer is gzip, labelled so, that unpacks
to N zero bytes), label=CODING (HEAD and GET answers carry "Content-Encoding: CODING", the bytes
unchanged; CODING is percent-decoded, so "label=%20none%09" sends blanks around it). A file STATE/tables/<table>.fault holding action names
(insertTable, modyTable, queryTable), one a line, makes those actions on that table answer with
an error; text after the name on its line becomes the error's msg (as in "modyTable not a
success: row locked", an error whose message holds the word success).

A file STATE/tables/<table>.reply changes how the answers of the actions it names go out: each
line an action name and words, e.g. "queryTable fill=1073741824 gzip". The words:
  fill=N      the answer is a success of N bytes in all, one row whose one value fills it;
  zeros=N     the answer is a success of N bytes in all, its list holding bare zeros;
  gzip        the answer is packed with gzip (and labelled so) whether the request asked or not;
  when-asked  with gzip: packed only when the request's Accept-Encoding names gzip;
  label=CODING the answer goes out as it is, labelled "Content-Encoding: CODING" (percent-decoded);
  chunked     the answer goes out in chunks (Transfer-Encoding: chunked), without a length; once
              the client hangs up or all is sent, a record {"body_bytes_sent": N} (the answer's
              bytes handed to the connection) follows the request's in requests.log;
  nul         a NUL byte and more text follow the answer;
  trickle     the answer goes out one byte every 50 ms.
Large answers are made while they are sent, and packed answers of repeated bytes are made from
one packed block, so that the double itself stays small and quick.

Latency: --latency-ms L (or GET /control?latency_ms=L at run time) makes the double answer as a
server L ms away would: each request waits L before it is answered, and each new connection
waits L more before its first request is read (the connection's own round trip).

To add another service, write a function handle(request, route_match) and add it to ROUTES with
its method and path pattern; table API actions go into ACTIONS.
"""
import argparse
import datetime
import json
import os
import pathlib
import re
import socket
import threading
import time
import unicodedata
import urllib.parse
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

import doublekit

DOWNLOAD_PREFIX = "/download/"


class Store:
    """Tables and files of one run. Hold `lock` around a read_table ... write_table pair, so
    that concurrent requests never interleave their changes."""

    def __init__(self, content: pathlib.Path, state: pathlib.Path):
        self.content = content
        self.state = state
        self.lock = threading.Lock()
        self.log = doublekit.RequestLog(state / "requests.log").write
        (state / "files").mkdir(parents=True, exist_ok=True)
        tables = state / "tables"
        if not tables.exists():
            tables.mkdir(parents=True)
            seed = json.loads((content / "tables.json").read_text(encoding="utf-8"))
            for name, table in seed.items():
                self.write_table(name, table)

    def _path(self, name):
        if not re.fullmatch(r"[A-Za-z0-9_]+", name or ""):
            raise ValueError("bad table name")
        return self.state / "tables" / (name + ".json")

    def read_table(self, name):
        path = self._path(name)
        if not path.exists():
            raise ValueError("no such table: %s" % name)
        return json.loads(path.read_text(encoding="utf-8"))

    def write_table(self, name, table):
        path = self._path(name)
        temporary = path.with_suffix(".tmp")
        temporary.write_text(json.dumps(table, ensure_ascii=False, indent=1), encoding="utf-8")
        os.replace(temporary, path)

    def find_file(self, server_path):
        """The served file for a server path, or None; nothing outside the two file roots."""
        parts = [p for p in server_path.replace("\\", "/").split("/") if p not in ("", ".")]
        if not parts or ".." in parts or any(p.endswith(".fault") for p in parts[-1:]):
            return None
        for root in (self.state / "files", self.content / "files"):
            candidate = root.joinpath(*parts)
            if candidate.is_file():
                return candidate
        return None


def faults_of(path: pathlib.Path):
    marker = path.with_name(path.name + ".fault")
    if not marker.exists():
        return set()
    return {w.strip() for w in marker.read_text().split() if w.strip()}


# ---- conditions of the table API ----------------------------------------------------------
#
# A condition is read as a SQL server reads a WHERE clause, so that a value that escapes its
# literal widens the condition here as it would there: literals ('..', "..", numbers), column
# names, = <> != < > <= >=, AND OR NOT (also && || !), parentheses and comments (#, "-- ",
# /* */). A number compared with a text compares the text's leading number (so phono=0 matches
# every row whose phono is empty or not a number). Texts compare as a MySQL server's usual
# collation (utf8mb4_general_ci) compares them: case (folded over all of Unicode), accents and
# trailing blanks ignored, so 'Victim@Exämple.com ' equals 'victim@example.com' and
# '\u212aate@example.com' (KELVIN SIGN) equals 'kate@example.com'. Anything else is a syntax
# error (ValueError).

TOKEN = re.compile(r"""
    (?P<space>\s+)
  | (?P<comment>\#[^\n]*|--(?:[\s\x00-\x1f][^\n]*|$)|/\*.*?(?:\*/|$))
  | (?P<number>\d+(?:\.\d*)?|\.\d+)
  | (?P<name>[A-Za-z_][A-Za-z0-9_]*|`[^`]*`)
  | (?P<op><=|>=|<>|!=|&&|\|\||[=<>()!])
  | (?P<quote>['"])
""", re.VERBOSE | re.DOTALL)
KEYWORDS = {"and": "&&", "or": "||", "not": "!"}
COMPARISONS = {"=", "<>", "!=", "<", ">", "<=", ">="}


def tokenize(text):
    tokens, position = [], 0
    while position < len(text):
        match = TOKEN.match(text, position)
        if not match:
            raise ValueError("bad condition")
        kind, position = match.lastgroup, match.end()
        if kind in ("space", "comment"):
            continue
        if kind == "quote":
            value, position = read_quoted(text, position, match.group())
            tokens.append(("text", value))
        elif kind == "number":
            tokens.append(("number", float(match.group())))
        elif kind == "name" and match.group().lower() in KEYWORDS:
            tokens.append(("op", KEYWORDS[match.group().lower()]))
        elif kind == "name":
            tokens.append(("column", match.group().strip("`")))
        else:
            tokens.append(("op", match.group()))
    return tokens


def read_quoted(text, position, quote):
    escapes = {"n": "\n", "t": "\t", "r": "\r", "0": "\0", "b": "\b", "Z": "\x1a"}
    value = []
    while position < len(text):
        c = text[position]
        if c == "\\" and position + 1 < len(text):
            value.append(escapes.get(text[position + 1], text[position + 1]))
            position += 2
        elif c == quote and text[position + 1:position + 2] == quote:
            value.append(quote)
            position += 2
        elif c == quote:
            return "".join(value), position + 1
        else:
            value.append(c)
            position += 1
    raise ValueError("unterminated quote")


class Condition:
    """A parsed condition; matches(row) evaluates it against one row of a table."""

    def __init__(self, text, columns):
        self.tokens, self.at, self.columns = tokenize(text), 0, columns
        self.tree = self.disjunction()
        if self.at != len(self.tokens):
            raise ValueError("bad condition")

    def peek(self):
        return self.tokens[self.at] if self.at < len(self.tokens) else (None, None)

    def take(self, op):
        if self.peek() == ("op", op):
            self.at += 1
            return True
        return False

    def disjunction(self):
        terms = [self.conjunction()]
        while self.take("||"):
            terms.append(self.conjunction())
        return ("or", terms)

    def conjunction(self):
        terms = [self.negation()]
        while self.take("&&"):
            terms.append(self.negation())
        return ("and", terms)

    def negation(self):
        if self.take("!"):
            return ("not", self.negation())
        return self.comparison()

    def comparison(self):
        tree = self.operand()
        while self.peek()[0] == "op" and self.peek()[1] in COMPARISONS:
            op = self.tokens[self.at][1]
            self.at += 1
            tree = ("compare", op, tree, self.operand())
        return tree

    def operand(self):
        kind, value = self.peek()
        if kind == "op" and value == "(":
            self.at += 1
            tree = self.disjunction()
            if not self.take(")"):
                raise ValueError("bad condition")
            return tree
        if kind in ("text", "number"):
            self.at += 1
            return ("literal", value)
        if kind == "column":
            if value not in self.columns:
                raise ValueError("no such column: %s" % value)
            self.at += 1
            return ("column", self.columns.index(value))
        raise ValueError("bad condition")

    def matches(self, row):
        return truth(evaluate(self.tree, row))


def fold(c):
    """One character as the collation weighs it: case folded as Unicode folds it, so that
    KELVIN SIGN equals k, LONG S s, MICRO SIGN Greek mu and final sigma sigma. A character whose
    folding is longer ("\u00df" to "ss") keeps its lower case: the collation weighs each
    character alone."""
    folded = c.casefold()
    return folded if len(folded) == 1 else c.lower()


def collation_key(text):
    """What the collation compares of a text: its letters without accents, case folded, and
    without trailing blanks."""
    decomposed = unicodedata.normalize("NFD", text)
    bare = "".join(fold(c) for c in decomposed if not unicodedata.combining(c))
    return bare.rstrip(" ")


def leading_number(text):
    found = re.match(r"\s*[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?", text)
    return float(found.group()) if found else 0.0


def truth(value):
    return (leading_number(value) if isinstance(value, str) else value) != 0


def evaluate(tree, row):
    kind = tree[0]
    if kind == "literal":
        return tree[1]
    if kind == "column":
        return row[tree[1]]
    if kind == "not":
        return float(not truth(evaluate(tree[1], row)))
    if kind == "and":
        return float(all(truth(evaluate(t, row)) for t in tree[1]))
    if kind == "or":
        return float(any(truth(evaluate(t, row)) for t in tree[1]))
    op, left, right = tree[1], evaluate(tree[2], row), evaluate(tree[3], row)
    if isinstance(left, str) and isinstance(right, str):
        left, right = collation_key(left), collation_key(right)
    else:
        left = leading_number(left) if isinstance(left, str) else left
        right = leading_number(right) if isinstance(right, str) else right
    return float({"=": left == right, "<>": left != right, "!=": left != right,
                  "<": left < right, ">": left > right, "<=": left <= right,
                  ">=": left >= right}[op])


def matching(table, where):
    condition = Condition(where, table["columns"])
    return [row for row in table["rows"] if condition.matches(row)]


# ---- table API actions ---------------------------------------------------------------------

RESERVED_KEYS = {"g", "m", "a", "tablename", "where"}


def value_pairs(params):
    return [(k, v) for k, v in params if k not in RESERVED_KEYS]


def query_table(store, params, request):
    p = dict(params)
    with store.lock:
        table = store.read_table(p.get("tablename", ""))
        rows = matching(table, p["where"]) if p.get("where") else table["rows"]
    listed = [dict(zip(table["columns"], row)) for row in rows]
    return {"list": listed, "status": "success", "msg": "ok"}


def insert_table(store, params, request):
    p = dict(params)
    with store.lock:
        table = store.read_table(p.get("tablename", ""))
        row = [""] * len(table["columns"])
        for key, value in value_pairs(params):
            if key not in table["columns"]:
                raise ValueError("no such column: %s" % key)
            row[table["columns"].index(key)] = value
        table["rows"].append(row)
        store.write_table(p["tablename"], table)
    return {"status": "success", "msg": "ok"}


def mody_table(store, params, request):
    p = dict(params)
    if not p.get("where"):
        raise ValueError("modyTable needs a condition")
    with store.lock:
        table = store.read_table(p.get("tablename", ""))
        rows = matching(table, p["where"])
        for key, value in value_pairs(params):
            if key not in table["columns"]:
                raise ValueError("no such column: %s" % key)
            for row in rows:
                row[table["columns"].index(key)] = value
        store.write_table(p["tablename"], table)
    return {"status": "success", "msg": "updated %d" % len(rows)}


def file_information(store, params, request):
    server_path = dict(params).get("filepath", "")
    path = store.find_file(server_path)
    if path is None:
        return {"time": "", "size": "", "url": "", "status": False, "msg": "no such file"}
    if "silent-info" in faults_of(path):
        request.record()
        request.stay_silent()
        return None
    stamp = datetime.datetime.fromtimestamp(path.stat().st_mtime).strftime("%Y-%m-%d %H:%M:%S")
    served = server_path.replace("\\", "/").lstrip("/")
    url = "http://%s%s%s" % (request.host(), DOWNLOAD_PREFIX, urllib.parse.quote(served))
    # Flat keys in this order, slashes escaped: the client's reply parser relies on both.
    return {"time": stamp, "size": str(path.stat().st_size), "url": url, "status": True,
            "msg": "ok"}


ACTIONS = {
    "queryTable": query_table,
    "insertTable": insert_table,
    "modyTable": mody_table,
    "kqfiledown": file_information,
}


# ---- routes --------------------------------------------------------------------------------

def switch_lines(store, table, suffix):
    """The table's switch file (tables/<table><suffix>): each line's action and the rest of it."""
    try:
        marker = store._path(table).with_suffix(suffix)
    except ValueError:
        return []
    if not marker.exists():
        return []
    lines = []
    for line in marker.read_text(encoding="utf-8").splitlines():
        action, _, rest = line.strip().partition(" ")
        if action:
            lines.append((action, rest.strip()))
    return lines


def failing_actions(store, table):
    """The table's switched actions, each with the msg its error reply carries."""
    return {action: message or "switched to fail" for action, message in switch_lines(store, table, ".fault")}


def reply_switches(store, table):
    """The words of the table's reply switches, by action."""
    return {action: rest.split() for action, rest in switch_lines(store, table, ".reply")}


BLOCK = 1 << 20


class Body:
    """A body as pieces (bytes, repeats), so that a long one is never held whole."""

    def __init__(self, pieces):
        self.pieces = [(data, count) for data, count in pieces if data and count > 0]

    def __len__(self):
        return sum(len(data) * count for data, count in self.pieces)

    def chunks(self):
        for data, count in self.pieces:
            for _ in range(count):
                yield data

    def gzip(self):
        """The body packed as gzip. Each piece is packed on its own and flushed in full (no
        reference reaches back into another piece), so a repeated piece is packed once."""
        packed, crc = [], 0
        for data, count in self.pieces:
            packer = zlib.compressobj(9, zlib.DEFLATED, -15)
            packed.append((packer.compress(data) + packer.flush(zlib.Z_FULL_FLUSH), count))
            for _ in range(count):
                crc = zlib.crc32(data, crc)
        end = zlib.compressobj(9, zlib.DEFLATED, -15).flush(zlib.Z_FINISH)
        header = b"\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03"
        trailer = crc.to_bytes(4, "little") + (len(self) & 0xFFFFFFFF).to_bytes(4, "little")
        return Body([(header, 1)] + packed + [(end + trailer, 1)])


def filled(size, head, filler, tail):
    """head, then filler repeated (the last one cut), then tail: size bytes in all."""
    room = max(0, size - len(head) - len(tail))
    block = filler * (BLOCK // len(filler))
    whole, rest = divmod(room, len(block))
    return Body([(head, 1), (block, whole), (block[:rest], 1), (tail, 1)])


def hostile_body(text, words):
    """The answer as the switch words make it, and its Content-Encoding (or None)."""
    body = Body([(text.encode("utf-8"), 1)])
    tail = b'],"status":"success","msg":"ok"}'
    for word in words:
        name, _, value = word.partition("=")
        if name == "fill":
            body = filled(int(value), b'{"list":[{"ID":"', b"0", b'"}' + tail)
        elif name == "zeros":
            head = b'{"list":[0'
            room = int(value) - len(head) - len(tail)
            body = filled(int(value), head, b",0", b" " * (room % 2) + tail)
        elif name == "nul":
            body = Body(body.pieces + [(b"\x00<br>Notice: more text", 1)])
    return body


def send_hostile(request, text, words):
    body, encoding = hostile_body(text, words), doublekit.label_of(words)
    asked = "gzip" in (request.headers.get("Accept-Encoding") or "").lower()
    if "gzip" in words and (asked or "when-asked" not in words):
        body, encoding = body.gzip(), "gzip"
    request.log_entry["sent_bytes"] = len(body)
    request.log_entry["sent_encoding"] = encoding
    request.record()
    request.close_connection = True
    request.send_response(200)
    request.send_header("Content-Type", "application/json; charset=utf-8")
    chunked = "chunked" in words
    doublekit.length_headers(request, len(body), chunked, encoding)
    request.send_header("Connection", "close")
    request.end_headers()

    def write(data):
        request.wfile.write(doublekit.chunk(data) if chunked else data)

    sent = 0
    try:
        for chunk in body.chunks():
            if "trickle" not in words:
                write(chunk)
                sent += len(chunk)
                continue
            for byte in chunk:
                write(bytes([byte]))
                request.wfile.flush()
                sent += 1
                time.sleep(0.05)
        if chunked:
            request.wfile.write(doublekit.LAST_CHUNK)
    except OSError:
        pass  # the client hung up
    if chunked:
        request.server.store.log({"connection": request.client_address[1], "body_bytes_sent": sent})


def handle_api(request, match):
    params = urllib.parse.parse_qsl(request.query, keep_blank_values=True)
    request.log_entry["params"] = params
    name = dict(params).get("a", "")
    action = ACTIONS.get(name)
    failing = failing_actions(request.server.store, dict(params).get("tablename", ""))
    hostile = reply_switches(request.server.store, dict(params).get("tablename", "")).get(name)
    if action is None:
        reply = {"status": "error", "msg": "unknown action"}
    elif name in failing:
        reply = {"status": "error", "msg": failing[name]}
    else:
        try:
            reply = action(request.server.store, params, request)
        except (ValueError, KeyError) as error:
            reply = {"status": "error", "msg": str(error)}
    if reply is not None:
        text = json.dumps(reply, ensure_ascii=False, separators=(",", ":")).replace("/", "\\/")
        if hostile is not None:
            send_hostile(request, text, hostile)
            return
        request.send_body(200, "application/json; charset=utf-8", text.encode("utf-8"))


RANGE = re.compile(r"^\s*bytes\s*=\s*(\d*)\s*-\s*(\d*)\s*$", re.IGNORECASE)


def handle_download(request, match):
    server_path = urllib.parse.unquote(match.group(1))
    path = request.server.store.find_file(server_path)
    if path is None:
        request.send_body(404, "text/plain", b"not found")
        return
    faults = faults_of(path)
    head = request.command == "HEAD"
    if ("silent-head" if head else "silent") in faults:
        request.record()
        request.stay_silent()
        return
    if not head and "status-500" in faults:
        request.send_body(500, "text/plain", b"server error")
        return
    size = path.stat().st_size
    announced = next((w.split("=", 1)[1] for w in faults if w.startswith("announce=")), None)
    if head and announced is not None:
        request.record()
        request.send_response(200)
        request.send_header("Content-Length", announced)
        request.end_headers()
        return
    label = doublekit.label_of(faults)
    start, end, status = 0, size - 1, 200
    wanted = request.headers.get("Range")
    if wanted and "ignore-range" not in faults:
        found = RANGE.match(wanted)
        if not found or (found.group(1) == "" and found.group(2) == ""):
            request.send_body(416, "text/plain", b"bad range", {"Content-Range": "bytes */%d" % size})
            return
        if found.group(1) == "":
            start, end = max(0, size - int(found.group(2))), size - 1
        else:
            start = int(found.group(1))
            end = min(int(found.group(2)), size - 1) if found.group(2) else size - 1
        if start >= size or start > end:
            request.send_body(416, "text/plain", b"range not satisfiable",
                              {"Content-Range": "bytes */%d" % size})
            return
        status = 206
    request.log_entry["served"] = [start, end]
    length = max(0, end - start + 1)
    if "short" in faults and length > 0:
        length -= 1
    if not head and "flood" in faults:
        send_flood(request, status, start, end, size)
        return
    if not head and "trickle" in faults:
        send_trickle(request, status, path, start, length)
        return
    packed = packed_answer(path, faults, start, length)
    if not head and packed is not None:
        send_packed(request, status, start, end, size, packed)
        return
    request.record()
    request.send_response(status)
    request.send_header("Content-Type", "application/octet-stream")
    request.send_header("Content-Length", str(size if head else length))
    request.send_header("Accept-Ranges", "bytes")
    if label is not None:
        request.send_header("Content-Encoding", label)
    if status == 206:
        request.send_header("Content-Range", "bytes %d-%d/%d" % (start, end, size))
    request.end_headers()
    if head or length == 0:
        return
    request.wfile.flush()
    with open(path, "rb") as f:
        offset, left = start, length
        while left > 0:
            sent = os.sendfile(request.connection.fileno(), f.fileno(), offset, min(left, 1 << 24))
            if sent == 0:
                break
            offset += sent
            left -= sent


def padded_gzip(data, length):
    """data packed with gzip; a comment in the gzip header pads it to `length` bytes where the
    packed form is shorter."""
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    deflated = packer.compress(data) + packer.flush()
    trailer = zlib.crc32(data).to_bytes(4, "little") + (len(data) & 0xFFFFFFFF).to_bytes(4, "little")
    header = b"\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03"
    room = length - len(header) - len(deflated) - len(trailer)
    if room >= 1:
        header = b"\x1f\x8b\x08\x10\x00\x00\x00\x00\x00\x03" + b"p" * (room - 1) + b"\x00"
    return header + deflated + trailer


def packed_answer(path, faults, start, length):
    """The body of a GET answer that the gzip or bomb=N switch packs, or None."""
    bomb = next((int(w.split("=", 1)[1]) for w in faults if w.startswith("bomb=")), None)
    if bomb is not None:
        return filled(bomb, b"", b"\x00", b"").gzip()
    if "gzip" in faults:
        with open(path, "rb") as f:
            f.seek(start)
            data = f.read(length)
        return Body([(padded_gzip(data, length), 1)])
    return None


def send_packed(request, status, start, end, size, body):
    """A GET answer packed with gzip whether the request asked for it or not."""
    request.log_entry["sent_bytes"] = len(body)
    request.log_entry["sent_encoding"] = "gzip"
    request.record()
    request.close_connection = True  # the client is expected to hang up on it
    request.send_response(status)
    request.send_header("Content-Type", "application/octet-stream")
    request.send_header("Content-Length", str(len(body)))
    request.send_header("Content-Encoding", "gzip")
    request.send_header("Connection", "close")
    if status == 206:
        request.send_header("Content-Range", "bytes %d-%d/%d" % (start, end, size))
    request.end_headers()
    try:
        for chunk in body.chunks():
            request.wfile.write(chunk)
    except OSError:
        pass  # the client hung up


def send_flood(request, status, start, end, size):
    """The range's bytes, then far more, with no length: only the client can end it."""
    request.record()
    request.close_connection = True
    request.send_response(status)
    request.send_header("Content-Type", "application/octet-stream")
    request.send_header("Connection", "close")
    if status == 206:
        request.send_header("Content-Range", "bytes %d-%d/%d" % (start, end, size))
    request.end_headers()
    block = b"\xa5" * 65536
    try:
        for _ in range((end - start + 1) // len(block) + 1 + (100 << 20) // len(block)):
            request.wfile.write(block)
    except OSError:
        pass


def send_trickle(request, status, path, start, length):
    """The range's bytes, one every 50 ms."""
    request.record()
    request.send_response(status)
    request.send_header("Content-Type", "application/octet-stream")
    request.send_header("Content-Length", str(length))
    request.end_headers()
    with open(path, "rb") as f:
        f.seek(start)
        try:
            for byte in f.read(length):
                request.wfile.write(bytes([byte]))
                request.wfile.flush()
                time.sleep(0.05)
        except OSError:
            request.close_connection = True


def handle_control(request, match):
    """Run-time switches: latency_ms=L."""
    params = dict(urllib.parse.parse_qsl(request.query))
    if "latency_ms" in params:
        request.server.latency = int(params["latency_ms"]) / 1000.0
    request.send_body(200, "text/plain", b"ok")


ROUTES = [
    ("GET", re.compile(r"^/control$"), handle_control),
    ("GET", re.compile(r"^/index\.php$"), handle_api),
    ("GET", re.compile(r"^%s(.+)$" % re.escape(DOWNLOAD_PREFIX)), handle_download),
    ("HEAD", re.compile(r"^%s(.+)$" % re.escape(DOWNLOAD_PREFIX)), handle_download),
]


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "WebDouble/1"

    def setup(self):
        super().setup()
        # Headers and body go out in separate writes: without this the body would wait for the
        # client's delayed acknowledgement, a stall no real server adds.
        self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        time.sleep(self.server.latency)  # the round trip of a new connection

    def host(self):
        return self.headers.get("Host") or "127.0.0.1:%d" % self.server.server_address[1]

    def record(self):
        """Logs the request once, before its answer goes out, so a client never sees an answer
        that is not in the log yet."""
        if not self.recorded:
            self.recorded = True
            self.server.store.log(self.log_entry)

    def send_body(self, status, content_type, body, headers=None):
        self.record()
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for key, value in (headers or {}).items():
            self.send_header(key, value)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    stay_silent = doublekit.stay_silent

    def dispatch(self):
        path, _, self.query = self.path.partition("?")
        self.log_entry = {"method": self.command, "path": urllib.parse.unquote(path),
                          "query": self.query, "range": self.headers.get("Range"),
                          "accept_encoding": self.headers.get("Accept-Encoding"),
                          "connection": self.client_address[1]}
        self.recorded = False
        if path != "/control":
            time.sleep(self.server.latency)
        try:
            for method, pattern, handler in ROUTES:
                match = pattern.match(path)
                if method == self.command and match:
                    handler(self, match)
                    return
            self.send_body(404, "text/plain", b"not found")
        finally:
            self.record()

    do_GET = dispatch
    do_HEAD = dispatch
    do_POST = dispatch

    def log_message(self, format, *args):
        pass


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--content", required=True)
    parser.add_argument("--state", required=True)
    parser.add_argument("--latency-ms", type=int, default=0)
    args = parser.parse_args()
    content = pathlib.Path(args.content).resolve()
    state = pathlib.Path(args.state).resolve()
    state.mkdir(parents=True, exist_ok=True)
    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True
    server.store = Store(content, state)
    server.latency = args.latency_ms / 1000.0
    server.serve_forever()


if __name__ == "__main__":
    main()
