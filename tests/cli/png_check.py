#!/usr/bin/env python3
"""PNG checks for the CLI tests, standard library only.

  png_check.py size FILE            prints "WIDTH HEIGHT" (exit 1 when not an 8-bit RGB PNG)
  png_check.py pixel FILE X Y       prints "R G B" of one pixel (decodes the whole image)
  png_check.py box FILE             prints "X0 Y0 X1 Y1", the box of the pixels that are not black
                                    (inclusive; "none" when all are black)
"""
import struct
import sys
import zlib


def chunks(data):
    pos = 8
    while pos + 8 <= len(data):
        length, tag = struct.unpack(">I4s", data[pos:pos + 8])
        yield tag, data[pos + 8:pos + 8 + length]
        pos += 12 + length


def header(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("no PNG signature")
    tag, body = next(chunks(data))
    if tag != b"IHDR":
        raise ValueError("IHDR is not first")
    width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
    if depth != 8 or ctype != 2:
        raise ValueError("not 8-bit RGB")
    return width, height


def rows(data):
    width, height = header(data)
    tags = [tag for tag, _ in chunks(data)]
    if tags[-1] != b"IEND":
        raise ValueError("no IEND at the end")
    raw = zlib.decompress(b"".join(body for tag, body in chunks(data) if tag == b"IDAT"))
    stride = 3 * width
    if len(raw) != height * (stride + 1):
        raise ValueError("image data of %d bytes, wanted %d" % (len(raw), height * (stride + 1)))
    prev = bytearray(stride)
    out = []
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - 3] if i >= 3 else 0
            b = prev[i]
            c = prev[i - 3] if i >= 3 else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
            elif kind != 0:
                raise ValueError("filter type %d" % kind)
        out.append(bytes(line))
        prev = line
    return out


def main():
    what, path = sys.argv[1], sys.argv[2]
    data = open(path, "rb").read()
    try:
        if what == "size":
            print("%d %d" % header(data))
        elif what == "pixel":
            x, y = int(sys.argv[3]), int(sys.argv[4])
            line = rows(data)[y]
            print("%d %d %d" % tuple(line[3 * x:3 * x + 3]))
        elif what == "box":
            lit = [(x // 3, y) for y, line in enumerate(rows(data))
                   for x in range(0, len(line), 3) if line[x:x + 3] != b"\0\0\0"]
            if not lit:
                print("none")
            else:
                xs, ys = [p[0] for p in lit], [p[1] for p in lit]
                print("%d %d %d %d" % (min(xs), min(ys), max(xs), max(ys)))
        else:
            raise ValueError("unknown check " + what)
    except (ValueError, StopIteration, zlib.error) as e:
        print("png_check: %s: %s" % (path, e), file=sys.stderr)
        sys.exit(1)


main()
