#!/usr/bin/env bash
# The page's own timing: `nap render --frames` without a count cuts a frame at every WAIT and
# screen clear of the faithful reading, held as WAIT says; `nap info` names a bound on macros
# that a file met.
source "$(dirname "$0")/lib.sh"

# POINT, WAIT 12.6 s (two intervals of 63 tenths), POINT, CS, SET COLOR and POINT, WAIT 1 s,
# POINT: three cuts, so four frames of 12.6 s, 100 ms (the clear's own), 1 s and the last 2 s.
printf '\x26\x40\x40\x40\x3d\x5c\x7f\x7f\x26\x48\x40\x40\x0c\x3c\x50\x40\x40\x26\x50\x40\x40\x3d\x5c\x4a\x26\x40\x48\x40' \
  > "$WORK/waits.nap"
run render "$WORK/waits.nap" --size 64x50 --frames -o "$WORK/waits.webp"
expect_status 0 "replay by WAIT"
info=$(python3 "$HERE/webp_check.py" "$WORK/waits.webp")
expect_true "a frame per WAIT and clear ($info)" \
  [ "$info" = '{"canvas": [64, 50], "loop": 0, "durations": [12600, 100, 1000, 2000], "animated": true}' ]
# The option without a count before another option.
run render --frames -o "$WORK/waits2.webp" --size 64x50 "$WORK/waits.nap"
expect_status 0 "--frames without a count before -o"
expect_true "the same replay" cmp -s "$WORK/waits.webp" "$WORK/waits2.webp"
# With a count, as ever; the compatible reading knows no WAIT: one frame, held.
run render "$WORK/waits.nap" --size 64x50 --frames 2 -o "$WORK/two.webp"
expect_status 0 "replay of 2 frames"
run render --reading compatible "$WORK/waits.nap" --size 64x50 --frames -o "$WORK/one.webp"
expect_status 0 "compatible replay by WAIT"
# (one frame: the encoder writes a still picture, without animation chunks)
expect_true "one frame" python3 -c '
import json, sys
assert json.loads(sys.argv[1])["durations"] in ([], [2000]), sys.argv[1]
' "$(python3 "$HERE/webp_check.py" "$WORK/one.webp")"
expect_true "a WebP file" bash -c 'head -c 12 "$1" | tail -c 4 | grep -q WEBP' _ "$WORK/one.webp"

# A page of 1000 WAITs, each after a pel of its own: the replay keeps 256 frames, evenly
# spread, and the page's whole timing (999 holds of 100 ms, the last frame's 2 s).
python3 - "$WORK/waits1000.nap" <<'PY'
import sys
def point(x, y):   # POINT (x, y) in steps of 8 units, three-byte operands
    return bytes([0x26, 0x40 | (x >> 6 & 7) << 3 | (y >> 6 & 7),
                  0x40 | (x >> 3 & 7) << 3 | (y >> 3 & 7), 0x40 | (x & 7) << 3 | (y & 7)])
open(sys.argv[1], "wb").write(b"".join(point(4 * (i % 50), 4 * (i // 50)) + b"\x3d\x5c\x41"
                                       for i in range(1000)))
PY
run render "$WORK/waits1000.nap" --size 256x200 --frames -o "$WORK/waits1000.webp"
expect_status 0 "replay of 1000 WAITs"
expect_true "256 frames, the timing kept" python3 -c '
import json, sys
d = json.loads(sys.argv[1])["durations"]
assert len(d) == 256 and sum(d) == 999 * 100 + 2000, (len(d), sum(d))
' "$(python3 "$HERE/webp_check.py" "$WORK/waits1000.webp")"

# A macro that calls itself meets the nesting bound: nap info says so, in text and JSON.
printf '\x1b\x2f\x7a\x1b\x40\x21\x26\x48\x40\x40\x1d\x21\x1b\x45\x1d\x21' > "$WORK/deep.nap"
run info "$WORK/deep.nap"
expect_status 0 "info of a file over a bound"
expect_stdout "limit met  macros nested over 16" "info names the bound"
run info --json "$WORK/deep.nap"
expect_stdout '"limitsMet":["macros nested over 16"]' "info --json names the bound"
run info --json "$WORK/waits.nap"
expect_stdout '"limitsMet":[]' "no bound met"

finish
