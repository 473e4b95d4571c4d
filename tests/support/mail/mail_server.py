"""A local SMTP server for the mail tests (aiosmtpd on 127.0.0.1 only).

Prints "READY <port>" once it listens, then serves until its standard input closes.
Every accepted message is written to OUTDIR as N.eml (the bytes received) and N.json
(envelope, login, TLS state and the message as Python's email parser reads it).
"""
import argparse
import base64
import hashlib
import hmac
import json
import logging
import os
import socket
import ssl
import sys
import warnings

from aiosmtpd.controller import Controller
from mail_parse import summary
from aiosmtpd.smtp import AuthResult, LoginPassword, auth_mechanism

warnings.filterwarnings("ignore", category=DeprecationWarning)
logging.getLogger("mail.log").setLevel(logging.CRITICAL)

ap = argparse.ArgumentParser()
ap.add_argument("--mode", choices=["plain", "starttls", "tls"], default="plain")
ap.add_argument("--cert")
ap.add_argument("--key")
ap.add_argument("--user", default="")
ap.add_argument("--password", default="")
ap.add_argument("--mechs", default="", help="only these AUTH mechanisms, blank separated")
ap.add_argument("--no-auth", action="store_true", help="offer no AUTH at all")
ap.add_argument("--refuse-data", action="store_true")
ap.add_argument("--outdir", required=True)
args = ap.parse_args()

ALL_MECHS = {"PLAIN", "LOGIN", "CRAM-MD5"}


class Handler:
    count = 0

    async def handle_EHLO(self, server, session, envelope, hostname, responses):
        session.host_name = hostname
        if args.no_auth:
            responses = [r for r in responses if not r[4:].startswith("AUTH")]
            if responses and responses[-1].startswith("250-"):
                responses[-1] = "250 " + responses[-1][4:]
        return responses

    async def handle_MAIL(self, server, session, envelope, address, mail_options):
        # Every MAIL command is counted (one line each), accepted or not, before it is answered.
        with open(os.path.join(args.outdir, "mail_commands.txt"), "a", encoding="utf-8") as f:
            f.write(address + "\n")
        envelope.mail_from = address
        envelope.mail_options.extend(mail_options)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        if args.refuse_data:
            return "554 Transaction failed"
        Handler.count += 1
        base = os.path.join(args.outdir, str(Handler.count))
        raw = envelope.original_content
        with open(base + ".eml", "wb") as f:
            f.write(raw)
        info = {"mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos,
                "authenticated": bool(session.authenticated),
                "tls": session.ssl is not None or server.transport.get_extra_info("ssl_object") is not None,
                "message": summary(raw)}
        with open(base + ".json.tmp", "w", encoding="utf-8") as f:
            json.dump(info, f, ensure_ascii=False)
        os.replace(base + ".json.tmp", base + ".json")
        return "250 OK"

    @auth_mechanism("CRAM-MD5")
    async def auth_CRAM_MD5(self, server, _args):
        challenge = b"<1896.697170952@zelvora.test>"
        response = await server.challenge_auth(challenge)
        if response is None:
            return AuthResult(success=False, handled=False)
        try:
            user, digest = response.decode().rsplit(" ", 1)
        except ValueError:
            return AuthResult(success=False, handled=False)
        good = hmac.new(args.password.encode(), challenge, hashlib.md5).hexdigest()
        ok = user == args.user and hmac.compare_digest(digest, good)
        return AuthResult(success=ok, handled=False, auth_data=user.encode() if ok else None)


def authenticator(server, session, envelope, mechanism, auth_data):
    if isinstance(auth_data, LoginPassword):
        ok = auth_data.login.decode() == args.user and auth_data.password.decode() == args.password
        return AuthResult(success=ok, handled=False)
    return AuthResult(success=False, handled=False)


def context():
    ctx = ssl.create_default_context(ssl.Purpose.CLIENT_AUTH)
    ctx.load_cert_chain(args.cert, args.key)
    return ctx


sock = socket.socket()
sock.bind(("127.0.0.1", 0))
port = sock.getsockname()[1]
sock.close()

kwargs = {"hostname": "127.0.0.1", "port": port, "auth_require_tls": args.mode == "starttls",
          "server_hostname": "localhost"}
if not args.no_auth:
    kwargs["authenticator"] = authenticator
    if args.mechs:
        kwargs["auth_exclude_mechanism"] = list(ALL_MECHS - set(args.mechs.split()))
if args.mode == "starttls":
    kwargs["tls_context"] = context()
elif args.mode == "tls":
    kwargs["ssl_context"] = context()

controller = Controller(Handler(), **kwargs)
controller.start()
print("READY %d" % port, flush=True)
sys.stdin.read()
controller.stop()
