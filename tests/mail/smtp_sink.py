#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The velmora developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Loopback SMTP server for the mail tests.

Usage: smtp_sink.py OUTDIR [USER PASSWORD]

Listens on 127.0.0.1 at a free port, prints "READY <port>" and serves until its standard input
closes. Every accepted message becomes OUTDIR/<n>.json with the envelope, the headers as Python's
email package decodes them and the body after transfer decoding. A recipient whose address starts
with "refuse" is refused with 550. With USER and PASSWORD the server requires AUTH (over plain
TCP, loopback only); each attempt is appended to OUTDIR/auth.jsonl.
"""
import base64
import email
import email.policy
import json
import os
import socket
import sys

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import AuthResult, LoginPassword


class Sink:
    def __init__(self, outdir):
        self.outdir = outdir
        self.count = 0

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        if address.startswith("refuse"):
            return "550 5.1.1 <%s>: mailbox unavailable" % address
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        raw = envelope.original_content or envelope.content
        msg = email.message_from_bytes(raw, policy=email.policy.default)
        to = msg["To"]
        record = {
            "mail_from": envelope.mail_from,
            "rcpt_tos": list(envelope.rcpt_tos),
            "raw": base64.b64encode(raw).decode("ascii"),
            "from": str(msg["From"]),
            "to": str(to),
            "to_addresses": [a.addr_spec for a in to.addresses] if to is not None else [],
            "to_names": [a.display_name for a in to.addresses] if to is not None else [],
            "subject": str(msg["Subject"]),
            "date": str(msg["Date"]),
            "message_id": str(msg["Message-ID"]),
            "mime_version": str(msg["MIME-Version"]),
            "content_type": msg.get_content_type(),
            "charset": msg.get_content_charset(),
            "body": base64.b64encode(msg.get_payload(decode=True)).decode("ascii"),
            "defects": [type(d).__name__ for d in msg.defects],
        }
        self.count += 1
        path = os.path.join(self.outdir, "%03d.json" % self.count)
        with open(path + ".part", "w", encoding="utf-8") as f:
            json.dump(record, f, ensure_ascii=False)
        os.rename(path + ".part", path)
        return "250 2.0.0 Message accepted"


def main():
    outdir = sys.argv[1]
    credentials = tuple(sys.argv[2:4]) if len(sys.argv) >= 4 else None

    def authenticate(server, session, envelope, mechanism, auth_data):
        ok = isinstance(auth_data, LoginPassword) and credentials is not None and (
            auth_data.login.decode(), auth_data.password.decode()) == credentials
        with open(os.path.join(outdir, "auth.jsonl"), "a", encoding="utf-8") as f:
            f.write(json.dumps({"login": auth_data.login.decode(), "ok": ok}) + "\n")
        return AuthResult(success=ok, handled=False)

    probe = socket.socket()
    probe.bind(("127.0.0.1", 0))
    port = probe.getsockname()[1]
    probe.close()

    kwargs = {}
    if credentials:
        kwargs = dict(authenticator=authenticate, auth_required=True, auth_require_tls=False)
    controller = Controller(Sink(outdir), hostname="127.0.0.1", port=port, **kwargs)
    controller.start()
    print("READY %d" % port, flush=True)
    sys.stdin.read()
    controller.stop()


if __name__ == "__main__":
    main()
