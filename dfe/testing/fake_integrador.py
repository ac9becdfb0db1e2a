#!/usr/bin/env python3
"""A stand-in MF-e Integrador for tests: takes each request file ("*.xml")
from the input folder, keeps a copy in --record, and writes into the output
folder a reply carrying the request's session number (written as ".tmp",
then renamed). The answer is --retorno, or, with --soap-reply FILE, seven
"|"-separated parts whose seventh is that file in Base64; with --soap-dir
DIR, the file of DIR named after the request's method (its homologation
"H" left out) and ".xml", when there is one. --take-after
leaves every request untouched for that many seconds after the start.
Stops by itself after --lifetime seconds."""

import argparse
import base64
import os
import re
import shutil
import threading
import time


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--input", required=True)
    p.add_argument("--output", required=True)
    p.add_argument("--record")
    p.add_argument("--retorno", default="")
    p.add_argument("--soap-reply")
    p.add_argument("--soap-dir")
    p.add_argument("--codigo", default="AP")
    p.add_argument("--take-after", type=float, default=0.0)
    p.add_argument("--lifetime", type=float, default=120.0)
    a = p.parse_args()
    def soap_answer(path):
        with open(path, "rb") as f:
            return "0|0000|Processado||||" + base64.b64encode(f.read()).decode("ascii")

    retorno = a.retorno
    if a.soap_reply:
        retorno = soap_answer(a.soap_reply)
    print("READY", flush=True)
    start = time.monotonic()
    end = start + a.lifetime
    while time.monotonic() < end:
        for name in sorted(os.listdir(a.input)):
            if not name.endswith(".xml"):
                continue
            path = os.path.join(a.input, name)
            if time.monotonic() - start < a.take_after:
                continue
            try:
                with open(path, "r", encoding="utf-8") as f:
                    text = f.read()
                os.remove(path)
            except OSError:
                continue
            if a.record:
                with open(os.path.join(a.record, name), "w", encoding="utf-8") as f:
                    f.write(text)
            m = re.search(r"<Identificador>\s*<Valor>(\d+)</Valor>", text)
            session = m.group(1) if m else "0"
            answer = retorno
            if a.soap_dir:
                mm = re.search(r'<Metodo Nome="([^"]*)"', text)
                method = mm.group(1) if mm else ""
                for name in (method, method[1:] if method.startswith("H") else None):
                    if name and os.path.exists(os.path.join(a.soap_dir, name + ".xml")):
                        answer = soap_answer(os.path.join(a.soap_dir, name + ".xml"))
                        break
            reply = ("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Integrador><Identificador><Valor>%s</Valor>"
                     "</Identificador><IntegradorResposta><Codigo>%s</Codigo><Valor>Processado</Valor>"
                     "</IntegradorResposta><Resposta><retorno>%s</retorno></Resposta></Integrador>"
                     % (session, a.codigo, answer))
            out = os.path.join(a.output, "resp-" + session)
            with open(out + ".tmp", "w", encoding="utf-8") as f:
                f.write(reply)
            shutil.move(out + ".tmp", out + ".xml")
        # an event's wait, not time.sleep: under the suite's moved clock
        # libfaketime refuses time.sleep's absolute monotonic deadline
        threading.Event().wait(0.05)


if __name__ == "__main__":
    main()
