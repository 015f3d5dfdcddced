#!/usr/bin/env python3
"""Reads an animated WebP's RIFF chunks (standard library only) and prints one JSON object:
canvas size, loop count and each frame's duration in milliseconds."""
import json
import struct
import sys

data = open(sys.argv[1], "rb").read()
if data[:4] != b"RIFF" or data[8:12] != b"WEBP":
    sys.exit("not a WebP file")
if struct.unpack("<I", data[4:8])[0] + 8 != len(data):
    sys.exit("RIFF size does not match the file")
out = {"canvas": None, "loop": None, "durations": []}
pos = 12
while pos + 8 <= len(data):
    tag = data[pos:pos + 4]
    size = struct.unpack("<I", data[pos + 4:pos + 8])[0]
    body = data[pos + 8:pos + 8 + size]
    if tag == b"VP8X":
        out["canvas"] = [1 + int.from_bytes(body[4:7], "little"),
                         1 + int.from_bytes(body[7:10], "little")]
        out["animated"] = bool(body[0] & 0x02)
    elif tag == b"ANIM":
        out["loop"] = struct.unpack("<H", body[4:6])[0]
    elif tag == b"ANMF":
        out["durations"].append(int.from_bytes(body[12:15], "little"))
    pos += 8 + size + (size & 1)
print(json.dumps(out))
