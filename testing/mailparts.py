#!/usr/bin/env python3
"""Reads a mail message with Python's email parser and writes what the tests check as JSON: its
headers in order, its parser's defects, and each leaf part's type, file name and decoded text."""
import email
import email.policy
import json
import sys

with open(sys.argv[1], "rb") as f:
    message = email.message_from_binary_file(f, policy=email.policy.default)
parts = []
for part in message.walk():
    if part.is_multipart():
        continue
    parts.append({
        "type": part.get_content_type(),
        "filename": part.get_filename() or "",
        "content": part.get_payload(decode=True).decode("utf-8"),
    })
print(json.dumps({
    "headers": [[name, str(value)] for name, value in message.items()],
    "defects": len(message.defects) + sum(len(p.defects) for p in message.walk()),
    "parts": parts,
}))
