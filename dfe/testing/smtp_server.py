#!/usr/bin/env python3
"""A local SMTP server for tests (aiosmtpd): STARTTLS required, then a
login with the given user and password; every message is written to
--mailbox as NNN.eml with the envelope recipients (X-Rcpt) and whether
the session was in TLS (STARTTLS-USED) in front. Prints "PORT <n>" once it
listens; stops by itself after --lifetime seconds."""

import argparse
import os
import socket
import ssl
import sys
import threading
import time

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


def free_port():
    s = socket.socket()
    s.bind(("127.0.0.1", 0))
    port = s.getsockname()[1]
    s.close()
    return port


class Handler:
    def __init__(self, mailbox):
        self.mailbox = mailbox
        self.count = 0

    async def handle_DATA(self, server, session, envelope):
        self.count += 1
        head = "".join("X-Rcpt: %s\r\n" % r for r in envelope.rcpt_tos)
        head += "STARTTLS-USED: %s\r\n" % ("yes" if session.ssl else "no")
        path = os.path.join(self.mailbox, "%03d.eml" % self.count)
        with open(path + ".tmp", "wb") as f:
            f.write(head.encode("ascii") + envelope.original_content)
        os.replace(path + ".tmp", path)
        return "250 OK"


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--cert", required=True)
    p.add_argument("--key", required=True)
    p.add_argument("--user", required=True)
    p.add_argument("--password", required=True)
    p.add_argument("--mailbox", required=True)
    p.add_argument("--lifetime", type=float, default=120.0)
    a = p.parse_args()
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(a.cert, a.key)

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = isinstance(auth_data, LoginPassword) and auth_data.login.decode() == a.user \
            and auth_data.password.decode() == a.password
        return AuthResult(success=ok)

    port = free_port()
    c = Controller(Handler(a.mailbox), hostname="127.0.0.1", port=port, tls_context=ctx, require_starttls=True,
                   authenticator=authenticator, auth_require_tls=True, server_hostname="localhost")
    c.start()
    print("PORT %d" % port, flush=True)
    end = time.monotonic() + a.lifetime
    try:
        while time.monotonic() < end:
            # not time.sleep, which the suite's moved clock refuses
            threading.Event().wait(0.2)
    finally:
        c.stop()


if __name__ == "__main__":
    try:
        main()
    except KeyboardInterrupt:
        sys.exit(0)
