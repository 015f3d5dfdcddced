#!/usr/bin/env bash
# Standard streams, default output names, formats from the output name, the plausibility
# check of the input, files of any name, and the hints of a folder walk; as tables of cases.
source "$(dirname "$0")/lib.sh"

cd "$WORK" || exit 1
cp "$SAMPLE" good.nap
cp "$SAMPLE" BY00A10M.LDR_478              # a real Prodigy-style name, not *.nap
cp "$SAMPLE" good.txt
printf '\x89PNG\r\n\x1a\n\0\0\0\rIHDR' >png.nap
cp "$NAP" elf.nap
: >empty.nap
printf 'Hello,\nthis is a README and not a picture.\n' >text.nap

# magic FILE: what the first bytes of FILE are ("png", "webp", "svg" or "other").
magic() {
  local head
  head=$(head -c 12 "$1" | od -An -c | tr -d ' \n')
  case $head in
    *PNG*) echo png ;;
    RIFF*WEBP*) echo webp ;;
    *'<?xml'*) echo svg ;;
    *) echo other ;;
  esac
}

# 1. Output name and format: arguments | the file written | its format.
cases=(
  "render good.nap                                   | good.png        | png"
  "render good.nap -o out.PNG                        | out.PNG         | png"
  "render --frames 3 good.nap                        | good.webp       | webp"
  "render --frames 3 good.nap -o r.webp              | r.webp          | webp"
  "render good.nap -o v.svg                          | v.svg           | svg"
  "render --format svg good.nap -o noext             | noext           | svg"
  "svg good.nap                                      | good.svg        | svg"
  "svg good.nap -o s.svg                             | s.svg           | svg"
  "render BY00A10M.LDR_478                           | BY00A10M.LDR_478.png | png"
  "svg good.txt                                      | good.txt.svg    | svg"
  "render good.txt -o txt.png                        | txt.png         | png"
)
for c in "${cases[@]}"; do
  IFS='|' read -r args file format <<<"$c"
  args=$(echo $args); file=$(echo $file); format=$(echo $format)
  rm -f "$file"
  run $args
  expect_status 0 "$args"
  expect_true "$args writes $file as $format (got $(magic "$file" 2>/dev/null))" \
    [ -f "$file" -a "$(magic "$file")" = "$format" ]
done
expect_true "no temporary file left" no_leftovers "$WORK"

# 2. Refused command lines (exit 2): arguments | words on stderr. Nothing is written.
cases=(
  "render good.nap -o x.jpg                    | x.jpg: nap does not write JPEG"
  "render good.nap -o y.webp                   | give --frames N"
  "render --frames 3 good.nap -o z.png         | --frames makes an animated WebP"
  "render good.nap -o w.gif                    | nap does not write GIF"
  "render good.nap -o noext                    | must end in .png, .webp or .svg"
  "render --format png good.nap -o q.svg       | the name says SVG but --format says PNG"
  "render --format bmp good.nap -o -           | --format 'bmp' is not png, webp or svg"
  "svg good.nap -o p.png                       | the name says PNG but nap svg writes SVG"
  "render good.nap good.nap                    | several inputs need -d OUTDIR"
  "render - good.nap -d many                   | - (standard input) is one picture"
  "render good.nap -o good.nap                 | nap does not write NAPLPS"
  "render --format png good.nap -o good.nap    | the output would replace the input"
)
for c in "${cases[@]}"; do
  IFS='|' read -r args words <<<"$c"
  args=$(echo $args); words=$(echo $words)
  run $args
  expect_status 2 "$args"
  expect_stderr "$words" "$args"
done
for f in x.jpg y.webp z.png w.gif q.svg p.png many; do
  expect_true "refused: no $f" [ ! -e "$f" ]
done

# 3. Standard input and output: the bytes through pipes are the bytes of the files.
"$NAP" render good.nap -o file.png
"$NAP" render - -o - <good.nap >piped.png
expect_true "render - -o - gives the same PNG as the files" cmp -s file.png piped.png
"$NAP" render - <good.nap >default.png
expect_true "render - without -o writes standard output" cmp -s file.png default.png
"$NAP" render good.nap -o - >named.png
expect_true "render FILE -o - writes standard output" cmp -s file.png named.png
"$NAP" svg - -o - <good.nap >piped.svg
"$NAP" svg good.nap -o file.svg
expect_true "svg - -o - gives the same SVG as the files" cmp -s file.svg piped.svg
"$NAP" render --frames 4 - -o - --size 64x50 <good.nap >piped.webp
expect_true "render --frames - -o - writes a WebP" [ "$(magic piped.webp)" = webp ]
"$NAP" render --format svg good.nap -o - >format.svg
expect_true "--format svg on standard output" cmp -s file.svg format.svg
info_file=$("$NAP" info --json good.nap | sed 's/"file":"[^"]*"//')
info_pipe=$("$NAP" info --json - <good.nap | sed 's/"file":"[^"]*"//')
expect_true "info - reads standard input" [ "$info_file" = "$info_pipe" ]
expect_true "objects - reads standard input" \
  [ "$("$NAP" objects - <good.nap)" = "$("$NAP" objects good.nap)" ]

# 4. SVG is sized in px, so viewers show the render size.
expect_true "svg width and height in px" grep -qF 'width="1024px" height="800px"' file.svg

# 5. Plausibility: FILE | words on stderr. Refused with exit 1 and no output; --force draws.
cases=(
  "png.nap    | png.nap: not a NAPLPS picture (looks like PNG)"
  "elf.nap    | elf.nap: not a NAPLPS picture (looks like an ELF program)"
  "empty.nap  | empty.nap: not a NAPLPS picture (empty file)"
  "text.nap   | text.nap: not a NAPLPS picture (looks like text)"
)
for c in "${cases[@]}"; do
  IFS='|' read -r file words <<<"$c"
  file=$(echo $file); words=$(echo $words)
  for cmd in info objects render svg; do
    rm -f bad.png bad.svg
    case $cmd in render) extra="-o bad.png" ;; svg) extra="-o bad.svg" ;; *) extra="" ;; esac
    run $cmd "$file" $extra
    expect_status 1 "$cmd $file"
    expect_stderr "nap: $words" "$cmd $file"
    expect_true "$cmd $file writes nothing" [ ! -e bad.png -a ! -e bad.svg ]
  done
  run render --force "$file" -o forced.png
  expect_status 0 "render --force $file"
  expect_true "render --force $file draws it" [ "$(png_size forced.png)" = "1024 800" ]
  run info --json "$file"
  expect_true "info --json writes a record for $file" python3 -c '
import json, sys
o = json.loads(open(sys.argv[1]).read())
assert o["valid"] is False and "not a NAPLPS picture" in o["error"], o
' "$WORK/stdout"
  run info --json --force "$file"
  expect_true "info --json --force: valid with a warning for $file" python3 -c '
import json, sys
o = json.loads(open(sys.argv[1]).read())
assert o["valid"] is True and any("not a NAPLPS picture" in w for w in o["warnings"]), o
' "$WORK/stdout"
done
run info --json good.nap missing.nap
expect_status 1 "info --json of a good and a missing file"
expect_true "info --json: one record per file, the failure with its reason" python3 -c '
import json, sys
lines = open(sys.argv[1]).read().splitlines()
a, b = (json.loads(l) for l in lines)
assert a["valid"] is True and b["valid"] is False, lines
assert b["file"] == "missing.nap" and b["error"] == "no such file or directory", b
' "$WORK/stdout"

# 6. objects over several files: every line names its file, in the order given.
run objects good.nap BY00A10M.LDR_478
expect_status 0 "objects of two files"
count=$(python3 "$HERE/objects_check.py" <"$WORK/stdout")
one=$("$NAP" objects good.nap | wc -l)
expect_true "objects of two files: twice the lines ($count)" [ "$count" -eq $((2 * one)) ]
expect_true "objects of two files: each line names its file" python3 -c '
import json, sys
files = [json.loads(l)["file"] for l in open(sys.argv[1])]
half = len(files) // 2
assert files == ["good.nap"] * half + ["BY00A10M.LDR_478"] * half, files
' "$WORK/stdout"

# 7. Folders: --any-name, hints for what a walk skips, svg and --frames batches.
mkdir -p tree/sub
cp "$SAMPLE" tree/a.nap
cp "$SAMPLE" tree/BY00A10M.LDR_478
cp "$SAMPLE" tree/BY00A10M.LDR_484
cp "$SAMPLE" tree/sub/b.nap
ln -s nowhere.nap tree/dangling.nap
run render tree -d plain -q
expect_status 0 "render of a folder without -r"
expect_stderr "1 sub-folder not entered (-r descends into them)" "hint for sub-folders"
expect_stderr "1 symbolic link to nothing skipped" "hint for a dangling link"
expect_stderr "2 files not named *.nap skipped (--any-name reads them)" "hint for other names"
run render tree -d any -r -q --any-name
expect_status 0 "render --any-name -r"
expect_true "--any-name keeps other names apart" [ "$(cd any && find . -type f | LC_ALL=C sort | tr '\n' ' ')" = \
  "./BY00A10M.LDR_478.png ./BY00A10M.LDR_484.png ./a.png ./sub/b.png " ]
run svg tree -r -d svgs -j 2 -q
expect_status 0 "svg of a folder"
expect_true "svg batch writes SVG files" [ "$(magic svgs/sub/b.svg)" = svg -a "$(magic svgs/a.svg)" = svg ]
run render --frames 3 --size 64x50 tree -r -d webps -j 2 -q
expect_status 0 "--frames over a folder"
expect_true "--frames batch writes WebP files" [ "$(magic webps/sub/b.webp)" = webp ]
run render dangling-arg.nap tree/dangling.nap -d none -q
expect_stderr "tree/dangling.nap: a symbolic link to a missing file" "a dangling link named on the command line"

# 8. Sizes and the page: arguments | PNG size (or "exit N").
printf '\x3c\x7f\x7f\x7f\x29\x40\x40\x48\x4f\x40\x40' >line.nap   # one white line
cases=(
  "render good.nap --size 640                    | 640 500"
  "render good.nap --size 333                    | 333 260"
  "render good.nap --scale 0.5                   | 512 400"
  "render good.nap --scale 2                     | 2048 1600"
  "render good.nap --size 40x30                  | 40 30"
  "render good.nap --size 640 --scale 2          | exit 2"
  "render good.nap --scale 0                     | exit 2"
  "render good.nap --scale 40                    | exit 2"
  "render good.nap --size 40000                  | exit 2"
  "render good.nap --scale 20                    | exit 2"
  "render good.nap --background nocolour         | exit 2"
)
for c in "${cases[@]}"; do
  IFS='|' read -r args want <<<"$c"
  args=$(echo $args); want=$(echo $want)
  rm -f sized.png
  run $args -o sized.png
  case $want in
    exit*) expect_status "${want#exit }" "$args" ;;
    *) expect_status 0 "$args"; expect_true "$args: $want (got $(png_size sized.png))" [ "$(png_size sized.png)" = "$want" ] ;;
  esac
done
run info --size 640 good.nap
expect_stdout "640 x 500" "info --size WIDTH"
run svg good.nap --size 640 -o -
expect_stdout 'width="640px" height="500px"' "svg --size WIDTH"

# --background: the page behind the drawing, in every format; the drawing itself unchanged.
run render line.nap --size 64x50 --background '#123456' -o bg.png
expect_true "--background paints the page" [ "$(python3 "$HERE/png_check.py" pixel bg.png 0 0)" = "18 52 86" ]
run render line.nap --size 64x50 -o black.png
expect_true "without --background the page is black" [ "$(python3 "$HERE/png_check.py" pixel black.png 0 0)" = "0 0 0" ]
run render good.nap --size 64x50 -o plain.png
run render good.nap --size 64x50 --background '#010101' -o painted.png
expect_true "the drawing painted on another page matches the filter's raster load" python3 -c '
import subprocess, sys
def px(f, x, y):
    return [int(v) for v in subprocess.check_output(["python3", sys.argv[1], "pixel", f, str(x), str(y)]).split()]
for x, y in [(32, 2), (60, 48), (10, 30), (40, 20), (5, 45)]:
    a, b = px("plain.png", x, y), px("painted.png", x, y)
    assert all(abs(p - q) <= 1 for p, q in zip(a, b)), (x, y, a, b)
' "$HERE/png_check.py"
run svg line.nap --background white -o -
expect_stdout '<rect width="1024" height="800" fill="#ffffff"/>' "svg --background white"

finish
