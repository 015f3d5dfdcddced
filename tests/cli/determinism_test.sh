#!/usr/bin/env bash
# The same input gives the same bytes whatever -j and whatever the process drew before: a
# folder of good pages and mutants of them (bytes flipped, cut short, runs doubled; some are
# refused, some draw odd pictures) rendered as PNG, SVG and WebP replays with -j 8 twice and
# with -j 1, the three output trees compared file by file. With ../shared there, a few corpus
# pages join in.
source "$(dirname "$0")/lib.sh"

pages=$WORK/pages
mkdir -p "$pages"
python3 - "$SRC" "$pages" "${NAP_SHARED_DIR:-$SRC/../shared}" <<'PY'
import pathlib, random, sys
src, out, shared = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
good = [src / "examples" / "sample.nap", *sorted((src / "fuzz" / "seeds").glob("*.nap"))]
corpus = shared / "corpus"
if corpus.is_dir():
    good += sorted(corpus.glob("*.nap"))[:12:3]
rng = random.Random(26)   # the same mutants every run
for page in good:
    data = page.read_bytes()
    (out / page.name).write_bytes(data)
    for k in range(3):
        m = bytearray(data)
        for _ in range(1 + len(m) // 200):
            kind = rng.randrange(3)
            at = rng.randrange(len(m)) if m else 0
            if kind == 0 and m:
                m[at] ^= 1 << rng.randrange(8)
            elif kind == 1:
                m[at:at] = m[at:at + rng.randrange(1, 24)]
            else:
                del m[at + rng.randrange(1, 64):at + rng.randrange(64, 512)]
        (out / f"{page.stem}_m{k}.nap").write_bytes(bytes(m))
PY
count=$(ls "$pages" | wc -l)
expect_true "a folder of good and mutated pages ($count)" [ "$count" -ge 40 ]

# render_all OUT JOBS: the folder as PNG, SVG and replays into OUT/{png,svg,webp}.
render_all() {
  "$NAP" render "$pages" -d "$1/png" -j "$2" -q --size 320x250 >/dev/null 2>&1
  "$NAP" svg "$pages" -d "$1/svg" -j "$2" -q >/dev/null 2>&1
  "$NAP" render "$pages" --frames 6 -d "$1/webp" -j "$2" -q --size 160x125 >/dev/null 2>&1
}
render_all "$WORK/a" 8
render_all "$WORK/b" 8
render_all "$WORK/c" 1
for kind in png svg webp; do
  made=$(find "$WORK/a/$kind" -type f | wc -l)
  expect_true "$kind: most pages give a picture ($made of $count)" [ "$made" -ge $((count / 2)) ]
  expect_true "$kind: -j 8 twice gives the same files, byte for byte" \
    diff -r -q "$WORK/a/$kind" "$WORK/b/$kind"
  expect_true "$kind: -j 1 gives the same files as -j 8" diff -r -q "$WORK/a/$kind" "$WORK/c/$kind"
done

finish
