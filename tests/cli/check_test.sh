#!/usr/bin/env bash
# `nap check`: one crafted stream per rule (each must show its rule), the exit statuses, the
# byte listing, and the verdicts of the other commands on bad input: random bytes refused
# from a sample whatever their size (bench/check_bench.sh times it), a file cut inside an
# instruction warned of, a PNG read with --force warned of on every command.
source "$(dirname "$0")/lib.sh"
cd "$WORK" || exit 1

# hexfile NAME HEX: NAME holds the bytes HEX spells.
hexfile() { python3 -c 'import sys; open(sys.argv[1], "wb").write(bytes.fromhex(sys.argv[2]))' "$1" "$2"; }

header="41 42 43 44 45 46 47 48 58 59 5A 00 08"   # a Prodigy object's name, sequence and type
# Cases: rule | reading | the stream (hex).
cases=(
  "operands-without-opcode | faithful   | 0E 0D 45 45 45"
  "passed-over             | faithful   | 0E 07 28 40 40 40"
  "not-in-reading          | compatible | 0E 3D 45 28 40 40 40"
  "truncated-instruction   | faithful   | 0E 28 40 40 0D"
  "ends-inside-instruction | faithful   | 0E 28 40 40"
  "ends-inside-instruction | compatible | 0E 3E"
  "off-screen              | faithful   | 0E 28 60 40 40"
  "truncated-escape        | faithful   | 1B 28"
  "null-designation        | faithful   | 1B 28 7E"
  "set-not-drawn           | faithful   | 1B 24 42"
  "dangling-single-shift   | faithful   | 19 0D"
  "undefined-macro         | faithful   | 1B 2A 7A 19 41"
  "macro-too-deep          | faithful   | 1B 2A 7A 80 41 19 41 85 19 41"
  "unterminated-definition | faithful   | 80 41 20 20"
  "bad-definition          | faithful   | 80 05 85"
  "bad-texture             | faithful   | 0E 23 0D"
  "undefined-pattern       | faithful   | 0E 23 60 0D"
  "undefined-drcs          | faithful   | 0E 0F 1B 28 7B 41"
  "bad-repeat              | faithful   | 0E 0F 86"
  "color-beyond-map        | faithful   | 0E 3E 41"
  "object-framing          | faithful   | $header 40 00 00 01 00 51 08 00 01 26 48 48 48 04 30 00 0C 41 42"
  "profile-guessed         | faithful   | 0E 28 40 40 40"
)
n=0
for c in "${cases[@]}"; do
  IFS='|' read -r rule reading hex <<<"$c"
  rule=$(echo $rule); reading=$(echo $reading)
  n=$((n + 1))
  hexfile "case$n.nap" "$hex"
  run check --reading "$reading" "case$n.nap"
  expect_stdout "case$n.nap:" "$rule: the finding names its file"
  expect_true "$rule shows in its stream ($reading: $hex)" grep -q ": $rule: " "$WORK/stdout"
done
# The streams that need length: a macro body past its bound, a pattern's polygon past its
# vertices.
python3 -c 'open("limit.nap", "wb").write(b"\x80\x41" + b"\x20" * 5000 + b"\x85")'
python3 -c 'open("vertices.nap", "wb").write(b"\x84\x41\x0e\x34" + b"\x48\x40\x40" * 300 + b"\x85")'
run check limit.nap
expect_stdout "limit.nap:0: limit-met: a macro body longer than 4096 bytes" "limit-met"
# Macro B calls A (ten lines) 60 times; B is called 200 times: past the object allowance.
python3 -c '
a = b"\x0e" + b"\x2a\x40\x40\x40\x48\x48\x48" * 10
page = b"\x1b\x2a\x7a\x80\x41" + a + b"\x85\x80\x42" + b"\x19\x41" * 60 + b"\x85" + b"\x19\x42" * 200
open("objects.nap", "wb").write(page)'
run check objects.nap
expect_stdout ": limit-met: the drawing's object allowance is spent" "limit-met: objects"
run check vertices.nap
expect_stdout ": vertex-overflow: a pattern's polygon has 301 vertices; 256 are kept" "vertex-overflow"

# Exit statuses: 0 without error-class findings, 1 with one, 2 when nothing could be read.
hexfile clean.nap "0E 28 40 40 40 48 48 48"
run check clean.nap
expect_status 0 "a clean file"
expect_stdout "clean.nap: result: clean (0 errors, 0 warnings; 0 of 8 bytes passed over" "result line"
hexfile cut.nap "0E 28 40 40"
run check cut.nap
expect_status 1 "a file cut inside LINE ABS"
expect_stdout "cut.nap:1: ends-inside-instruction: the file ends inside LINE ABS (0x28)" "cut"
run check clean.nap cut.nap
expect_status 1 "one of two files with an error"
expect_stdout "# 2 files: 1 without error-class findings" "totals of several files"
expect_stdout "# ends-inside-instruction      error            1" "counts per rule"
run check missing.nap
expect_status 2 "nothing could be read"
mkdir folder && cp clean.nap folder/a.nap && cp cut.nap folder/b.nap
run check folder
expect_status 1 "a folder's files"
expect_stdout "folder/b.nap: result: errors" "a folder gives its .nap files"

# The byte listing: offset, bytes, name, operands in units and on the unit screen.
run check --list clean.nap
expect_stdout "00000001  28 40 40 40 48 48 48" "listing bytes"
expect_stdout "LINE ABS" "listing names the instruction"
expect_stdout "2 points, 3 bytes each" "listing counts the points"
expect_stdout "48 48 48                  abs (73,0) units  (0.2852,0.0000) of the screen" \
  "listing operands in units and on the unit screen"
hexfile text.nap "0E 0F 41 42 43"
run check --list text.nap
expect_stdout 'characters                "ABC"' "a run of characters is one line of the listing"
hexfile domain.nap "0E 21 4C 28 40 40 40"
run check --list domain.nap
expect_true "DOMAIN's operand is listed with it, not again" [ "$(grep -c '^00000002' "$WORK/stdout")" -eq 0 ]

# Random bytes: refused without --force, quickly whatever their size (a sample decides).
head -c 20000000 /dev/urandom >random.nap
for cmd in "render random.nap -o random.png" "info random.nap" "objects random.nap" \
           "svg random.nap -o random.svg" "check random.nap"; do
  run $cmd
  expect_true "$cmd is refused ($status)" [ "$status" -ne 0 ]
  expect_stderr "its bytes look random" "$cmd says why"
  expect_stderr "in the first 65536 bytes" "$cmd decides from a sample"
  expect_stderr "--force reads it anyway" "$cmd says what to do"
done
mkdir gallery-in && head -c 100000 random.nap >gallery-in/random.nap && cp clean.nap gallery-in/
run gallery gallery-in -o gallery-out -q
expect_true "gallery leaves random bytes out" grep -q "clean" gallery-out/index.html

# A file cut inside an instruction: every command warns.
hexfile cut37.nap "18 1F 0E 20 7E 4F 21 4C 3E 44 3C 40 40 40 40 3E 48 3C 40 40 40 40 3E 4C 3C 40 40 40 40 3E 50 3C 40 40 40 40 3E"
for cmd in "render cut37.nap -o cut37.png" "objects cut37.nap" "svg cut37.nap -o cut37.svg"; do
  run $cmd
  expect_status 0 "$cmd draws what there is"
  expect_stderr "warning: the file ends inside an instruction at byte 36" "$cmd warns of the cut"
done
run info --json cut37.nap
expect_stdout "the file ends inside an instruction at byte 36" "info's JSON warnings"

# A PNG renamed .nap, read with --force: a warning on every command.
printf '\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\1\0\0\0\1\x08\x02\0\0\0\x90wS\xde' >png.nap
for cmd in "render --force png.nap -o png.png" "objects --force png.nap" \
           "svg --force png.nap -o png.svg"; do
  run $cmd
  expect_stderr "warning: not a NAPLPS picture (looks like PNG), read anyway" "$cmd --force warns"
done
run info --force png.nap
expect_stdout "not a NAPLPS picture (looks like PNG), read anyway" "info --force warns"
mkdir forced && cp png.nap cut37.nap forced/
run render --force -q -d forced-out forced
expect_stderr "png.nap: warning: not a NAPLPS picture (looks like PNG), read anyway" "a batch --force warns"
expect_stderr "cut37.nap: warning: the file ends inside an instruction" "a batch warns of the cut"
run gallery --force -q forced -o forced-gallery
expect_stderr "png.nap: warning: not a NAPLPS picture (looks like PNG), read anyway" "gallery --force warns"
expect_true "the gallery marks the page with error-class findings" grep -q 'class="picture faults"' forced-gallery/index.html

finish
