#!/usr/bin/env python3
"""Picture checks of the desktop tests, standard library only.

  image_compare.py agree A.png B.png [TOLERANCE]
      prints "AGREE EXACT": the shares of pixels whose channels all differ by at most
      TOLERANCE (default 64), and by none; exit 1 when the sizes differ
  image_compare.py shows SCREEN.png PAGE.png
      prints one line per main colour of PAGE (5 % of its pixels or more):
      "R G B PAGE_SHARE SCREEN_SHARE", the share of SCREEN's pixels within 24 of it
  image_compare.py xwd IN.xwd OUT.png
      converts an X window dump (xwd -root, 24 or 32 bits a pixel) to an RGB PNG
PNGs of 8-bit RGB, RGBA, grey or indexed colour are read (alpha ignored).
"""
import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "cli"))
import png_check  # noqa: E402

CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def pixels(path):
    """(width, height, list of (r, g, b)) of a PNG file."""
    data = open(path, "rb").read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s: no PNG signature" % path)
    body = next(png_check.chunks(data))[1]
    width, height, depth, ctype = struct.unpack(">IIBB", body[:10])
    if depth != 8 or ctype not in CHANNELS:
        raise ValueError("%s: not an 8-bit PNG" % path)
    rows = png_check.unfiltered(data, width, height, CHANNELS[ctype])
    colours = png_check.palette(data) if ctype == 3 else None
    out = []
    step = CHANNELS[ctype]
    for line in rows:
        for x in range(0, len(line), step):
            if ctype == 3:
                out.append(colours[line[x]])
            elif ctype in (0, 4):
                out.append((line[x],) * 3)
            else:
                out.append(tuple(line[x:x + 3]))
    return width, height, out


def agree(a, b, tolerance):
    wa, ha, pa = pixels(a)
    wb, hb, pb = pixels(b)
    if (wa, ha) != (wb, hb):
        print("sizes differ: %dx%d and %dx%d" % (wa, ha, wb, hb))
        return 1
    near = exact = 0
    for p, q in zip(pa, pb):
        d = max(abs(p[0] - q[0]), abs(p[1] - q[1]), abs(p[2] - q[2]))
        near += d <= tolerance
        exact += d == 0
    print("%.4f %.4f" % (near / len(pa), exact / len(pa)))
    return 0


def shows(screen, page):
    _, _, ps = pixels(screen)
    _, _, pp = pixels(page)
    counts = {}
    for p in pp:
        counts[p] = counts.get(p, 0) + 1
    screen_counts = {}
    for p in ps:
        screen_counts[p] = screen_counts.get(p, 0) + 1
    for colour, count in sorted(counts.items(), key=lambda kv: -kv[1]):
        if count < 0.05 * len(pp):
            break
        near = sum(n for c, n in screen_counts.items()
                   if max(abs(c[0] - colour[0]), abs(c[1] - colour[1]),
                          abs(c[2] - colour[2])) <= 24)
        print("%d %d %d %.4f %.4f" % (colour + (count / len(pp), near / len(ps))))
    return 0


def write_png(path, width, height, rgb_rows):
    raw = b"".join(b"\0" + row for row in rgb_rows)
    def chunk(tag, body):
        return (struct.pack(">I", len(body)) + tag + body +
                struct.pack(">I", zlib.crc32(tag + body) & 0xFFFFFFFF))
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" +
                  chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def xwd(path, out):
    data = open(path, "rb").read()
    fields = struct.unpack(">25I", data[:100])
    header_size, version, depth = fields[0], fields[1], fields[3]
    width, height = fields[4], fields[5]
    byte_order, bpp, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask = fields[14], fields[15], fields[16]
    ncolors = fields[19]
    if version != 7 or bpp not in (24, 32) or depth not in (24, 32):
        raise ValueError("%s: not a 24-bit TrueColor dump (version %d, depth %d, %d bits a pixel)" % (path, version, depth, bpp))
    start = header_size + 12 * ncolors
    order = "<" if byte_order == 0 else ">"
    def shift(mask):
        return (mask & -mask).bit_length() - 1
    rs, gs, bs = shift(red_mask), shift(green_mask), shift(blue_mask)
    rows = []
    for y in range(height):
        line = data[start + y * bytes_per_line:start + y * bytes_per_line + bpp // 8 * width]
        if bpp == 24:
            line = b"".join(line[i:i + 3] + b"\0" if order == "<" else b"\0" + line[i:i + 3]
                            for i in range(0, len(line), 3))
        words = struct.unpack(order + "%dI" % width, line)
        rows.append(bytes(v for w in words for v in ((w >> rs) & 255, (w >> gs) & 255,
                                                       (w >> bs) & 255)))
    write_png(out, width, height, rows)
    return 0


def main():
    what = sys.argv[1]
    try:
        if what == "agree":
            tolerance = int(sys.argv[4]) if len(sys.argv) > 4 else 64
            return agree(sys.argv[2], sys.argv[3], tolerance)
        if what == "shows":
            return shows(sys.argv[2], sys.argv[3])
        if what == "xwd":
            return xwd(sys.argv[2], sys.argv[3])
        raise ValueError("unknown check " + what)
    except (ValueError, OSError, StopIteration, zlib.error, struct.error) as e:
        print("image_compare: %s" % e, file=sys.stderr)
        return 1


sys.exit(main())
