"""A test certificate authority for the TLS servers of the set, made with openssl at every start.

make(folder) writes into folder:
  ca.pem                  the test authority (the program trusts it only when its configuration
                          names it);
  server.pem, server.key  a certificate for 127.0.0.1 and localhost, signed by the authority;
  stranger-ca.pem         a second, unrelated authority (for tests: trusting it is not enough).
Keys are 2048-bit RSA, certificates valid for two days.
"""
import pathlib
import subprocess

DAYS = "2"


def openssl(*args):
    subprocess.run(["openssl", *args], check=True, stdout=subprocess.DEVNULL,
                   stderr=subprocess.PIPE)


def authority(folder: pathlib.Path, name: str, common_name: str):
    openssl("req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", DAYS,
            "-subj", "/CN=%s" % common_name,
            "-addext", "basicConstraints=critical,CA:TRUE",
            "-addext", "keyUsage=critical,keyCertSign,cRLSign",
            "-keyout", str(folder / (name + ".key")), "-out", str(folder / (name + ".pem")))


def make(folder: pathlib.Path):
    folder.mkdir(parents=True, exist_ok=True)
    authority(folder, "ca", "tavlex-test-ca")
    authority(folder, "stranger-ca", "tavlex-stranger-ca")
    extensions = folder / "server.ext"
    extensions.write_text("basicConstraints=CA:FALSE\n"
                          "keyUsage=critical,digitalSignature,keyEncipherment\n"
                          "extendedKeyUsage=serverAuth\n"
                          "subjectAltName=IP:127.0.0.1,DNS:localhost\n")
    openssl("req", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=127.0.0.1",
            "-keyout", str(folder / "server.key"), "-out", str(folder / "server.csr"))
    openssl("x509", "-req", "-in", str(folder / "server.csr"), "-days", DAYS,
            "-CA", str(folder / "ca.pem"), "-CAkey", str(folder / "ca.key"), "-CAcreateserial",
            "-extfile", str(extensions), "-out", str(folder / "server.pem"))
    return {"ca": folder / "ca.pem", "stranger": folder / "stranger-ca.pem",
            "cert": folder / "server.pem", "key": folder / "server.key"}
