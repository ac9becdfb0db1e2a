#!/usr/bin/env python3
"""A stand-in SEFAZ for tests: an HTTPS server (TLS 1.2 or later; with
--older-tls-only 1.0 and 1.1 only, as an outdated server) that
requires a client certificate issued by the given CA and answers each
service path with a recorded SOAP reply.

It prints "PORT <n>" on its first line once it listens (port 0 picks a free
one), records every request it reads (headers and body) in --record, and can
stay silent (--silent: reads the request and never answers) or answer late
(--delay seconds). It stops by itself after --lifetime seconds so a test
that dies cannot leave it behind.

With --answer it answers a path it has no recorded reply for from what the
request says, as a homologation SEFAZ: the status (107), the submission
(104 with each note's protocol when it asks for a synchronous answer, else
103 and the batch result under its receipt), the protocol query (101 once
the note's cancellation was registered), events (135) and voidings (102).
It authorises a key once: the key sent again is answered 204 ("Duplicidade
de NF-e") with the first protocol, another key of a number it authorised
539 naming the key it holds, and the query of such a key 613. With
--state FILE what it authorised, cancelled and received survives its
restart (the file is read at the start and written at each change). Its
times carry the offset of its clock's zone. --lose SERVICE=N handles the
first N requests of the service (the last part of its path without
".asmx", e.g. NFeAutorizacao4) and closes the connection without
answering, as an answer lost on its way back."""

import argparse
import json
import os
import re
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
    p.add_argument("--answer", action="store_true",
                   help="answer the services from the requests (a SEFAZ that authorises each note once)")
    p.add_argument("--state", help="file keeping what it authorised across its restarts")
    p.add_argument("--older-tls-only", action="store_true",
                   help="offer TLS 1.0 and 1.1 only, as an outdated server")
    p.add_argument("--lose", action="append", default=[],
                   help="SERVICE=N: the first N requests of the service handled and left unanswered")
    return p.parse_args()


NFE = "http://www.portalfiscal.inf.br/nfe"


def soap(result, wsdl, body):
    return ('<?xml version="1.0" encoding="utf-8"?><soap:Envelope xmlns:soap="http://www.w3.org/2003/05/'
            'soap-envelope"><soap:Body><%s xmlns="http://www.portalfiscal.inf.br/nfe/wsdl/%s">%s</%s>'
            '</soap:Body></soap:Envelope>' % (result, wsdl, body, result)).encode("utf-8")


def now():
    """The clock's time in its zone, with that zone's offset."""
    t = time.localtime()
    offset = t.tm_gmtoff // 60
    sign = "-" if offset < 0 else "+"
    return time.strftime("%Y-%m-%dT%H:%M:%S", t) + "%s%02d:%02d" % (sign, abs(offset) // 60, abs(offset) % 60)


def first(pattern, text, default=""):
    m = re.search(pattern, text, re.S)
    return m.group(1) if m else default


class Answers:
    """The replies of a SEFAZ that authorises each note it is sent once."""

    def __init__(self, state=None):
        self.lock = threading.RLock()
        self.state = state
        self.protocols = {}    # key -> protNFe of its authorisation
        self.first_receipt = {}  # key -> the receipt of the batch that authorised it
        self.numbers = {}      # issuer, model, series and number -> the key authorised
        self.receipts = {}     # nRec -> [protNFe of each note of the batch]
        self.cancelled = set() # keys whose cancellation was registered
        self.count = 0
        if state and os.path.exists(state):
            with open(state, encoding="utf-8") as f:
                kept = json.load(f)
            self.protocols = kept.get("protocols", {})
            self.first_receipt = kept.get("first_receipt", {})
            self.numbers = kept.get("numbers", {})
            self.receipts = kept.get("receipts", {})
            self.cancelled = set(kept.get("cancelled", []))
            self.count = kept.get("count", 0)

    def save(self):
        if not self.state:
            return
        with self.lock:
            kept = {"protocols": self.protocols, "first_receipt": self.first_receipt, "numbers": self.numbers,
                    "receipts": self.receipts, "cancelled": sorted(self.cancelled), "count": self.count}
            temporary = self.state + ".tmp"
            with open(temporary, "w", encoding="utf-8") as f:
                json.dump(kept, f)
            os.replace(temporary, self.state)

    def number(self):
        with self.lock:
            self.count += 1
            return self.count

    @staticmethod
    def number_of(key):
        # the issuer, model, series and number of an access key
        return key[6:34]

    def protocol(self, key, digest, amb, status, motivo, nprot=""):
        return ('<protNFe versao="4.00"><infProt><tpAmb>%s</tpAmb><verAplic>STANDIN_4.00</verAplic><chNFe>%s</chNFe>'
                '<dhRecbto>%s</dhRecbto>%s<digVal>%s</digVal><cStat>%s</cStat><xMotivo>%s</xMotivo></infProt></protNFe>'
                % (amb, key, now(), "<nProt>%s</nProt>" % nprot if nprot else "", digest, status, motivo))

    def authorise(self, key, digest, amb, receipt):
        """The protocol of one note of a submission: authorised once, a
        duplicate afterwards."""
        with self.lock:
            first = self.protocols.get(key)
            if first:
                nprot = first_tag(first, "nProt")
                return self.protocol(key, digest, amb, 204, "Duplicidade de NF-e [nRec:%s]"
                                     % self.first_receipt.get(key, receipt), nprot)
            held = self.numbers.get(self.number_of(key))
            if held:
                return self.protocol(key, digest, amb, 539, "Duplicidade de NF-e com diferença na Chave de Acesso "
                                     "[chNFe: %s][nRec:%s]" % (held, self.first_receipt.get(held, receipt)))
            prot = self.protocol(key, digest, amb, 100, "Autorizado o uso da NF-e",
                                 "1%s%010d" % (key[:2] + key[2:4], self.number()))
            self.protocols[key] = prot
            self.first_receipt[key] = receipt
            self.numbers[self.number_of(key)] = key
            return prot

    def reply(self, path, body):
        text = body.decode("utf-8", "replace")
        amb = first(r"<tpAmb>(\d)</tpAmb>", text, "2")
        uf = first(r"<cUF>(\d\d)</cUF>", text, first(r'Id="NFe(\d\d)', text, "35"))
        head = '<tpAmb>%s</tpAmb><verAplic>STANDIN_4.00</verAplic>' % amb
        if "RetAutorizacao" in path:
            rec = first(r"<nRec>(\d+)</nRec>", text)
            with self.lock:
                prots = "".join(self.receipts.get(rec, []))
            return soap("nfeResultMsg", "NFeRetAutorizacao4",
                        '<retConsReciNFe versao="4.00" xmlns="%s">%s<nRec>%s</nRec><cStat>104</cStat>'
                        '<xMotivo>Lote processado</xMotivo><cUF>%s</cUF><dhRecbto>%s</dhRecbto>%s</retConsReciNFe>'
                        % (NFE, head, rec, uf, now(), prots))
        if "Autorizacao" in path:
            keys = re.findall(r'<infNFe[^>]*Id="NFe(\d{44})"', text)
            digests = re.findall(r"<DigestValue>([^<]*)</DigestValue>", text)
            rec = "%s1%012d" % (uf, self.number())
            with self.lock:
                prots = [self.authorise(key, digests[i] if i < len(digests) else "", amb, rec) for i, key in enumerate(keys)]
                self.receipts[rec] = prots
            self.save()
            if first(r"<indSinc>(\d)</indSinc>", text) == "1":
                return soap("nfeResultMsg", "NFeAutorizacao4",
                            '<retEnviNFe versao="4.00" xmlns="%s">%s<cStat>104</cStat><xMotivo>Lote processado</xMotivo>'
                            '<cUF>%s</cUF><dhRecbto>%s</dhRecbto>%s</retEnviNFe>' % (NFE, head, uf, now(), "".join(prots)))
            return soap("nfeResultMsg", "NFeAutorizacao4",
                        '<retEnviNFe versao="4.00" xmlns="%s">%s<cStat>103</cStat><xMotivo>Lote recebido com sucesso'
                        '</xMotivo><cUF>%s</cUF><dhRecbto>%s</dhRecbto><infRec><nRec>%s</nRec><tMed>1</tMed></infRec>'
                        '</retEnviNFe>' % (NFE, head, uf, now(), rec))
        if "StatusServico" in path:
            return soap("nfeResultMsg", "NFeStatusServico4",
                        '<retConsStatServ versao="4.00" xmlns="%s">%s<cStat>107</cStat><xMotivo>Servico em Operacao'
                        '</xMotivo><cUF>%s</cUF><dhRecbto>%s</dhRecbto><tMed>1</tMed></retConsStatServ>'
                        % (NFE, head, uf, now()))
        if "ConsultaProtocolo" in path:
            key = first(r"<chNFe>(\d{44})</chNFe>", text)
            with self.lock:
                prot = self.protocols.get(key)
                cancelled = key in self.cancelled
                other = self.numbers.get(self.number_of(key)) if key else None
            if prot and cancelled:
                status = "<cStat>101</cStat><xMotivo>Cancelamento de NF-e homologado</xMotivo>"
            elif prot:
                status = "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo>"
            elif other:
                status = "<cStat>613</cStat><xMotivo>Rejeicao: Chave de Acesso difere da existente em BD</xMotivo>"
            else:
                status = "<cStat>217</cStat><xMotivo>Rejeicao: NF-e nao consta na base de dados da SEFAZ</xMotivo>"
            return soap("nfeResultMsg", "NFeConsultaProtocolo4",
                        '<retConsSitNFe versao="4.00" xmlns="%s">%s%s<cUF>%s</cUF><dhRecbto>%s</dhRecbto><chNFe>%s'
                        '</chNFe>%s</retConsSitNFe>' % (NFE, head, status, uf, now(), key, prot or ""))
        if "RecepcaoEvento" in path:
            key = first(r"<chNFe>(\d{44})</chNFe>", text)
            kind = first(r"<tpEvento>(\d+)</tpEvento>", text, "110111")
            seq = first(r"<nSeqEvento>(\d+)</nSeqEvento>", text, "1")
            # a cancelled note is consulted as such from then on
            if kind == "110111":
                with self.lock:
                    self.cancelled.add(key)
                self.save()
            return soap("nfeResultMsg", "NFeRecepcaoEvento4",
                        '<retEnvEvento versao="1.00" xmlns="%s"><idLote>1</idLote>%s<cOrgao>%s</cOrgao><cStat>128'
                        '</cStat><xMotivo>Lote de Evento Processado</xMotivo><retEvento versao="1.00"><infEvento>%s'
                        '<cOrgao>%s</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado a NF-e</xMotivo>'
                        '<chNFe>%s</chNFe><tpEvento>%s</tpEvento><nSeqEvento>%s</nSeqEvento><dhRegEvento>%s'
                        '</dhRegEvento><nProt>1%s%012d</nProt></infEvento></retEvento></retEnvEvento>'
                        % (NFE, head, uf, head, uf, key, kind, seq, now(), uf, self.number()))
        if "Inutilizacao" in path:
            group = "".join("<%s>%s</%s>" % (t, first(r"<%s>([^<]*)</%s>" % (t, t), text), t)
                            for t in ("ano", "CNPJ", "mod", "serie", "nNFIni", "nNFFin"))
            return soap("nfeResultMsg", "NFeInutilizacao4",
                        '<retInutNFe versao="4.00" xmlns="%s"><infInut>%s<cStat>102</cStat><xMotivo>Inutilizacao de '
                        'numero homologado</xMotivo><cUF>%s</cUF>%s<dhRecbto>%s</dhRecbto><nProt>1%s%012d</nProt>'
                        '</infInut></retInutNFe>' % (NFE, head, uf, group, now(), uf, self.number()))
        return None


def first_tag(xml, name):
    return first(r"<%s>([^<]*)</%s>" % (name, name), xml)


class Mock:
    def __init__(self, args):
        self.args = args
        self.replies = {}
        for item in args.reply:
            path, _, rest = item.partition("=")
            file, _, status = rest.partition(",")
            self.replies[path] = (file.split(";"), int(status or "200"))
        self.served = {}
        self.answers = Answers(args.state) if args.answer else None
        self.lose = {}
        for item in args.lose:
            service, _, count = item.partition("=")
            self.lose[service] = int(count or "1")
        self.count = 0
        self.lock = threading.Lock()
        self.stop = threading.Event()
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        if args.older_tls_only:
            ctx.set_ciphers("DEFAULT:@SECLEVEL=0")
            ctx.minimum_version = ssl.TLSVersion.TLSv1
            ctx.maximum_version = ssl.TLSVersion.TLSv1_1
        else:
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
                # not time.sleep, which the suite's moved clock refuses
                threading.Event().wait(self.args.delay)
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
            elif self.answers is not None:
                answered = self.answers.reply(path, body)
                if answered is not None:
                    payload, status = answered, 200
            # the request handled, its answer lost on the way back
            service = path.rsplit("/", 1)[-1].split(".", 1)[0]
            with self.lock:
                lost = self.lose.get(service, 0) > 0
                if lost:
                    self.lose[service] -= 1
            if lost:
                return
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
