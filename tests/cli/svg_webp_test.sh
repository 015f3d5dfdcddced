#!/usr/bin/env bash
# nap svg (the vector kernel's SVG writer, fed by the walker that paints the PNG) and nap render
# --frames N (an animated WebP replay): valid files of the right size, frame timing, errors
# leave nothing.
source "$(dirname "$0")/lib.sh"

run svg "$SAMPLE" -o "$WORK/sample.svg"
expect_status 0 "svg of the sample"
expect_true "svg parses as XML with the render size" python3 -c '
import sys, xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
assert root.tag == "{http://www.w3.org/2000/svg}svg", root.tag
assert root.get("viewBox") == "0 0 1024 800", root.get("viewBox")
drawn = [e for e in root.iter() if e.tag.endswith("}path") or e.tag.endswith("}use")]
assert len(drawn) > 5, len(drawn)
' "$WORK/sample.svg"
expect_true "svg asks for the PNG's crisp edges" grep -qF 'shape-rendering="crispEdges"' "$WORK/sample.svg"
run svg "$SAMPLE" --smooth -o "$WORK/smooth.svg"
expect_true "svg --smooth leaves the edges to the viewer" \
  bash -c '! grep -qF crispEdges "$1" && grep -qF "<path" "$1"' _ "$WORK/smooth.svg"
run svg "$SAMPLE" --size 300x200 -o "$WORK/sized.svg"
expect_true "svg --size" grep -qF 'viewBox="0 0 300 200"' "$WORK/sized.svg"
run svg "$SAMPLE" -o "$WORK/nowhere/x.svg"
expect_status 1 "svg into a missing folder"
run svg "$WORK/missing.nap" -o "$WORK/missing.svg"
expect_status 1 "svg of a missing file"
expect_true "no svg left after a failure" [ ! -e "$WORK/missing.svg" ]

# The sample has 15 objects; 5 frames add 3 each, every frame changes pixels, so the file
# holds exactly 5 frames: 100 ms each, the last held 2 s, looping forever.
run render --frames 5 --reading compatible "$SAMPLE" --size 128x100 -o "$WORK/replay.webp"
expect_status 0 "replay of the sample"
info=$(python3 "$HERE/webp_check.py" "$WORK/replay.webp")
expect_true "replay: 128 x 100 canvas, loop forever, 5 frames of 100 ms, last 2 s ($info)" \
  [ "$info" = '{"canvas": [128, 100], "loop": 0, "durations": [100, 100, 100, 100, 2000], "animated": true}' ]
# More frames than objects: frames that change nothing are folded into the one before them
# by the encoder, so the total time stays (N - 1) x 100 ms + 2 s.
run render --frames 40 --reading compatible "$SAMPLE" --size 64x50 -o "$WORK/long.webp"
expect_status 0 "replay with more frames than objects"
expect_true "replay keeps its total time" python3 -c '
import json, sys
o = json.loads(sys.argv[1])
d = o["durations"]
assert 1 <= len(d) <= 40 and sum(d) == 39 * 100 + 2000 and d[-1] >= 2000, o
' "$(python3 "$HERE/webp_check.py" "$WORK/long.webp")"
# libwebp's own demuxer agrees, where its tools are installed.
if command -v webpmux >/dev/null 2>&1; then
  expect_true "webpmux reads 5 frames" bash -c 'webpmux -info "$1" | grep -q "Number of frames: 5"' _ "$WORK/replay.webp"
fi
run render --frames 3 "$SAMPLE" -o "$WORK/a.webp" -d "$WORK/dir"
expect_status 2 "--frames with -d"
run render --frames 3 "$SAMPLE" --size 40000x10 -o "$WORK/big.webp"
expect_status 2 "replay at a refused size"
expect_stderr "is over the size limit" "replay at a refused size"
expect_true "no replay left after a failure" [ ! -e "$WORK/big.webp" ] && no_leftovers "$WORK"

finish
