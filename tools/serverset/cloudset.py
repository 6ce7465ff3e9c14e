"""The HTTPS doubles of the cloud SMS and cloud e-mail services in the local server set.

start(servers) starts one clouddoubles.py per service with a random account and the server set's
test certificate (servers.tls, see testca.py), and writes into the server set's two files:
  - the program's configuration: [Sms] and [CloudMail];
  - the facts for tests: [Sms] and [CloudMail] State (records and fail switches, see
    clouddoubles.py) and Log (one line per accepted message).
"""
import json
import secrets
import string
import sys

from serverset import HERE, PYTHON, free_port, wait_for_port

# The product host the mail requests are signed for; its first label names the service.
MAIL_HOST = "ses.cloud.test"


def random_text(length, alphabet=string.ascii_letters + string.digits):
    return "".join(secrets.choice(alphabet) for _ in range(length))


def start_double(servers, service, name, account, tls):
    state = servers.dir / name
    state.mkdir(parents=True, exist_ok=True)
    account_file = state / "account.json"
    account_file.write_text(json.dumps(account))
    port = free_port()
    log = "%s.log" % name
    process = servers.spawn(name, [PYTHON, str(HERE / "clouddoubles.py"), "--service", service,
                                      "--port", str(port), "--state", str(state),
                                      "--cert", str(tls["cert"]), "--key", str(tls["key"]),
                                      "--account", str(account_file)], log)
    wait_for_port(port, process, "%s double" % name)
    return port, {"State": str(state), "Log": str(servers.dir / log)}


def start(servers):
    tls = servers.tls
    sms = {"appId": random_text(10, string.digits),
           "appKey": secrets.token_hex(16)}
    port, facts = start_double(servers, "sms", "sms", sms, tls)
    servers.config["Sms"] = {"Url": "https://127.0.0.1:%d/v5/tlssmssvr/sendsms" % port,
                             "AppId": sms["appId"], "AppKey": sms["appKey"]}
    servers.facts["Sms"] = facts

    mail = {"secretId": "TEST" + random_text(32), "secretKey": random_text(32)}
    port, facts = start_double(servers, "mail", "cloudmail", mail, tls)
    servers.config["CloudMail"] = {"Url": "https://127.0.0.1:%d/" % port, "Host": MAIL_HOST,
                                   "Region": "ap-hongkong", "SecretId": mail["secretId"],
                                   "SecretKey": mail["secretKey"],
                                   "FromAddress": "noreply@tavlex.test"}
    servers.facts["CloudMail"] = facts

    print("serverset: SMS and cloud mails sent by the program are listed in %s and %s"
          % (servers.facts["Sms"]["Log"], servers.facts["CloudMail"]["Log"]), file=sys.stderr)
