#!/usr/bin/env python3
"""A stand-in SEFAZ for tests: an HTTPS server (TLS 1.2 or later) that
requires a client certificate issued by the given CA and answers each
service path with a recorded SOAP reply.

It prints "PORT <n>" on its first line once it listens (port 0 picks a free
one), records every request it reads (headers and body) in --record, and can
stay silent (--silent: reads the request and never answers) or answer late
(--delay seconds). It stops by itself after --lifetime seconds so a test
that dies cannot leave it behind."""

import argparse
import os
import socket
import ssl
import sys
import threading
import time


def parse_args():
    p = argparse.ArgumentParser()
    p.add_argument("--cert", required=True, help="server certificate chain, PEM")
    p.add_argument("--key", required=True, help="server private key, PEM")
    p.add_argument("--client-ca", required=True, help="CA that issues the accepted client certificates")
    p.add_argument("--reply", action="append", default=[],
                   help="PATH=FILE[;FILE...][,STATUS]: the body (and HTTP status, 200 by default) "
                        "for a path; several files are served in turn, the last one repeated")
    p.add_argument("--record", help="folder receiving NNN.headers and NNN.body of each request")
    p.add_argument("--silent", action="store_true")
    p.add_argument("--delay", type=float, default=0.0)
    p.add_argument("--port", type=int, default=0)
    p.add_argument("--lifetime", type=float, default=300.0)
    return p.parse_args()


class Mock:
    def __init__(self, args):
        self.args = args
        self.replies = {}
        for item in args.reply:
            path, _, rest = item.partition("=")
            file, _, status = rest.partition(",")
            self.replies[path] = (file.split(";"), int(status or "200"))
        self.served = {}
        self.count = 0
        self.lock = threading.Lock()
        self.stop = threading.Event()
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.minimum_version = ssl.TLSVersion.TLSv1_2
        ctx.load_cert_chain(args.cert, args.key)
        ctx.load_verify_locations(args.client_ca)
        ctx.verify_mode = ssl.CERT_REQUIRED
        self.ctx = ctx

    def record(self, head, body):
        if not self.args.record:
            return
        with self.lock:
            self.count += 1
            n = self.count
        base = os.path.join(self.args.record, "%03d" % n)
        with open(base + ".body.tmp", "wb") as f:
            f.write(body)
        with open(base + ".headers", "wb") as f:
            f.write(head)
        os.replace(base + ".body.tmp", base + ".body")

    def serve(self, conn):
        conn.settimeout(30)
        try:
            tls = self.ctx.wrap_socket(conn, server_side=True)
        except (ssl.SSLError, OSError):
            conn.close()
            return
        try:
            data = b""
            while b"\r\n\r\n" not in data:
                chunk = tls.recv(65536)
                if not chunk:
                    return
                data += chunk
            head, _, body = data.partition(b"\r\n\r\n")
            lines = head.split(b"\r\n")
            path = lines[0].split(b" ")[1].decode("latin-1")
            length = 0
            for line in lines[1:]:
                name, _, value = line.partition(b":")
                if name.strip().lower() == b"content-length":
                    length = int(value.strip())
            while len(body) < length:
                chunk = tls.recv(65536)
                if not chunk:
                    break
                body += chunk
            self.record(head, body)
            if self.args.silent:
                self.stop.wait(self.args.lifetime)
                return
            if self.args.delay > 0:
                time.sleep(self.args.delay)
            files, status = self.replies.get(path, (None, 404))
            file = None
            if files:
                with self.lock:
                    n = self.served.get(path, 0)
                    self.served[path] = n + 1
                file = files[min(n, len(files) - 1)]
            payload = b""
            if file:
                with open(file, "rb") as f:
                    payload = f.read()
            reason = {200: "OK", 202: "Accepted", 404: "Not Found", 500: "Internal Server Error"}.get(status, "X")
            tls.sendall(("HTTP/1.1 %d %s\r\nContent-Type: application/soap+xml; charset=utf-8\r\n"
                         "Content-Length: %d\r\nConnection: close\r\n\r\n" % (status, reason, len(payload)))
                        .encode("ascii") + payload)
        except (ssl.SSLError, OSError, ValueError, IndexError):
            pass
        finally:
            try:
                tls.close()
            except OSError:
                pass

    def run(self):
        srv = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        srv.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        srv.bind(("127.0.0.1", self.args.port))
        srv.listen(16)
        srv.settimeout(0.5)
        print("PORT %d" % srv.getsockname()[1], flush=True)
        end = time.monotonic() + self.args.lifetime
        while time.monotonic() < end:
            try:
                conn, _ = srv.accept()
            except socket.timeout:
                continue
            threading.Thread(target=self.serve, args=(conn,), daemon=True).start()
        self.stop.set()


if __name__ == "__main__":
    try:
        Mock(parse_args()).run()
    except KeyboardInterrupt:
        sys.exit(0)
