#!/usr/bin/python3
"""Starts the local server set on 127.0.0.1, runs one command against it, then stops it.

    serverset.py --dir DIR [--keep] -- COMMAND [ARG...]

Servers, each on a free port chosen at start:
  - MariaDB with the repair table, reached over TCP by a password account;
  - an FTP server whose root holds the attachment folders, and beside it, on the same root, one
    that takes logins only over TLS (for tests; the program's configuration names the first);
  - an SMTP server that records every mail in DIR/mail and takes logins only after STARTTLS;
  - the web double (table API, file information, file serving with byte ranges);
  - HTTPS doubles of the cloud SMS and e-mail services (cloudset.py).
The TLS servers show certificates of a test authority made afresh at every start (testca.py, in
DIR/tls); the configuration names it in [Tls] CaFile.
Two files describe them:
  - DIR/tavlex-assistant.ini, the program's configuration (TAVLEX_ASSISTANT_CONFIG points at it);
  - DIR/serverset.ini, what tests need to look behind the servers (SERVERSET_DIR points at DIR).
The command's exit code is returned. Every server is stopped by its PID, whatever happens.
"""
import argparse
import configparser
import os
import pathlib
import pwd
import secrets
import shutil
import signal
import socket
import subprocess
import sys
import time

import cloudset
import testca

HERE = pathlib.Path(__file__).resolve().parent
PYTHON = "/usr/bin/python3" if os.path.exists("/usr/bin/python3") else sys.executable
# The database server lives in /usr/sbin, which is not on an ordinary user's PATH on Debian.
MARIADBD = shutil.which("mariadbd") or shutil.which("mariadbd", path="/usr/sbin:/usr/local/sbin")
ATTACHMENT_FOLDERS = [
    "qorvel/NewTavlex AssistantV3.2/4Maintenance Center/attachment",
    "qorvel/NewTavlex AssistantV3.2/6Feedback/attachment",
]


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def wait_for_port(port, process, name, seconds=30):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        if process.poll() is not None:
            raise RuntimeError("%s ended at start (exit code %s)" % (name, process.returncode))
        try:
            with socket.create_connection(("127.0.0.1", port), timeout=0.5):
                return
        except OSError:
            time.sleep(0.1)
    raise RuntimeError("%s did not open port %d" % (name, port))


class ServerSet:
    def __init__(self, folder: pathlib.Path):
        self.dir = folder
        self.processes = []
        self.config = configparser.ConfigParser(interpolation=None)
        self.config.optionxform = str
        self.facts = configparser.ConfigParser(interpolation=None)
        self.facts.optionxform = str

    def spawn(self, name, args, log_name):
        log = open(self.dir / log_name, "wb")
        process = subprocess.Popen(args, stdout=log, stderr=subprocess.STDOUT,
                                   stdin=subprocess.DEVNULL, start_new_session=True)
        self.processes.append((name, process))
        return process

    def start_mariadb(self):
        base = self.dir / "mariadb"
        data = base / "data"
        data.mkdir(parents=True, exist_ok=True)
        socket_path = base / "mysqld.sock"
        port = free_port()
        as_root = ["--user=root"] if os.geteuid() == 0 else []
        # The administrator account logs in over the socket as the system user running the set,
        # which is root only when the set runs as root.
        admin = pwd.getpwuid(os.geteuid()).pw_name
        subprocess.run(["mariadb-install-db", "--no-defaults", "--datadir=%s" % data,
                        "--auth-root-authentication-method=socket",
                        "--auth-root-socket-user=%s" % admin, "--skip-test-db", "--force"]
                       + as_root, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT)
        if not MARIADBD:
            raise RuntimeError("mariadbd not found (package mariadb-server)")
        self.spawn("mariadb", [MARIADBD, "--no-defaults", "--datadir=%s" % data,
                               "--socket=%s" % socket_path, "--port=%d" % port,
                               "--bind-address=127.0.0.1", "--pid-file=%s" % (base / "mysqld.pid"),
                               "--log-error=%s" % (base / "err.log"), "--skip-name-resolve",
                               "--skip-log-bin", "--innodb-buffer-pool-size=64M"] + as_root,
                   "mariadb.log")
        deadline = time.monotonic() + 60
        while subprocess.run(["mariadb-admin", "--no-defaults", "--socket=%s" % socket_path,
                              "--user=%s" % admin, "ping"], stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL).returncode != 0:
            if time.monotonic() > deadline:
                raise RuntimeError("MariaDB did not start; see %s" % (base / "err.log"))
            time.sleep(0.1)

        user, password, database = "tavlex", secrets.token_hex(8), "tavlex"
        setup = ("CREATE DATABASE %s CHARACTER SET utf8mb4;\n"
                 "CREATE USER '%s'@'127.0.0.1' IDENTIFIED BY '%s';\n"
                 "GRANT ALL ON %s.* TO '%s'@'127.0.0.1';\n"
                 "USE %s;\n" % (database, user, password, database, user, database)
                 + (HERE / "schema.sql").read_text())
        subprocess.run(["mariadb", "--no-defaults", "--socket=%s" % socket_path,
                        "--user=%s" % admin], input=setup.encode(), check=True)
        self.config["ServerSetA"].update({
            "SqlDriver": "QMYSQL", "SqlHost": "127.0.0.1", "SqlPort": str(port),
            "SqlUser": user, "SqlPassword": password, "SqlDatabase": database})
        self.config["ServerSetB"].update({
            "SqlHost": "127.0.0.1", "SqlPort": str(port),
            "SqlUser": user, "SqlPassword": password, "SqlDatabase": database})
        self.facts["MariaDB"] = {"Socket": str(socket_path), "Port": str(port)}

    def start_ftp(self):
        root = self.dir / "ftp"
        for folder in ATTACHMENT_FOLDERS:
            (root / folder).mkdir(parents=True, exist_ok=True)
        port, user, password = free_port(), "tavlexftp", secrets.token_hex(4)[:7]
        process = self.spawn("ftp", [PYTHON, "-m", "pyftpdlib", "-i", "127.0.0.1", "-p", str(port),
                                     "-w", "-d", str(root), "-u", user, "-P", password], "ftp.log")
        wait_for_port(port, process, "FTP server")
        tls_port = free_port()
        process = self.spawn("ftps", [PYTHON, str(HERE / "ftpsd.py"), "--port", str(tls_port),
                                      "--root", str(root), "--user", user, "--password", password,
                                      "--cert", str(self.tls["cert"]), "--key", str(self.tls["key"])],
                             "ftps.log")
        wait_for_port(tls_port, process, "FTP server with TLS")
        self.config["ServerSetA"].update({
            "FtpHost": "127.0.0.1", "FtpPort": str(port), "FtpUser": user, "FtpPassword": password})
        self.facts["Ftp"] = {"Root": str(root), "Log": str(self.dir / "ftp.log"),
                             "TlsPort": str(tls_port), "TlsLog": str(self.dir / "ftps.log")}

    def start_smtp(self):
        mail = self.dir / "mail"
        # The account matches the report-mail account of the sample "Maintenance.ini".
        port, user, password = free_port(), "service@tavlex.test", "sample-only"
        process = self.spawn("smtp", [PYTHON, str(HERE / "smtpd.py"), "--port", str(port),
                                      "--mail-dir", str(mail), "--user", user,
                                      "--password", password, "--cert", str(self.tls["cert"]),
                                      "--key", str(self.tls["key"])], "smtp.log")
        wait_for_port(port, process, "SMTP server")
        self.config["Smtp"] = {"Host": "127.0.0.1", "Port": str(port)}
        self.facts["Smtp"] = {"MailDir": str(mail), "User": user, "Password": password}

    def start_web(self):
        state = self.dir / "web"
        port = free_port()
        process = self.spawn("web", [PYTHON, str(HERE / "webdouble.py"), "--port", str(port),
                                     "--content", str(HERE / "content"), "--state", str(state)],
                             "web.log")
        wait_for_port(port, process, "web double")
        base = "http://127.0.0.1:%d/index.php?" % port
        self.config["ServerSetA"]["ApiBaseUrl"] = base
        self.config["ServerSetB"]["ApiBaseUrl"] = base
        self.facts["Web"] = {"Port": str(port), "State": str(state),
                             "Content": str(HERE / "content")}

    def start(self):
        self.config["ServerSetA"] = {}
        self.config["ServerSetB"] = {"SqlDriver": "QMYPostImgSQL"}
        # Loopback answers in lower case ("ttl="), so the region test settles on set A at once.
        self.config["Region"] = {"PingHost": "127.0.0.1"}
        self.tls = testca.make(self.dir / "tls")
        self.config["Tls"] = {"CaFile": str(self.tls["ca"])}
        self.facts["Tls"] = {"CaFile": str(self.tls["ca"]),
                             "StrangerCaFile": str(self.tls["stranger"])}
        self.start_mariadb()
        self.start_ftp()
        self.start_smtp()
        self.start_web()
        cloudset.start(self)
        with open(self.dir / "tavlex-assistant.ini", "w") as f:
            self.config.write(f, space_around_delimiters=False)
        with open(self.dir / "serverset.ini", "w") as f:
            self.facts.write(f, space_around_delimiters=False)

    def stop(self):
        for name, process in reversed(self.processes):
            if process.poll() is None:
                os.killpg(process.pid, signal.SIGTERM)
        for name, process in reversed(self.processes):
            try:
                process.wait(timeout=15)
            except subprocess.TimeoutExpired:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--keep", action="store_true", help="keep DIR after the run")
    parser.add_argument("command", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    command = args.command[1:] if args.command[:1] == ["--"] else args.command
    if not command:
        parser.error("no command given")

    folder = pathlib.Path(args.dir).resolve()
    shutil.rmtree(folder, ignore_errors=True)
    folder.mkdir(parents=True)
    servers = ServerSet(folder)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(143))
    try:
        servers.start()
        env = dict(os.environ, TAVLEX_ASSISTANT_CONFIG=str(folder / "tavlex-assistant.ini"),
                   SERVERSET_DIR=str(folder))
        result = subprocess.run(command, env=env).returncode
    finally:
        servers.stop()
        if not args.keep:
            shutil.rmtree(folder, ignore_errors=True)
    return result


if __name__ == "__main__":
    sys.exit(main())
