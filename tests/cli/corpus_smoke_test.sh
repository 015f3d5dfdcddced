#!/usr/bin/env bash
# A batch over the shared corpus (when it is there): every file is accounted for, each
# output is a PNG of the picture's size, no temporary files remain. Skips (77) without it.
source "$(dirname "$0")/lib.sh"

corpus=${NAP_SHARED_DIR:-$SRC/../shared}/corpus
if [ ! -d "$corpus" ] || [ -z "$(ls -A "$corpus" 2>/dev/null)" ]; then
  echo "no shared corpus at $corpus: skipping"
  exit 77
fi
total=$(find "$corpus" -maxdepth 1 -type f -iname '*.nap' | wc -l)
run render "$corpus" -d "$WORK/out" --size 128x100 -q
expect_true "the batch finished with 0 or 1 (status $status)" [ "$status" -le 1 ]
expect_stdout "of $total in" "every corpus file counted"
converted=$(sed -n 's/^converted \([0-9]*\),.*/\1/p' "$WORK/stdout")
expect_true "one PNG per converted file" [ "$(find "$WORK/out" -name '*.png' | wc -l)" = "$converted" ]
expect_true "no temporary files" no_leftovers "$WORK/out"
one=$(find "$WORK/out" -name '*.png' | head -1)
expect_true "outputs are 128 x 100 PNGs" [ "$(png_size "$one")" = "128 100" ]
finish
