#!/usr/bin/env bash
# Every error of a single picture: 'nap: FILE: reason' on stderr, a non-zero exit, and no
# output (partial or temporary) left behind; an existing output survives a failed render.
source "$(dirname "$0")/lib.sh"

out="$WORK/out"
mkdir -p "$out"
cp "$SAMPLE" "$WORK/good.nap"
cp "$SAMPLE" "$WORK/good.txt"
cp "$SAMPLE" "$WORK/good.nap.bak"

# expect_failure WHAT REASON ARGS...: exit 1, the reason on stderr, nothing new in $out.
expect_failure() {
  local what=$1 reason=$2; shift 2
  run "$@"
  expect_status 1 "$what"
  expect_stderr "$reason" "$what"
  expect_true "$what leaves no output" [ -z "$(ls -A "$out")" ]
}

mkdir -p "$WORK/folder.nap"
for cmd in info objects; do
  expect_failure "$cmd of a missing file" "nap: $WORK/missing.nap: no such file" \
    $cmd "$WORK/missing.nap"
  # A folder gives its .nap files, as render's does; one with none is no success.
  expect_failure "$cmd of a folder without .nap files" \
    "nap: $WORK/folder.nap: no .nap files in this folder" $cmd "$WORK/folder.nap"
done
expect_failure "render of a missing file" "nap: $WORK/missing.nap: no such file" \
  render "$WORK/missing.nap" -o "$out/a.png"
run render "$WORK/folder.nap" -o "$out/a.png"
expect_status 2 "render of a directory without -d"
expect_stderr "nap: $WORK/folder.nap: is a directory; give -d OUTDIR" "render of a directory"
expect_true "render of a directory leaves no output" [ -z "$(ls -A "$out")" ]
expect_failure "replay of a missing file" "no such file" \
  render --frames 3 "$WORK/missing.nap" -o "$out/a.webp"
if [ -e /dev/null ]; then
  expect_failure "render of a device" "nap: /dev/null: not a regular file" \
    render /dev/null -o "$out/a.png"
fi
mkfifo "$WORK/pipe.nap"
expect_failure "info of a named pipe" "nap: $WORK/pipe.nap: not a regular file" \
  info "$WORK/pipe.nap"

# A size over the limit (32767 a side) is a usage error, said before any file is read.
for size in 40000x10 10x2147483647; do
  run render "$WORK/good.nap" --size $size -o "$out/a.png"
  expect_status 2 "render --size $size"
  expect_stderr "nap: --size $size is over the size limit: at most 32767 pixels a side" \
    "render --size $size"
done
expect_true "a size over the limit leaves no output" [ -z "$(ls -A "$out")" ]

# A bad --size is a usage error (exit 2) that names the size.
for size in abc 0x5 5x0 -3x4 10x 10x10x10 x10 " 10x10" 99999999999x1; do
  run render "$WORK/good.nap" --size "$size" -o "$out/a.png"
  expect_status 2 "render --size '$size'"
  expect_stderr "nap: --size '$size' is not WIDTHxHEIGHT" "render --size '$size'"
  run info "$WORK/good.nap" --size "$size"
  expect_status 2 "info --size '$size'"
done
expect_true "a bad --size leaves no output" [ -z "$(ls -A "$out")" ]

# Unknown options and missing arguments: exit 2.
run frobnicate
expect_status 2 "an unknown command"
run render --frames 0 "$WORK/good.nap" -o "$out/a.webp"
expect_status 2 "--frames 0"

# A file that cannot be read (only where permissions bind: not for root).
if [ "$(id -u)" -ne 0 ]; then
  cp "$SAMPLE" "$WORK/locked.nap"
  chmod 000 "$WORK/locked.nap"
  # The cause in words of the cause (it used to read "No such file or directory").
  expect_failure "render of an unreadable file" "nap: $WORK/locked.nap: permission denied" \
    render "$WORK/locked.nap" -o "$out/a.png"
  expect_failure "info of an unreadable file" "nap: $WORK/locked.nap: permission denied" \
    info "$WORK/locked.nap"
else
  echo "skipped the unreadable-file case: running as root, where chmod 000 still reads"
fi

# A failed render keeps the output that was there, whole.
run render "$WORK/good.nap" --size 30x20 -o "$out/keep.png"
expect_status 0 "render before a failure"
before=$(cksum <"$out/keep.png")
run render "$WORK/good.nap" --size 40000x10 -o "$out/keep.png"
expect_status 2 "a refused render over an existing output"
expect_true "the existing output is untouched" [ "$(cksum <"$out/keep.png")" = "$before" ]
expect_true "no temporary file left" no_leftovers "$out"
rm -f "$out/keep.png"

# An output folder that is missing or not writable.
run render "$WORK/good.nap" -o "$WORK/nowhere/a.png"
expect_status 1 "render into a missing folder"
expect_stderr "cannot open folder" "render into a missing folder"
if [ "$(id -u)" -ne 0 ]; then
  mkdir -p "$WORK/ro" && chmod 555 "$WORK/ro"
  run render "$WORK/good.nap" -o "$WORK/ro/a.png"
  expect_status 1 "render into a read-only folder"
  expect_true "nothing in the read-only folder" [ -z "$(ls -A "$WORK/ro")" ]
fi
# An output whose folder is a file.
run render "$WORK/good.nap" -o "$WORK/good.nap/a.png"
expect_status 1 "render below a file"

finish
