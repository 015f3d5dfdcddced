#!/usr/bin/env python3
"""Which parts of NAPLPS the faithful reading still passes over, by files of a corpus.

  scripts/faithful_skips.py [CORPUS_DIR]      (default: ../shared/corpus beside the checkout)

Walks each page with the driver's coding rules (8-bit once an opcode 0xA0-0xBF comes before
any SO; 7-bit PDI bytes after SO, text after SI), names every instruction, control and escape
sequence it meets, and prints for each kind the number of pages holding it, and whether the
faithful reading acts on it (here), passed it over before macros, incremental drawing, WAIT
and line textures came, or still passes it over. A survey, not the parser: operand counts and
text runs are followed only as far as telling kinds apart needs.
"""
import collections
import os
import sys

PDI = {0x20: "RESET", 0x21: "DOMAIN", 0x22: "TEXT", 0x23: "TEXTURE", 0x24: "POINT SET ABS",
       0x25: "POINT SET REL", 0x26: "POINT ABS", 0x27: "POINT REL", 0x28: "LINE ABS",
       0x29: "LINE REL", 0x2A: "SET LINE ABS", 0x2B: "SET LINE REL", 0x2C: "ARC",
       0x2D: "ARC FILLED", 0x2E: "SET ARC", 0x2F: "SET ARC FILLED", 0x30: "RECT",
       0x31: "RECT FILLED", 0x32: "SET RECT", 0x33: "SET RECT FILLED", 0x34: "POLY",
       0x35: "POLY FILLED", 0x36: "SET POLY", 0x37: "SET POLY FILLED", 0x38: "FIELD",
       0x39: "INCREMENTAL POINT", 0x3A: "INCREMENTAL LINE", 0x3B: "INCREMENTAL POLY FILLED",
       0x3C: "SET COLOR", 0x3D: "WAIT", 0x3E: "SELECT COLOR", 0x3F: "BLINK"}
C1 = ["DEF MACRO", "DEFP MACRO", "DEFT MACRO", "DEF DRCS", "DEF TEXTURE", "END", "REPEAT",
      "REPEAT TO EOL", "REVERSE VIDEO", "NORMAL VIDEO", "SMALL TEXT", "MEDIUM TEXT",
      "NORMAL TEXT", "DOUBLE HEIGHT", "BLINK START", "DOUBLE SIZE", "PROTECT", "EDC1", "EDC2",
      "EDC3", "EDC4", "WORD WRAP ON", "WORD WRAP OFF", "SCROLL ON", "SCROLL OFF",
      "UNDERLINE START", "UNDERLINE STOP", "FLASH CURSOR", "STEADY CURSOR", "CURSOR OFF",
      "BLINK STOP", "UNPROTECT"]
C0 = {0x07: "BEL", 0x08: "APB", 0x09: "APF", 0x0A: "APD", 0x0B: "APU", 0x0C: "CS", 0x0D: "APR",
      0x18: "CAN", 0x19: "SS2", 0x1C: "APS", 0x1D: "SS3", 0x1E: "APH", 0x1F: "NSR"}

# What the faithful reading does with each kind: acted on before this work (part 1), acted on
# now, or still passed over (with the reason). Kinds not named here: acted on since part 1.
NEW_HERE = {"DEF MACRO", "DEFP MACRO", "DEFT MACRO", "END", "macro invocation", "CAN",
            "INCREMENTAL POINT", "INCREMENTAL LINE", "INCREMENTAL POLY FILLED", "WAIT",
            "line texture", "designation", "FIELD"}
# Acted on since the macros and textures were finished: highlight outlines filled shapes, DEF
# TEXTURE bodies draw their points, lines, rectangles and polygons into the pattern, BLINK's
# phases are replay frames where the file waits (the final picture is the off phase).
FINISHED = {"highlight", "DEF TEXTURE", "fill pattern A-D", "BLINK"}
STILL_SKIPPED = {
    "DEF TEXTURE body: arc": "arcs in a pattern's body are not drawn into it",
    "DEF TEXTURE body: incremental line or polygon": "not drawn into the pattern",
    "DEF TEXTURE body: DOMAIN or TEXT": "passed over inside a pattern's body",
    "DEF DRCS": "bodies passed over (text: DRCS drawing)",
    "BLINK START": "not animated", "BLINK STOP": "not animated",
    "PROTECT": "no input fields", "UNPROTECT": "no input fields",
    "EDC1": "device control", "EDC2": "device control", "EDC3": "device control",
    "EDC4": "device control", "FLASH CURSOR": "no cursor", "STEADY CURSOR": "no cursor",
    "CURSOR OFF": "no cursor", "BEL": "no sound",
}
TEXT_WORK = {"REPEAT", "REPEAT TO EOL", "REVERSE VIDEO", "NORMAL VIDEO", "SMALL TEXT",
             "MEDIUM TEXT", "NORMAL TEXT", "DOUBLE HEIGHT", "DOUBLE SIZE", "WORD WRAP ON",
             "WORD WRAP OFF", "SCROLL ON", "SCROLL OFF", "UNDERLINE START", "UNDERLINE STOP",
             "APB", "APF", "APD", "APU", "APR", "APS", "APH", "SS2", "SS3", "LS2", "LS3",
             "LS1R", "LS2R", "LS3R", "mosaic or DRCS set designated"}


def texture_body_kinds(b, eight):
    """What DEF TEXTURE bodies hold that is not drawn into their patterns."""
    found = set()
    i, n = 0, len(b)
    while i < n:
        if eight and b[i] == 0x84:
            start = i + 2
        elif b[i] == 0x1B and i + 1 < n and b[i + 1] == 0x44:
            start = i + 3
        else:
            i += 1
            continue
        j = start
        while j < n and not (eight and 0x80 <= b[j] <= 0x85) and not (
                b[j] == 0x1B and j + 1 < n and 0x40 <= b[j + 1] <= 0x45):
            j += 1
        pdi = False
        for x in b[start:j]:
            if x == 0x0E:
                pdi = True
            elif x == 0x0F:
                pdi = False
            if eight and 0xA0 <= x <= 0xBF:
                op = x - 0x80
            elif not eight and pdi and 0x20 <= x <= 0x3F:
                op = x
            else:
                continue
            if 0x2C <= op <= 0x2F:
                found.add("DEF TEXTURE body: arc")
            elif op in (0x3A, 0x3B):
                found.add("DEF TEXTURE body: incremental line or polygon")
            elif op in (0x21, 0x22):
                found.add("DEF TEXTURE body: DOMAIN or TEXT")
        i = j
    return found


def kinds_of(b):
    found = set()
    eight = None
    pdi = False          # 7-bit: G1 (the PDI set) in GL
    i, n = 0, len(b)
    last_texture = None
    while i < n:
        x = b[i]
        if eight is None:
            if x == 0x0E:
                eight = False
            elif 0xA0 <= x <= 0xBF and not (x == 0xAF and i + 1 < n and b[i + 1] == 0x7A):
                eight = True
        if x == 0x0E:
            pdi = True
        elif x == 0x0F:
            pdi = False
        elif x == 0x1B and i + 1 < n:
            y = b[i + 1]
            if 0x40 <= y <= 0x5F:
                found.add(C1[y - 0x40])
                i += 2
                continue
            if 0x28 <= y <= 0x2F:
                j = i + 2
                if j < n and b[j] == 0x20:
                    j += 1
                final = b[j] if j < n else 0
                found.add("designation")
                if final in (0x7B, 0x7D):
                    found.add("mosaic or DRCS set designated")
                i = j + 1
                continue
            names = {0x6E: "LS2", 0x6F: "LS3", 0x7E: "LS1R", 0x7D: "LS2R", 0x7C: "LS3R"}
            if y in names:
                found.add(names[y])
            i += 2
            continue
        elif 0x80 <= x <= 0x9F and eight:
            found.add(C1[x - 0x80])
        elif x in C0:
            found.add(C0[x])
            if x in (0x19, 0x1D) and i + 1 < n:
                found.add("macro invocation")   # the survey does not track G2/G3's sets
        op = None
        if eight and 0xA0 <= x <= 0xBF:
            op = x - 0x80
        elif not eight and pdi and 0x20 <= x <= 0x3F:
            op = x
        if op is not None:
            found.add(PDI[op])
            if op == 0x23 and i + 1 < n:
                t = b[i + 1] & 0x3F
                if t & 3:
                    found.add("line texture")
                if (t >> 3) & 7 >= 4:
                    found.add("fill pattern A-D")
                if t & 4:
                    found.add("highlight")
        i += 1
    return found | texture_body_kinds(b, eight)


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    corpus = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "shared",
                                                                   "corpus")
    files = sorted(f for f in os.listdir(corpus) if f.endswith(".nap"))
    counts = collections.Counter()
    for f in files:
        with open(os.path.join(corpus, f), "rb") as fh:
            counts.update(kinds_of(fh.read()))
    print(f"{len(files)} pages of {corpus}")
    rows = []
    for kind, c in counts.items():
        if kind in STILL_SKIPPED:
            state = "still passed over: " + STILL_SKIPPED[kind]
        elif kind in TEXT_WORK:
            state = "text (the cursor, sets and C1 text controls): another branch's work"
        elif kind in FINISHED:
            state = "acted on now; passed over (or in part) before the macros were finished"
        elif kind in NEW_HERE:
            state = "acted on now; passed over before"
        else:
            state = "acted on since the first part"
        rows.append((state, -c, kind))
    for state, c, kind in sorted(rows):
        print(f"{-c:5d}  {kind:28s} {state}")


if __name__ == "__main__":
    main()
