#!/usr/bin/env bash
# nap render over many files and folders: relative paths kept below -d, -r, --force, outputs
# never outside OUTDIR, a failing file does not stop the batch and sets the exit status,
# -j 1 and -j 4 give the same files.
source "$(dirname "$0")/lib.sh"

in="$WORK/in"
mkdir -p "$in/sub/deeper" "$in/other"
cp "$SAMPLE" "$in/a.nap"
cp "$SAMPLE" "$in/B.NAP"
cp "$SAMPLE" "$in/sub/c.nap"
cp "$SAMPLE" "$in/sub/deeper/d.nap"
cp "$SAMPLE" "$in/other/e.nap"
echo "not a picture" >"$in/notes.txt"      # folders give only their .nap files

# A folder without -r: its own pictures only.
run render "$in" -d "$WORK/flat" --size 32x25
expect_status 0 "batch of a folder"
expect_true "folder without -r: a.png and B.png only" \
  [ "$(cd "$WORK/flat" && find . -type f | sort | tr '\n' ' ')" = "./B.png ./a.png " ]
expect_stdout "converted 2, skipped 0, failed 0 of 2" "summary of a folder"

# -r: the tree below the folder, kept as it lies.
run render -r "$in" -d "$WORK/tree" --size 32x25 -j 1
expect_status 0 "batch -r"
expect_true "batch -r keeps relative paths" [ "$(cd "$WORK/tree" && find . -type f | sort | tr '\n' ' ')" = \
  "./B.png ./a.png ./other/e.png ./sub/c.png ./sub/deeper/d.png " ]
expect_true "every output is a 32 x 25 PNG" \
  bash -c 'for f in $(find "$1" -name "*.png"); do [ "$(python3 "$2" size "$f")" = "32 25" ] || exit 1; done' \
  _ "$WORK/tree" "$HERE/png_check.py"

# -j 4 gives the same bytes as -j 1.
run render -r "$in" -d "$WORK/tree4" --size 32x25 -j 4
expect_status 0 "batch -j 4"
expect_true "-j 4 and -j 1 give identical files" diff -r "$WORK/tree" "$WORK/tree4"

# Files named on the command line: a clean relative path is kept, '..' and absolute paths
# give the file name alone, so nothing lands above OUTDIR.
mkdir -p "$WORK/cwd/pics" "$WORK/outside"
cp "$SAMPLE" "$WORK/cwd/pics/p.nap"
cp "$SAMPLE" "$WORK/outside/up.nap"
cp "$SAMPLE" "$WORK/outside/abs.nap"
(cd "$WORK/cwd" && "$NAP" render pics/p.nap ../outside/up.nap "$WORK/outside/abs.nap" \
  -d out --size 16x16 >"$WORK/stdout" 2>"$WORK/stderr")
status=$?
expect_status 0 "batch of named files"
expect_true "named files: relative path kept, .. and absolute names flattened" \
  [ "$(cd "$WORK/cwd/out" && find . -type f | sort | tr '\n' ' ')" = "./abs.png ./pics/p.png ./up.png " ]
expect_true "nothing written next to the inputs outside OUTDIR" \
  [ -z "$(find "$WORK/outside" "$WORK/cwd/pics" -name '*.png')" ]

# Two inputs that would write the same output: the second is refused, the first written.
cp "$SAMPLE" "$WORK/outside/p.nap"
run render "$WORK/cwd/pics/p.nap" "$WORK/outside/p.nap" -d "$WORK/dup" --size 16x16
expect_status 1 "two inputs for one output"
expect_stderr "same output p.png" "two inputs for one output"
expect_true "the first of the two is written" [ -f "$WORK/dup/p.png" ]

# A symbolic link to a folder inside OUTDIR is not followed: that file fails, the others go on.
mkdir -p "$WORK/linked/target" "$WORK/linkout"
ln -s "$WORK/linked/target" "$WORK/linkout/sub"
run render -r "$in" -d "$WORK/linkout" --size 16x16
expect_status 1 "a symlinked folder in OUTDIR"
expect_stderr "symbolic link" "a symlinked folder in OUTDIR"
expect_true "nothing written through the link" [ -z "$(ls -A "$WORK/linked/target")" ]
expect_true "the other pictures are converted" [ -f "$WORK/linkout/a.png" -a -f "$WORK/linkout/other/e.png" ]
# An input folder that holds a symbolic link to a folder elsewhere: not followed by -r.
mkdir -p "$WORK/in2"
cp "$SAMPLE" "$WORK/in2/x.nap"
ln -s "$in" "$WORK/in2/loop"
run render -r "$WORK/in2" -d "$WORK/out2" --size 16x16
expect_status 0 "-r over a folder with a symlinked folder"
expect_true "-r does not follow folder links" [ "$(cd "$WORK/out2" && find . -type f)" = "./x.png" ]

# Existing outputs: kept without --force (skipped, not a failure), replaced with it.
run render "$in" -d "$WORK/flat" --size 20x20
expect_status 0 "rerun without --force"
expect_stdout "converted 0, skipped 2, failed 0 of 2" "rerun without --force skips"
expect_true "skipped output is untouched" [ "$(png_size "$WORK/flat/a.png")" = "32 25" ]
run render "$in" -d "$WORK/flat" --size 20x20 --force
expect_status 0 "rerun with --force"
expect_true "--force replaces the output" [ "$(png_size "$WORK/flat/a.png")" = "20 20" ]
# An existing output that is a symbolic link is replaced by a file, not written through.
ln -s "$WORK/outside/victim.png" "$WORK/flat/victim.png"
cp "$SAMPLE" "$in/victim.nap"
run render "$in/victim.nap" "$in/a.nap" -d "$WORK/flat" --size 20x20 --force
expect_status 0 "--force over a symbolic link"
expect_true "the link's target was not created" [ ! -e "$WORK/outside/victim.png" ]
expect_true "the link became the output" [ -f "$WORK/flat/victim.png" -a ! -L "$WORK/flat/victim.png" ]
rm "$in/victim.nap"

# A failing file in the middle of a batch: the rest are converted, the summary lists it,
# exit status 1, and no partial or temporary file remains.
mkdir -p "$WORK/mixed"
cp "$SAMPLE" "$WORK/mixed/1.nap"
cp "$SAMPLE" "$WORK/mixed/3.nap"
mkdir "$WORK/mixed/2.nap"                  # a folder: walked, it holds no pictures
run render "$WORK/mixed/1.nap" "$WORK/mixed/2.nap" "$WORK/missing.nap" "$WORK/mixed/3.nap" \
  -d "$WORK/mixout" --size 16x16 -j 2
expect_status 1 "a batch with failures"
expect_stdout "converted 2, skipped 0, failed 1 of 3" "summary counts the failure"
expect_stdout "failed:" "summary lists failures"
expect_stderr "nap: $WORK/missing.nap: no such file" "the failure's reason"
expect_true "the good files are converted" [ -f "$WORK/mixout/1.png" -a -f "$WORK/mixout/3.png" ]
expect_true "no output for the failures" [ ! -e "$WORK/mixout/missing.png" ]
expect_true "no temporary files after a batch" no_leftovers "$WORK"

# Off a terminal there is a plain line per picture, no bar.
run render "$in" -d "$WORK/plain" --size 16x16
expect_stdout "$in/a.nap -> a.png" "plain progress lines"
expect_true "no bar off a terminal" bash -c '! grep -q "ETA" "$1"' _ "$WORK/stderr"
# On a terminal (script(1) gives one): the bar with counts and ETA on stderr.
if command -v script >/dev/null 2>&1; then
  script -qec "'$NAP' render -r '$in' -d '$WORK/tty' --size 16x16 -j 1" /dev/null \
    >"$WORK/tty.log" 2>&1
  expect_true "a progress bar with counts and ETA on a terminal" grep -q "5/5  0 failed.*ETA" "$WORK/tty.log"
fi
run render "$in" -d "$WORK/quiet" --size 16x16 -q
expect_true "-q prints only the summary" [ "$(wc -l <"$WORK/stdout")" -eq 1 ]

# An interrupted batch (SIGINT at any moment) leaves only whole PNGs, no temporary files.
mkdir -p "$WORK/many"
for i in $(seq 96); do cp "$SAMPLE" "$WORK/many/p$i.nap"; done
"$NAP" render "$WORK/many" -d "$WORK/interrupted" --size 3000x2000 -j 2 -q >/dev/null 2>&1 &
pid=$!
sleep 0.5
kill -INT "$pid" 2>/dev/null
wait "$pid"
status=$?
expect_true "an interrupted batch ends with 130 (or had finished: 0), got $status" \
  bash -c '[ "$1" -eq 130 ] || [ "$1" -eq 0 ]' _ "$status"
expect_true "no temporary files after an interrupt" no_leftovers "$WORK/interrupted"
expect_true "every output left by the interrupt is a whole PNG" bash -c '
  for f in "$1"/*.png; do [ -e "$f" ] || continue
    [ "$(python3 "$2" size "$f")" = "3000 2000" ] || exit 1
    tail -c 8 "$f" | od -An -c | grep -q "I   E   N   D" || exit 1
  done' _ "$WORK/interrupted" "$HERE/png_check.py"

# Usage errors of a batch.
run render "$in/a.nap" "$in/B.NAP" -o "$WORK/x.png"
expect_status 2 "several inputs with -o"
run render "$in/a.nap" "$in/B.NAP"
expect_status 2 "several inputs without -d"
expect_stderr "-d OUTDIR" "several inputs without -d"

finish
