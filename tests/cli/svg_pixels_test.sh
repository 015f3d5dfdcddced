#!/usr/bin/env bash
# The SVG has the PNG's pixels and stays small: bench/svg_measure.py on PP3's test pages
# (every page within 64 of `nap render` at 1024 x 800 on at least 99.5 % of its pixels,
# rasterised by rsvg-convert) and on the corpus in ../shared (that, and the faithful SVGs at
# most 3 x the compatible in all). Skips where ../shared, rsvg-convert or PIL and numpy are
# absent.
source "$(dirname "$0")/lib.sh"

shared=${NAP_SHARED_DIR:-$SRC/../shared}
if [ ! -d "$shared/corpus" ]; then
  echo "skipped: no corpus at $shared/corpus"
  exit 77
fi
if ! command -v rsvg-convert >/dev/null 2>&1 ||
   ! /usr/bin/python3 -c 'import PIL, numpy' 2>/dev/null; then
  echo "skipped: rsvg-convert or python3-pil and python3-numpy are not installed"
  exit 77
fi
for target in "references/pp3 --check-pixels" "corpus --check"; do
  pages=$shared/${target% *}
  [ -d "$pages" ] || continue
  /usr/bin/python3 "$SRC/bench/svg_measure.py" "$NAP" --pages "$pages" --keep "$WORK/out" \
    -j 2 "${target#* }" >"$WORK/measure.txt" 2>&1
  status=$?
  sed 's/^/  /' "$WORK/measure.txt" | grep -v "outputs in"
  expect_true "$(basename "$pages"): SVG sizes and pixels within their targets" [ "$status" -eq 0 ]
  rm -rf "$WORK/out"
done

finish
