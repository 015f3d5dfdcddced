#!/usr/bin/env python3
"""Checks `nap objects` output on stdin against the JSON Lines schema: every line one JSON
object ended by LF, exactly the keys of its kind, integers where integers are due. Prints
the number of objects; exits 1 with a reason on the first bad line. Colours are "#rrggbb",
pen styles and fills are named; a "file" key leads each line of a listing of several files."""
import json
import re
import sys

COLOR = re.compile(r"^#[0-9a-f]{6}$")
STYLES = {"solid", "dash", "dot", "dash-dot"}

KINDS = {2: "line", 3: "rectangle", 4: "polyline", 6: "polygon", 8: "circle", 9: "arc",
         12: "filled_arc", 14: "text"}
EXTRA = {2: {"points"}, 3: {"points", "brush"}, 4: {"points"}, 6: {"points", "brush"},
         8: {"center", "radius", "brush"}, 9: {"center", "radius", "start", "sweep"},
         12: {"center", "radius", "start", "sweep", "brush"},
         14: {"position", "text", "alignment", "height", "brush"}}


def bad(n, why):
    print("line %d: %s" % (n, why), file=sys.stderr)
    sys.exit(1)


def is_int(v):
    return isinstance(v, int) and not isinstance(v, bool)


def is_num(v):
    return isinstance(v, (int, float)) and not isinstance(v, bool)


def is_point(p):
    return isinstance(p, list) and len(p) == 2 and all(is_num(v) for v in p)


data = sys.stdin.buffer.read()
if data and not data.endswith(b"\n"):
    bad(0, "output does not end with LF")
lines = data.split(b"\n")[:-1] if data else []
for n, raw in enumerate(lines, 1):
    try:
        obj = json.loads(raw.decode("utf-8"))
    except (UnicodeDecodeError, json.JSONDecodeError) as e:
        bad(n, "not UTF-8 JSON: %s" % e)
    if not isinstance(obj, dict):
        bad(n, "not an object")
    t = obj.get("type")
    if t not in KINDS or obj.get("kind") != KINDS[t]:
        bad(n, "type/kind %r/%r" % (t, obj.get("kind")))
    want = {"type", "kind", "pen"} | EXTRA[t]
    if "file" in obj:
        if not isinstance(obj["file"], str) or next(iter(obj)) != "file":
            bad(n, "file %r is not the leading string" % obj["file"])
        want = want | {"file"}
    if set(obj) != want:
        bad(n, "keys %s, wanted %s" % (sorted(obj), sorted(want)))
    pen = obj["pen"]
    if set(pen) != {"style", "width", "mode", "color"} or not is_int(pen["width"]) or \
            not is_int(pen["mode"]) or pen["style"] not in STYLES:
        bad(n, "pen %r" % pen)
    if not isinstance(pen["color"], str) or not COLOR.match(pen["color"]):
        bad(n, "pen colour %r is not #rrggbb" % pen["color"])
    if "brush" in obj:
        brush = obj["brush"]
        if brush.get("fill") not in ("solid", "none"):
            bad(n, "brush %r" % brush)
        if set(brush) != ({"fill", "color"} if brush["fill"] == "solid" else {"fill"}):
            bad(n, "brush keys %r" % brush)
        if "color" in brush and not COLOR.match(str(brush["color"])):
            bad(n, "brush colour %r is not #rrggbb" % brush["color"])
    if "points" in obj:
        pts = obj["points"]
        if not isinstance(pts, list) or not all(is_point(p) for p in pts):
            bad(n, "points %r" % pts)
        if t in (2, 3) and len(pts) != 2:
            bad(n, "a %s has 2 points" % KINDS[t])
    for key in ("center", "position"):
        if key in obj and not is_point(obj[key]):
            bad(n, "%s %r" % (key, obj[key]))
    for key in ("radius", "start", "sweep", "height"):
        if key in obj and not is_num(obj[key]):
            bad(n, "%s %r" % (key, obj[key]))
    if t == 14 and (not isinstance(obj["text"], str) or not is_int(obj["alignment"])):
        bad(n, "text fields")
print(len(lines))
