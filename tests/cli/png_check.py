#!/usr/bin/env python3
"""PNG checks for the CLI tests, standard library only.

  png_check.py size FILE            prints "WIDTH HEIGHT" (exit 1 when not an 8-bit RGB or
                                    8-bit indexed-colour PNG)
  png_check.py pixel FILE X Y       prints "R G B" of one pixel (decodes the whole image)
  png_check.py form FILE            prints "indexed N" (N palette entries) or "rgb"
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
    if depth != 8 or ctype not in (2, 3):
        raise ValueError("not 8-bit RGB or 8-bit indexed colour")
    return width, height


def palette(data):
    """The PLTE entries as (r, g, b) tuples; None for an RGB file."""
    ctype = struct.unpack(">IIBB", next(chunks(data))[1][:10])[3]
    if ctype != 3:
        return None
    plte = [body for tag, body in chunks(data) if tag == b"PLTE"]
    if len(plte) != 1 or len(plte[0]) % 3 != 0 or not 0 < len(plte[0]) <= 768:
        raise ValueError("indexed colour without one PLTE of 1 to 256 entries")
    return [tuple(plte[0][i:i + 3]) for i in range(0, len(plte[0]), 3)]


def rows(data):
    """Every row as R, G, B bytes, the palette applied."""
    width, height = header(data)
    colours = palette(data)
    samples = unfiltered(data, width, height, 1 if colours else 3)
    if colours is None:
        return samples
    out = []
    for line in samples:
        if max(line) >= len(colours):
            raise ValueError("index past the palette")
        out.append(b"".join(bytes(colours[i]) for i in line))
    return out


def unfiltered(data, width, height, bpp):
    tags = [tag for tag, _ in chunks(data)]
    if tags[-1] != b"IEND":
        raise ValueError("no IEND at the end")
    raw = zlib.decompress(b"".join(body for tag, body in chunks(data) if tag == b"IDAT"))
    stride = bpp * width
    if len(raw) != height * (stride + 1):
        raise ValueError("image data of %d bytes, wanted %d" % (len(raw), height * (stride + 1)))
    prev = bytearray(stride)
    out = []
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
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
        elif what == "form":
            header(data)
            colours = palette(data)
            print("indexed %d" % len(colours) if colours else "rgb")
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


if __name__ == "__main__":
    main()
