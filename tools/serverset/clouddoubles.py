"""Doubles of the cloud SMS service and of the cloud e-mail service, over HTTPS on 127.0.0.1.

    clouddoubles.py --service sms|mail --port P --state DIR --cert PEM --key KEY --account JSON

sms:  POST /v5/tlssmssvr/sendsms?sdkappid=ID&random=R with the message as JSON. Checks the
      application id and the signature sha256("appkey=KEY&random=R&time=T&mobile=M"), answers
      {"result":0,"errmsg":"OK","ext":"","sid":..,"fee":1} or {"result":CODE,"errmsg":..}.
mail: POST / with a SendEmail request (API version 2020-10-02) signed with TC3-HMAC-SHA256.
      Answers {"Response":{"MessageId":..,"RequestId":..}} or
      {"Response":{"Error":{"Code":..,"Message":..},"RequestId":..}}.
ACCOUNT is a JSON file with the account the double expects: {"appId","appKey"} for sms,
{"secretId","secretKey"} for mail.

Records: STATE/requests.log, one JSON line per request as the double read it, with "recipients",
"problems" (the checks that failed), "accepted" and, for sms, "params" (the code of a verification
message). Each accepted message is also summed up in one line on standard output.
Switches: a file STATE/fail/<recipient> (a phone number, an e-mail address, or "all") holding one
word makes requests to that recipient fail: "error" (the service's error answer), "status-500", or
"silent" (never answered). Remove the file to end the failure. Other words leave the request to be
served as usual and change only how its answer goes out, several on one line:
  gzip          packed with gzip (and labelled so) whether the request asked for it or not;
  label=CODING  as it is, labelled "Content-Encoding: CODING" (percent-decoded);
  pad=N         blanks after the JSON make it N bytes long;
  chunked       in chunks (Transfer-Encoding: chunked), without a length.
"""
import argparse
import datetime
import gzip
import hashlib
import hmac
import json
import pathlib
import re
import ssl
import sys
import time
import urllib.parse
import uuid
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

import doublekit

SMS_PATH = "/v5/tlssmssvr/sendsms"
MAIL_VERSION = "2020-10-02"
MAIL_REGION = "ap-hongkong"
CLOCK_SKEW_SECONDS = 300
MAX_BODY_BYTES = 1 << 20
HANDSHAKE_SECONDS = 10
AUTHORIZATION = re.compile(r"^TC3-HMAC-SHA256 Credential=([^/]+)/(\d{4}-\d{2}-\d{2})/([^/]+)/tc3_request, "
                           r"SignedHeaders=([^,]+), Signature=([0-9a-f]{64})$")
RECIPIENT = re.compile(r"^[A-Za-z0-9@_+-][A-Za-z0-9@._+-]*$")


class Failure(Exception):
    """A check of the request failed; the service answers with this code and message."""

    def __init__(self, code, message):
        super().__init__(message)
        self.code = code
        self.message = message


def sha256_hex(data: bytes):
    return hashlib.sha256(data).hexdigest()


def tc3_signature(secret_key, timestamp, service, content_type, host, payload: bytes):
    date = datetime.datetime.fromtimestamp(timestamp, datetime.timezone.utc).strftime("%Y-%m-%d")
    canonical = "POST\n/\n\ncontent-type:%s\nhost:%s\n\ncontent-type;host\n%s" % (
        content_type, host, sha256_hex(payload))
    to_sign = "TC3-HMAC-SHA256\n%d\n%s/%s/tc3_request\n%s" % (
        timestamp, date, service, sha256_hex(canonical.encode()))
    key = hmac.new(("TC3" + secret_key).encode(), date.encode(), hashlib.sha256).digest()
    key = hmac.new(key, service.encode(), hashlib.sha256).digest()
    key = hmac.new(key, b"tc3_request", hashlib.sha256).digest()
    return hmac.new(key, to_sign.encode(), hashlib.sha256).hexdigest(), date


# ---- the two services: each returns (status, answer object) and fills the record ----------

def handle_sms(request, body, record):
    account = request.server.account
    path, _, query = request.path.partition("?")
    params = dict(urllib.parse.parse_qsl(query, keep_blank_values=True))
    record["query"] = params
    if path != SMS_PATH:
        return 404, {"result": 404, "errmsg": "no such path"}
    message = json.loads(body) if body else None
    record["body"] = message
    if not isinstance(message, dict) or not isinstance(message.get("tel"), dict):
        raise Failure(1004, "the body is not a message")
    mobile = str(message["tel"].get("mobile", ""))
    record["recipients"] = [mobile]
    record["params"] = message.get("params")
    record["tpl_id"] = message.get("tpl_id")
    request.apply_switch([mobile], Failure(1016, "switched to fail"))
    if params.get("sdkappid") != account["appId"]:
        raise Failure(1002, "unknown sdkappid")
    signed = "appkey=%s&random=%s&time=%s&mobile=%s" % (
        account["appKey"], params.get("random", ""), message.get("time"), mobile)
    if message.get("sig") != sha256_hex(signed.encode()):
        raise Failure(1001, "sig verify fail")
    if not isinstance(message.get("time"), int) or abs(time.time() - message["time"]) > CLOCK_SKEW_SECONDS:
        raise Failure(1012, "time out of range")
    print("SMS to %s (template %s): %s" % (mobile, message.get("tpl_id"),
                                           " ".join(map(str, message.get("params") or []))), flush=True)
    return 200, {"result": 0, "errmsg": "OK", "ext": message.get("ext", ""),
                 "sid": uuid.uuid4().hex, "fee": 1}


def handle_mail(request, body, record):
    account = request.server.account
    headers = request.headers
    record["headers"] = {k: headers.get(k) for k in (
        "Content-Type", "Host", "X-TC-Action", "X-TC-Version", "X-TC-Region", "X-TC-Timestamp")}
    if request.path != "/":
        return 404, {"Response": {"Error": {"Code": "InvalidAction", "Message": "no such path"}}}
    message = json.loads(body) if body else None
    record["body"] = message
    if not isinstance(message, dict):
        raise Failure("InvalidParameter", "the body is not an object")
    recipients = message.get("Destination")
    record["recipients"] = recipients
    template = message.get("Template") or {}
    try:
        record["template_data"] = json.loads(template.get("TemplateData", ""))
    except (TypeError, ValueError):
        record["template_data"] = None
    request.apply_switch(recipients if isinstance(recipients, list) else [],
                         Failure("FailedOperation.SendEmailErr", "switched to fail"))

    found = AUTHORIZATION.match(headers.get("Authorization", ""))
    if not found:
        raise Failure("AuthFailure.InvalidAuthorization", "malformed Authorization")
    secret_id, date, service, signed_headers, signature = found.groups()
    if secret_id != account["secretId"]:
        raise Failure("AuthFailure.SecretIdNotFound", "unknown secret id")
    if signed_headers != "content-type;host":
        raise Failure("AuthFailure.InvalidAuthorization", "unexpected signed headers")
    try:
        timestamp = int(headers.get("X-TC-Timestamp", ""))
    except ValueError:
        raise Failure("AuthFailure.InvalidAuthorization", "bad timestamp")
    if abs(time.time() - timestamp) > CLOCK_SKEW_SECONDS:
        raise Failure("AuthFailure.SignatureExpire", "timestamp out of range")
    expected, expected_date = tc3_signature(account["secretKey"], timestamp, service,
                                            headers.get("Content-Type", ""), headers.get("Host", ""), body)
    if date != expected_date or not hmac.compare_digest(signature, expected):
        raise Failure("AuthFailure.SignatureFailure", "signature mismatch")
    if headers.get("X-TC-Action") != "SendEmail":
        raise Failure("InvalidAction", "unknown action")
    if headers.get("X-TC-Version") != MAIL_VERSION or headers.get("X-TC-Region") != MAIL_REGION:
        raise Failure("InvalidParameter", "unexpected version or region")
    if (not isinstance(recipients, list) or not recipients
            or not isinstance(template.get("TemplateID"), int)
            or not isinstance(record["template_data"], dict)
            or not all(isinstance(v, str) for v in record["template_data"].values())):
        raise Failure("InvalidParameter", "Destination or Template malformed")
    print("Mail to %s (template %s): %s" % (", ".join(recipients), template["TemplateID"],
                                            json.dumps(record["template_data"], ensure_ascii=False)),
          flush=True)
    return 200, {"Response": {"MessageId": uuid.uuid4().hex, "RequestId": str(uuid.uuid4())}}


def sms_error(failure):
    return {"result": failure.code, "errmsg": failure.message}


def mail_error(failure):
    return {"Response": {"Error": {"Code": failure.code, "Message": failure.message},
                         "RequestId": str(uuid.uuid4())}}


SERVICES = {"sms": (handle_sms, sms_error), "mail": (handle_mail, mail_error)}


FAILURES = {"error", "status-500", "silent"}


class Switched(Exception):
    def __init__(self, mode, failure):
        super().__init__(mode)
        self.mode = mode
        self.failure = failure


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    server_version = "CloudDouble/1"

    def apply_switch(self, recipients, failure):
        """Raises Switched when a fail file names one of the recipients (or "all") with a failure;
        other words of the file are kept for the answer."""
        folder = self.server.state / "fail"
        for name in [str(r) for r in recipients] + ["all"]:
            switch = folder / name
            if RECIPIENT.match(name) and switch.is_file():
                words = switch.read_text().split() or ["error"]
                if words[0] in FAILURES:
                    raise Switched(words[0], failure)
                self.answer_words = words
                return

    def do_POST(self):
        handle, error_answer = SERVICES[self.server.service]
        record = {"time": time.time(), "method": "POST", "path": self.path,
                  "content_type": self.headers.get("Content-Type"),
                  "accept_encoding": self.headers.get("Accept-Encoding")}
        self.answer_words = []
        length = int(self.headers.get("Content-Length") or 0)
        if length > MAX_BODY_BYTES:
            self.answer(record, 413, {"error": "too large"}, False)
            return
        body = self.rfile.read(length)
        try:
            status, answer = handle(self, body, record)
            accepted = status == 200
        except Switched as switched:
            record["switched"] = switched.mode
            if switched.mode == "silent":
                self.server.log(record)
                self.stay_silent()
                return
            status = 500 if switched.mode == "status-500" else 200
            answer, accepted = error_answer(switched.failure), False
        except Failure as failure:
            record["problems"] = [failure.message]
            status, answer, accepted = 200, error_answer(failure), False
        except ValueError as error:  # a body that is not JSON
            record["problems"] = [str(error)]
            status, answer, accepted = 200, error_answer(Failure("InvalidParameter", "bad JSON")), False
        self.answer(record, status, answer, accepted)

    def do_GET(self):
        self.answer_words = []
        self.answer({"time": time.time(), "method": "GET", "path": self.path}, 405,
                    {"error": "POST only"}, False)

    def answer(self, record, status, answer, accepted):
        record["accepted"] = accepted
        record["answer"] = answer
        record.setdefault("problems", [])
        # Logged before the answer goes out, so a client never sees an answer not yet recorded.
        self.server.log(record)
        data = json.dumps(answer, ensure_ascii=False).encode()
        encoding = doublekit.label_of(self.answer_words)
        for word in self.answer_words:
            if word.startswith("pad="):
                data += b" " * max(0, int(word[len("pad="):]) - len(data))
        if "gzip" in self.answer_words:
            data, encoding = gzip.compress(data), "gzip"
        self.send_response(status)
        self.send_header("Content-Type", "application/json; charset=utf-8")
        chunked = "chunked" in self.answer_words
        doublekit.length_headers(self, len(data), chunked, encoding)
        self.end_headers()
        if chunked:
            data = (doublekit.chunk(data) if data else b"") + doublekit.LAST_CHUNK
        self.wfile.write(data)

    stay_silent = doublekit.stay_silent

    def log_message(self, format, *args):
        pass


class TlsServer(ThreadingHTTPServer):
    """Serves HTTPS; the handshake runs in the connection's own thread, so a client that never
    completes it holds up nobody else."""
    daemon_threads = True

    def __init__(self, address, service, state, account, context):
        super().__init__(address, Handler)
        self.service = service
        self.state = state
        self.account = account
        self.context = context
        self.log = doublekit.RequestLog(state / "requests.log").write
        (state / "fail").mkdir(parents=True, exist_ok=True)

    def finish_request(self, request, client_address):
        request.settimeout(HANDSHAKE_SECONDS)
        try:
            connection = self.context.wrap_socket(request, server_side=True)
        except (ssl.SSLZeroReturnError, ssl.SSLEOFError):
            # A peer that closed without a word: the server set's own readiness probe.
            return
        except (ssl.SSLError, OSError) as error:
            print("TLS handshake refused: %s" % error, flush=True)
            return
        connection.settimeout(None)
        try:
            self.RequestHandlerClass(connection, client_address, self)
        finally:
            connection.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--service", choices=sorted(SERVICES), required=True)
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--state", required=True)
    parser.add_argument("--cert", required=True)
    parser.add_argument("--key", required=True)
    parser.add_argument("--account", required=True)
    args = parser.parse_args()
    state = pathlib.Path(args.state).resolve()
    state.mkdir(parents=True, exist_ok=True)
    context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    context.load_cert_chain(args.cert, args.key)
    account = json.loads(pathlib.Path(args.account).read_text())
    server = TlsServer(("127.0.0.1", args.port), args.service, state, account, context)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        sys.exit(0)


if __name__ == "__main__":
    main()
