#!/usr/bin/env python3
"""Writes sample.nap, the picture that the README's first command renders.

A small 7-bit NAPLPS page on the usual 256 x 200 screen (multi-value operands of 3 bytes,
single-value operands of 1 byte, no DOMAIN): sky and ground, a sun, a house with a roof and a
door, a fence of lines, a rainbow arc and a caption. Run it again after changing it:
    python3 examples/make_sample.py
"""
import pathlib

L = 3  # bytes per multi-value operand


def point(x, y):
    """A multi-value operand: x and y as 3L-bit two's complement, three bits of each a byte."""
    bits = 3 * L
    x &= (1 << bits) - 1
    y &= (1 << bits) - 1
    out = bytearray()
    for i in range(L):
        shift = 3 * (L - 1 - i)
        out.append(0x40 | (((x >> shift) & 7) << 3) | ((y >> shift) & 7))
    return bytes(out)


def color(r, g, b):
    """SET COLOR's operand: r, g, b from 0 to 63, two bits of each primary a byte."""
    out = bytearray()
    for i in range(L):
        shift = 2 * (L - 1 - i)
        hi = lambda v: (v >> (shift + 1)) & 1
        lo = lambda v: (v >> shift) & 1
        out.append(0x40 | hi(g) << 5 | hi(r) << 4 | hi(b) << 3 | lo(g) << 2 | lo(r) << 1 | lo(b))
    return bytes(out)


RESET, TEXT = 0x20, 0x22
POINT_SET_ABS, LINE_REL = 0x24, 0x29
SET_LINE_ABS = 0x2A
ARC_FILLED, SET_ARC_OUTLINED = 0x2D, 0x2E
SET_RECT_FILLED, SET_RECT_OUTLINED = 0x33, 0x32
SET_POLY_FILLED = 0x37
SET_COLOR, SELECT_COLOR = 0x3C, 0x3E
SI, SO = 0x0F, 0x0E

def op(code, *operands):
    return bytes([code]) + b"".join(operands)


page = b"".join([
    # Sky: deep blue above the horizon at y = 60.
    op(SET_COLOR, color(4, 10, 36)),
    op(SET_RECT_FILLED, point(0, 60), point(255, 139)),
    # Ground: green below it.
    op(SET_COLOR, color(6, 34, 8)),
    op(SET_RECT_FILLED, point(0, 0), point(255, 60)),
    # Sun: a filled circle of diameter 30 from (196, 160); SELECT COLOR 0x71 is the default
    # table's yellow.
    op(SELECT_COLOR, bytes([0x71])),
    op(POINT_SET_ABS, point(196, 160)),
    op(ARC_FILLED, point(30, 0)),
    # House: walls, a roof polygon and a door.
    op(SET_COLOR, color(50, 46, 40)),
    op(SET_RECT_FILLED, point(40, 40), point(70, 48)),
    op(SET_COLOR, color(44, 8, 6)),
    op(SET_POLY_FILLED, point(34, 88), point(41, 30), point(41, -30)),
    op(SET_COLOR, color(24, 14, 6)),
    op(SET_RECT_FILLED, point(68, 40), point(14, 28)),
    # Window, outlined in white over a pale blue pane.
    op(SET_COLOR, color(30, 44, 60)),
    op(SET_RECT_FILLED, point(88, 58), point(14, 14)),
    op(SELECT_COLOR, bytes([0x60])),
    op(SET_RECT_OUTLINED, point(88, 58), point(14, 14)),
    # Fence: posts as single lines, then one rail as a polyline.
    op(SET_COLOR, color(63, 63, 63)),
    op(SET_LINE_ABS, point(130, 40), point(130, 56)),
    op(SET_LINE_ABS, point(150, 40), point(150, 56)),
    op(SET_LINE_ABS, point(170, 40), point(170, 56)),
    op(SET_LINE_ABS, point(190, 40), point(190, 56)),
    op(POINT_SET_ABS, point(124, 50)),
    op(LINE_REL, point(26, 2), point(20, -2), point(20, 2), point(20, -2), point(14, 1)),
    # Rainbow: an arc through three points over the meadow.
    op(SELECT_COLOR, bytes([0x6D])),
    op(SET_ARC_OUTLINED, point(120, 62), point(50, 38), point(70, -38)),
    # Caption: character field 6 x 10, then the text between SI and SO.
    op(SELECT_COLOR, bytes([0x60])),
    op(TEXT, bytes([0x40, 0x40]), point(6, 10)),
    op(POINT_SET_ABS, point(8, 22)),
    bytes([SI]) + b"NAPLPS sample page" + bytes([SO]),
])

out = pathlib.Path(__file__).with_name("sample.nap")
out.write_bytes(page)
print(f"wrote {out} ({len(page)} bytes)")
