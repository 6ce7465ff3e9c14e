#!/usr/bin/python3
"""Local SMTP server that records every accepted mail as a .eml file.

Offers STARTTLS with the given certificate and requires it: no login, sender or mail is taken
before it. Accepts AUTH PLAIN/LOGIN for one configured account, as the report-mail account does.
"""
import argparse
import asyncio
import itertools
import pathlib
import signal
import ssl

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Recorder:
    def __init__(self, folder: pathlib.Path):
        self.folder = folder
        self.counter = itertools.count(1)

    async def handle_DATA(self, server, session, envelope):
        number = next(self.counter)
        header = "X-Envelope-From: %s\nX-Envelope-To: %s\n" % (
            envelope.mail_from, ", ".join(envelope.rcpt_tos))
        path = self.folder / ("%04d.eml" % number)
        path.write_bytes(header.encode() + envelope.original_content)
        return "250 Message accepted"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--port", type=int, required=True)
    parser.add_argument("--mail-dir", required=True)
    parser.add_argument("--user", required=True)
    parser.add_argument("--password", required=True)
    parser.add_argument("--cert", required=True, help="certificate chain (PEM) offered on STARTTLS")
    parser.add_argument("--key", required=True)
    args = parser.parse_args()

    folder = pathlib.Path(args.mail_dir)
    folder.mkdir(parents=True, exist_ok=True)

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = (isinstance(auth_data, LoginPassword)
              and auth_data.login.decode() == args.user
              and auth_data.password.decode() == args.password)
        # handled=False: the server answers a refused login with 535 itself (the default
        # leaves the client waiting for an answer that never comes).
        return AuthResult(success=ok, handled=False)

    tls = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    tls.load_cert_chain(args.cert, args.key)
    controller = Controller(Recorder(folder), hostname="127.0.0.1", port=args.port,
                            authenticator=authenticator, tls_context=tls, require_starttls=True,
                            auth_require_tls=True)
    controller.start()
    loop = asyncio.new_event_loop()
    for sig in (signal.SIGTERM, signal.SIGINT):
        loop.add_signal_handler(sig, loop.stop)
    loop.run_forever()
    controller.stop()


if __name__ == "__main__":
    main()
