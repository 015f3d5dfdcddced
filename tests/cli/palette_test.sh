#!/usr/bin/env bash
# --palette-bits N: the faithful reading's colour map of 2^N entries, on render, svg and gallery
# (and NAP_PALETTE_BITS without it); out of 4 to 8 it is refused.
source "$(dirname "$0")/lib.sh"

# SELECT COLOR 000001, then RESET's screen clear to the drawing colour: with 16 entries the
# value is entry 0, black; with 64 it is entry 1, the first of 32 greys (8, 8, 8).
page="$WORK/grey.nap"
printf '\x3e\x41\x20\x50' >"$page"
pixel() { python3 "$HERE/png_check.py" pixel "$1" 32 24; }

run render "$page" --force --size 64x48 -o "$WORK/sixteen.png"
expect_status 0 "render without --palette-bits"
expect_true "16 entries: black" [ "$(pixel "$WORK/sixteen.png")" = "0 0 0" ]
run render "$page" --force --size 64x48 --palette-bits 6 -o "$WORK/sixty-four.png"
expect_status 0 "render --palette-bits 6"
expect_true "64 entries: grey 8" [ "$(pixel "$WORK/sixty-four.png")" = "8 8 8" ]
NAP_PALETTE_BITS=6 "$NAP" render "$page" --force --size 64x48 -o "$WORK/env.png" 2>/dev/null
expect_true "NAP_PALETTE_BITS=6: grey 8" [ "$(pixel "$WORK/env.png")" = "8 8 8" ]
run render "$page" --force --size 64x48 --palette-bits 6 --reading compatible -o "$WORK/compat.png"
run render "$page" --force --size 64x48 --reading compatible -o "$WORK/compat16.png"
expect_true "the compatible reading ignores it" cmp -s "$WORK/compat.png" "$WORK/compat16.png"
run svg "$page" --force --palette-bits 8 -o "$WORK/page.svg"
expect_status 0 "svg --palette-bits 8"
mkdir -p "$WORK/pages" && cp "$page" "$WORK/pages/grey.nap"
run gallery "$WORK/pages" --palette-bits 5 -q -o "$WORK/gallery"
expect_status 0 "gallery --palette-bits 5"
for bad in 3 9 x; do
  run render "$page" --force --palette-bits "$bad" -o "$WORK/bad.png"
  expect_status 2 "--palette-bits $bad is refused"
done
finish
