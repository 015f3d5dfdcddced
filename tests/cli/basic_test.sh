#!/usr/bin/env bash
# nap info, render and objects on the shipped sample and on pictures made here: exit codes,
# outputs, PNG sizes and row order, the JSON Lines schema, --help everywhere.
source "$(dirname "$0")/lib.sh"

# --help on every command, exit 0, usage on stdout.
for cmd in "" info render objects svg gallery; do
  run $cmd --help
  expect_status 0 "nap $cmd --help"
  expect_stdout "Usage:" "nap $cmd --help"
done

# info: without --size the size that render makes (1024 x 800 for the sample's page; it used
# to be the filter's 400 x 400, which no command ever wrote), a requested size, an adjusting
# mode.
run info "$SAMPLE"
expect_status 0 "info sample"
expect_stdout "1024 x 800, 24 bits per pixel, 2457600 bytes (the size render makes)" "info default size"
# Text runs are the compatible reading's text objects; the faithful one draws strokes.
run info --reading compatible "$SAMPLE"
expect_stdout "text runs  1" "info text runs"
run info --size 10x3 "$SAMPLE"
expect_stdout "10 x 3, 24 bits per pixel, 96 bytes" "info --size 10x3 pads rows to 4 bytes"
run info --size 1000x1000 --size-mode 2 "$SAMPLE"
expect_stdout "1000 x 781" "info --size-mode 2 keeps the page's aspect"
run info --json "$SAMPLE"
expect_status 0 "info --json"
expect_true "info --json is one JSON object with the fields" python3 -c '
import json, sys
o = json.loads(open(sys.argv[1]).read())
assert o["width"] == 1024 and o["height"] == 800 and o["bitsPerPixel"] == 24, o
assert o["valid"] is True and o["warnings"] == [], o
assert o["imageSize"] == 2457600 and o["objects"] == sum(o["kinds"].values()), o
assert o["textRuns"] == len(o["texts"]) and all(c.startswith("#") for c in o["colors"]), o
' "$WORK/stdout"

# render without --size: 1024 wide at the page's aspect (256 x 200 units: 1024 x 800).
run render "$SAMPLE" -o "$WORK/auto.png"
expect_status 0 "render sample"
expect_true "render without --size is 1024 x 800" [ "$(png_size "$WORK/auto.png")" = "1024 800" ]
expect_true "no temporary file left after a render" no_leftovers "$WORK"
expect_true "a render without --smooth is indexed colour" \
  bash -c 'python3 "$1" form "$2" | grep -q "^indexed "' _ "$HERE/png_check.py" "$WORK/auto.png"
# Odd widths: rows padded to 4 bytes in the filter must not reach the PNG.
for size in 33x21 1x1 7x300; do
  run render "$SAMPLE" --size $size -o "$WORK/s.png"
  expect_status 0 "render --size $size"
  expect_true "render --size $size size" [ "$(png_size "$WORK/s.png")" = "${size/x/ }" ]
  expect_true "render --size $size decodes" png_decodes "$WORK/s.png"
done
# Row order: the sample's sky is at the top, its grass at the bottom (the compatible reading's
# picture, whose colours these are).
run render "$SAMPLE" --reading compatible --size 64x50 -o "$WORK/small.png"
top=$(python3 "$HERE/png_check.py" pixel "$WORK/small.png" 32 2)
bottom=$(python3 "$HERE/png_check.py" pixel "$WORK/small.png" 60 48)
expect_true "top row first: sky ($top) is blue" python3 -c "
r, g, b = map(int, '$top'.split()); assert b > r and b > g"
expect_true "bottom row last: grass ($bottom) is green" python3 -c "
r, g, b = map(int, '$bottom'.split()); assert g > r and g > b"
run render "$SAMPLE" --smooth --size 200x100 -o "$WORK/smooth.png"
expect_status 0 "render --smooth"
expect_true "render --smooth size" [ "$(png_size "$WORK/smooth.png")" = "200 100" ]
expect_true "render --smooth decodes" png_decodes "$WORK/smooth.png"
# An explicit -o is replaced.
echo old > "$WORK/replace.png"
run render "$SAMPLE" --size 20x20 -o "$WORK/replace.png"
expect_true "an existing -o output is replaced" [ "$(png_size "$WORK/replace.png")" = "20 20" ]

# objects: JSON Lines per the schema, in drawing order.
run objects --reading compatible "$SAMPLE"
expect_status 0 "objects sample"
count=$(python3 "$HERE/objects_check.py" <"$WORK/stdout")
expect_true "objects lines follow the schema ($count objects)" [ "${count:-0}" -gt 10 ]
json_count=$("$NAP" info --reading compatible --json "$SAMPLE" | python3 -c 'import json,sys; print(json.load(sys.stdin)["objects"])')
expect_true "objects gives as many lines as info counts objects" [ "$count" = "$json_count" ]
expect_true "first object is the sky rectangle" python3 -c '
import json, sys
o = json.loads(open(sys.argv[1]).readline())
assert o["kind"] == "rectangle" and o["points"] == [[0, 60], [255, 199]], o
' "$WORK/stdout"

# An empty .nap is refused as not a picture (it used to give exit 0 and a black page); with
# --force: no objects, exit 0, no lines, and an empty page of 1024 x 800.
: >"$WORK/empty.nap"
run objects "$WORK/empty.nap"
expect_status 1 "objects of an empty file"
expect_stderr "empty.nap: not a NAPLPS picture (empty file)" "objects of an empty file"
run objects --force "$WORK/empty.nap"
expect_status 0 "objects --force of an empty file"
expect_true "objects of an empty file prints nothing" [ ! -s "$WORK/stdout" ]
run render --force "$WORK/empty.nap" -o "$WORK/empty.png"
expect_true "an empty page renders 1024 x 800" [ "$(png_size "$WORK/empty.png")" = "1024 800" ]

# Text with quotes, backslash, a control character and Latin-1 letters: SI ... SO.
printf '\x0f"Q\\ caf\xe9 \x01\x0e' >"$WORK/text.nap"
run objects --reading compatible "$WORK/text.nap"
expect_status 0 "objects of a text run"
expect_true "text escapes and UTF-8" python3 -c '
import json, sys
raw = open(sys.argv[1], "rb").read()
assert b"\\u0001" in raw and b"caf\xc3\xa9" in raw, raw
o = json.loads(raw)
assert o["text"] == "\"Q\\ caf\u00e9 \u0001", repr(o["text"])
' "$WORK/stdout"

# A non-ASCII file name reaches the filter intact (16-bit text) and works.
cp "$SAMPLE" "$WORK/Bild-ä-日本.NAP"
run info "$WORK/Bild-ä-日本.NAP"
expect_status 0 "info of a non-ASCII name with an upper-case extension"
run render "$WORK/Bild-ä-日本.NAP" --size 40x30 -o "$WORK/ä.png"
expect_true "render of a non-ASCII name" [ "$(png_size "$WORK/ä.png")" = "40 30" ]

# The reading: faithful by default, --reading on every command, NAP_READING without it;
# info names the reading and, in the faithful reading, the profile.
run info "$SAMPLE"
expect_stdout "reading    faithful, profile plain" "info names nap's default reading"
run info --reading compatible "$SAMPLE"
expect_stdout "reading    compatible" "info --reading compatible"
NAP_READING=compatible "$NAP" info "$SAMPLE" >"$WORK/stdout" 2>"$WORK/stderr"
expect_stdout "reading    compatible" "NAP_READING without --reading"
NAP_READING=compatible "$NAP" info --reading faithful "$SAMPLE" >"$WORK/stdout" 2>&1
expect_stdout "reading    faithful" "--reading wins over NAP_READING"
printf '\xa1\xc8\xc0\xc0\xc9' >"$WORK/prodigy.nap"
run info --json "$WORK/prodigy.nap"
expect_true "a page opening with A1 C8 is Prodigy's" grep -qF '"reading":"faithful","profile":"prodigy"' "$WORK/stdout"
printf '\x1f\xa4\xc0\xc0\xc0\xbe\xc4' >"$WORK/prodigy2.nap"
run info --json "$WORK/prodigy2.nap"
expect_true "a page opening with NSR and an 8-bit POINT SET is Prodigy's" grep -qF '"profile":"prodigy"' "$WORK/stdout"
printf '\x18\xbe\xc4' >"$WORK/other8.nap"
run info --json "$WORK/other8.nap"
expect_true "an 8-bit page opening with CAN is not" grep -qF '"profile":"standard"' "$WORK/stdout"
run info --json --profile plain "$WORK/prodigy.nap"
expect_true "--profile overrides the guess" grep -qF '"profile":"standard"' "$WORK/stdout"
run info --profile standard "$WORK/prodigy.nap"
expect_stdout "reading    faithful, profile plain" "--profile standard, plain's old name, is taken"
NAP_PROFILE=standard "$NAP" info "$WORK/prodigy.nap" >"$WORK/stdout" 2>"$WORK/stderr"
expect_stdout "reading    faithful, profile plain" "NAP_PROFILE=standard is taken too"
# A Prodigy object: an 18-byte header (name, type 08, length 32), presentation data, a record.
printf 'ABCDEFGHXYZ\x00\x08\x20\x00\x00\x01\x00\x51\x08\x00\x01\x26\x48\x48\x48\x04\x06\x00\x0cAB' \
  >"$WORK/object.nap"
run info --json "$WORK/object.nap"
expect_true "a Prodigy object is Prodigy's" grep -qF '"profile":"prodigy"' "$WORK/stdout"
for cmd in "info" "objects" "render -o $WORK/r.png" "svg -o $WORK/r.svg" "gallery -o $WORK/g"; do
  run $cmd --reading sideways "$SAMPLE"
  expect_status 2 "nap $cmd refuses --reading sideways"
  run $cmd --profile other "$SAMPLE"
  expect_status 2 "nap $cmd refuses --profile other"
done
# The two readings differ on the sample: the faithful one clears the screen first.
run objects --reading faithful "$SAMPLE"
faithful_first=$(head -1 "$WORK/stdout")
run objects --reading compatible "$SAMPLE"
expect_true "the readings give other objects" [ "$faithful_first" != "$(head -1 "$WORK/stdout")" ]

finish
