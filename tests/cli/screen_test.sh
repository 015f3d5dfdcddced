#!/usr/bin/env bash
# The period screen of our painter: --stretch lays the page over the whole picture with
# non-square pixels (4:3 without --size), --dac BITS shows colours through a colour register
# of that many bits a channel; on render, its batches and replays, svg and gallery.
source "$(dirname "$0")/lib.sh"

# SET COLOR, then SET & RECT FILLED from (64, 50) by (128, 100): the middle of the 256 x 200
# page, half its width and height.
rect="$WORK/rect.nap"
printf '\x3c\x5a\x6b\x75\x33\x48\x46\x42\x51\x44\x44' >"$rect"

# box FILE WANT_X0 WANT_Y0 WANT_X1 WANT_Y1: the lit box within 3 pixels of the wanted one
# (the pen lies right of and above the outline).
near_box() {
  python3 - "$(python3 "$HERE/png_check.py" box "$1")" "$2 $3 $4 $5" <<'PY'
import sys
got, want = sys.argv[1].split(), sys.argv[2].split()
assert got != ["none"], "nothing lit"
assert all(abs(int(g) - int(w)) <= 3 for g, w in zip(got, want)), (got, want)
PY
}

# 640 x 240: the page is 2.5 pixels a unit across and 1.2 up when stretched; kept square, it
# is 1.2 both ways, 307 pixels wide in the middle of the picture.
run render "$rect" --size 640x240 --stretch -o "$WORK/stretched.png"
expect_status 0 "render --stretch"
expect_true "stretched: the rectangle spans x 160..480, y 60..180" \
  near_box "$WORK/stretched.png" 160 60 480 180
run render "$rect" --size 640x240 -o "$WORK/square.png"
expect_true "kept square: x 243..397, y 60..180" near_box "$WORK/square.png" 243 60 397 180
run render "$rect" --stretch -o "$WORK/auto.png"
expect_true "--stretch without --size is 1024 x 768" [ "$(png_size "$WORK/auto.png")" = "1024 768" ]
run render "$rect" --size 640x480 --stretch --smooth -o "$WORK/smooth.png"
expect_status 0 "render --stretch --smooth"

# --dac: the same pixel through a register of 6 and of 1 bits a channel.
run render "$rect" --size 64x48 -o "$WORK/plain.png"
run render "$rect" --size 64x48 --dac 6 -o "$WORK/dac6.png"
expect_status 0 "render --dac 6"
run render "$rect" --size 64x48 --dac 1 -o "$WORK/dac1.png"
run render "$rect" --size 64x48 --dac 8 -o "$WORK/dac8.png"
plain=$(python3 "$HERE/png_check.py" pixel "$WORK/plain.png" 32 24)
dac6=$(python3 "$HERE/png_check.py" pixel "$WORK/dac6.png" 32 24)
dac1=$(python3 "$HERE/png_check.py" pixel "$WORK/dac1.png" 32 24)
dac8=$(python3 "$HERE/png_check.py" pixel "$WORK/dac8.png" 32 24)
expect_true "--dac 6: each channel's top 6 bits as a 6-bit DAC puts them out ($plain -> $dac6)" python3 -c "
p, d = map(int, '$plain'.split()), map(int, '$dac6'.split())
assert [((v >> 2) * 255 + 31) // 63 for v in p] == list(d)"
expect_true "--dac 1: each channel all off or all on ($plain -> $dac1)" python3 -c "
p, d = map(int, '$plain'.split()), map(int, '$dac1'.split())
assert [255 if v >= 128 else 0 for v in p] == list(d)"
expect_true "--dac 8 shows colours as they are" [ "$dac8" = "$plain" ]
for bad in 0 9 six; do
  run render "$rect" --dac $bad -o "$WORK/bad.png"
  expect_status 2 "--dac $bad is refused"
done
expect_true "no output after a refused --dac" [ ! -e "$WORK/bad.png" ]

# A batch and a replay take the screen too.
mkdir -p "$WORK/in"
cp "$rect" "$WORK/in/a.nap"
run render "$WORK/in" -d "$WORK/out" --stretch -q
expect_status 0 "batch --stretch"
expect_true "batch --stretch: 1024 x 768" [ "$(png_size "$WORK/out/a.png")" = "1024 768" ]
run render --frames 3 "$SAMPLE" --stretch --dac 6 -o "$WORK/replay.webp"
expect_status 0 "replay --stretch --dac 6"
expect_true "replay --stretch: a 4:3 canvas" python3 -c '
import json, sys
assert json.loads(sys.argv[1])["canvas"] == [1024, 768], sys.argv[1]
' "$(python3 "$HERE/webp_check.py" "$WORK/replay.webp")"

# svg: a 4:3 page, the rectangle stretched across it and its colour through the register.
run svg "$rect" --stretch --dac 1 -o "$WORK/rect.svg"
expect_status 0 "svg --stretch --dac 1"
expect_true "svg --stretch is 1024 x 768" grep -qF 'viewBox="0 0 1024 768"' "$WORK/rect.svg"
expect_true "svg --dac 1 paints with register colours only" python3 -c '
import re, sys
text = open(sys.argv[1]).read()
colours = set(re.findall(r"(?:fill|stroke)=\"#([0-9a-f]{6})\"", text))
assert colours, "no colours"
for c in colours:
    assert all(c[i:i + 2] in ("00", "ff") for i in (0, 2, 4)), c
' "$WORK/rect.svg"

# gallery: 4:3 thumbnails.
run gallery "$WORK/in" -o "$WORK/gallery" --thumb 128 --stretch --dac 6 -q
expect_status 0 "gallery --stretch --dac 6"
expect_true "gallery --stretch: 128 x 96 thumbnails" \
  [ "$(png_size "$WORK/gallery/thumbs/a.png")" = "128 96" ]
expect_true "gallery --stretch names the 4:3 render size" \
  grep -qF "1024&nbsp;&times;&nbsp;768&nbsp;px" "$WORK/gallery/index.html"
finish
