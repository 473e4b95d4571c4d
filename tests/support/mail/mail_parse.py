"""Reads a mail message with Python's email parser and prints what it found as JSON.

Used by the mail tests as the independent reader of the program's messages; the local SMTP
server uses summary() for every message it accepts.
"""
import json
import sys
from email import policy
from email.parser import BytesParser


def summary(raw):
    msg = BytesParser(policy=policy.default).parsebytes(raw)
    out = {
        "subject": str(msg["Subject"]),
        "from": str(msg["From"]),
        "reply_to": str(msg["Reply-To"]),
        "to": str(msg["To"]),
        "date": str(msg["Date"]),
        "x_mailer": str(msg["X-Mailer"]),
        "x_priority": str(msg["X-Priority"]),
        "headers": list(msg.keys()),
        "parts": [],
        "defects": [type(d).__name__ for part in msg.walk() for d in part.defects],
    }
    for part in msg.walk():
        entry = {"type": part.get_content_type(), "charset": part.get_content_charset(),
                 "cte": part.get("Content-Transfer-Encoding", ""),
                 "disposition": part.get_content_disposition(),
                 "description": part.get("Content-Description", "")}
        if part.get_content_type() == "text/html":
            entry["text"] = part.get_payload(decode=True).decode("utf-8")
        if part.get_content_disposition() == "attachment":
            entry["filename"] = part.get_filename()
            entry["data_hex"] = part.get_payload(decode=True).hex()
        out["parts"].append(entry)
    return out


if __name__ == "__main__":
    with open(sys.argv[1], "rb") as f:
        print(json.dumps(summary(f.read()), ensure_ascii=False))
