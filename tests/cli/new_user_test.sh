#!/usr/bin/env bash
# What a new user meets first: the README and the docs it points at, the size limit as it is,
# typos answered with the nearest command or option, folders taken alike by every command,
# mistakes about folders said once and before any work, the CPU affinity, the gallery's
# pictures, NAP_READING checked as --reading is, the help, man page and completion, and the
# filter's bound named whole.
source "$(dirname "$0")/lib.sh"
cd "$WORK"

mkdir -p tree/sub empty other
cp "$SAMPLE" tree/a.nap
cp "$SAMPLE" tree/sub/b.nap
cp "$SAMPLE" other/notes.txt

# --- 1. The README is a guide: its first commands, where nap is, no outside material.
readme=$SRC/README.md
first=$(grep -E '^(scripts|cmake|nap|apt|sudo|\(cd)' "$readme" | head -2 | tr '\n' '|')
expect_true "the README's first commands are scripts/demo.sh and scripts/check.sh" \
  [ "$first" = "scripts/demo.sh|scripts/check.sh|" ]
install_at=$(awk '/^## Install/ {print NR; exit}' "$readme")
expect_true "the README is task-first: Install by line 80 (line $install_at), 200 lines in all" \
  [ -n "$install_at" ] && [ "$install_at" -le 80 ] && [ "$(wc -l <"$readme")" -le 200 ]
expect_true "the README says where nap is after the build" grep -qF "build/release/bin/nap" "$readme"
before_use=$(awk '/build\/release\/bin\/nap/ {print NR; exit}' "$readme")
first_use=$(awk '/^nap (render|info|objects|svg|gallery) / {print NR; exit}' "$readme")
expect_true "... before it first calls nap (line $before_use, first use $first_use)" \
  [ "$before_use" -lt "$first_use" ]
expect_true "the README needs nothing beside the clone (no ../shared, no PP3)" \
  bash -c '! grep -nE "\.\./shared|PP3" "$1"' _ "$readme"
expect_true "the README does not assume sudo" bash -c '! grep -nE "^sudo |[^:] sudo apt-get" "$1"' _ "$readme"
for page in user-guide readings filter benchmarks internals; do
  expect_true "docs/$page.md exists and the README links it" \
    bash -c '[ -s "$1/docs/$2.md" ] && grep -qF "(docs/$2.md)" "$1/README.md"' _ "$SRC" "$page"
done
image=$(sed -n 's/^!\[[^]]*\](\([^)]*\)).*/\1/p' "$readme" | head -1)
expect_true "the README shows a render ($image)" [ -n "$image" ] && png_decodes "$SRC/$image"
expect_true "the user guide needs nothing beside the clone" \
  bash -c '! grep -nE "\.\./shared|PP3" "$1"' _ "$SRC/docs/user-guide.md"
expect_true "scripts/demo.sh prints where nap is" grep -qF 'nap is $(pwd)/build/release/bin/nap' \
  "$SRC/scripts/demo.sh"

# --- 2. The size limit as it is, checked before any file is read: exit 2, the limit said.
for size in 18000x18000 16385x16384 32767x8193 40000x10; do
  run render missing.nap --size "$size" -o out.png
  expect_status 2 "render --size $size"
  expect_stderr "--size $size is over the size limit: at most 32767 pixels a side and 268435456 pixels in all" \
    "render --size $size"
  run gallery tree -o gal-big --size "$size"
  expect_status 2 "gallery --size $size"
done
expect_true "a refused size leaves nothing" [ ! -e out.png ] && [ ! -e gal-big ]
run render tree/a.nap --scale 20 -o big.png   # 20480 x 16000: over the limit, known from the picture
expect_status 2 "render --scale 20"
expect_stderr "20480x16000 is over the size limit" "render --scale 20"
for where in "render --help" "svg --help"; do
  run $where
  expect_stdout "268435456 pixels in all (16384x16384, 32767x8192)" "nap $where tells the limit"
done
for doc in cli/nap.1 docs/user-guide.md README.md; do
  expect_true "$doc tells the limit" grep -qE "268435456 pixels|16384 x 16384" "$SRC/$doc"
  expect_true "$doc no longer tells the old one" bash -c '! grep -q "18900" "$1"' _ "$SRC/$doc"
done

# --- 3. Typos: the nearest command or option; nap help [COMMAND].
run rendr x.nap
expect_status 2 "nap rendr"
expect_stderr "nap: 'rendr' is not a command; did you mean 'render'?" "nap rendr"
run --hepl
expect_status 2 "nap --hepl"
expect_stderr "nap: unknown option '--hepl'; did you mean '--help'?" "nap --hepl"
run render --recursve tree -d out
expect_status 2 "render --recursve"
expect_stderr "unknown option '--recursve' for render; did you mean '--recursive'?" "render --recursve"
run help
expect_status 0 "nap help"
expect_stdout "Subcommands:" "nap help lists the commands"
run help render
expect_status 0 "nap help render"
expect_stdout "Usage: nap render [OPTIONS] INPUT..." "nap help render"
run help gallry
expect_status 2 "nap help gallry"
expect_stderr "did you mean 'gallery'?" "nap help gallry"
run
expect_status 2 "nap alone"
expect_stderr "give a command: info, objects, render, svg, gallery" "nap alone"

# --- 4. Folders alike: info and objects take them; render of a folder without -d hints.
run info tree
expect_status 0 "info of a folder"
expect_stdout "tree/a.nap" "info of a folder describes its .nap files"
run objects -r tree
expect_status 0 "objects -r of a folder"
expect_true "objects of a folder name each picture's file" \
  bash -c 'grep -q "^{\"file\":\"tree/a.nap\"" "$1" && grep -q "^{\"file\":\"tree/sub/b.nap\"" "$1"' \
  _ "$WORK/stdout"
run render tree
expect_status 2 "render of a folder without -d"
expect_stderr "nap: tree: is a directory; give -d OUTDIR to render the pictures in it" "render tree"

# --- 5. -o naming a folder: said before any work, for render and svg.
mkdir -p outdir
for cmd in render svg; do
  run $cmd tree/a.nap -o outdir
  expect_status 2 "$cmd -o FOLDER"
  expect_stderr "nap: outdir: is a directory; use -d outdir to write into it" "$cmd -o FOLDER"
  expect_true "$cmd -o FOLDER writes nothing" [ -z "$(ls -A outdir)" ]
done

# --- 6. An output folder nothing can be written in: said once, up front, with its cause.
as_user() { "$@"; }
if [ "$(id -u)" -eq 0 ]; then
  chmod 755 "$WORK"
  if setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
    as_user() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
  else
    as_user() { return 77; }
  fi
fi
mkdir -p ro && chmod 555 ro
as_user "$NAP" render -r tree -d ro >"$WORK/stdout" 2>"$WORK/stderr"
status=$?
if [ "$status" -ne 77 ] && [ ! -w ro -o "$(id -u)" -eq 0 ]; then
  expect_status 1 "render into a folder that cannot be written in"
  expect_true "the folder is named once, with the cause" \
    [ "$(grep -c "nap: ro: cannot write in the output folder: permission denied" "$WORK/stderr")" -eq 1 ]
  expect_true "no temporary file name in the message" bash -c '! grep -q "\.tmp" "$1"' _ "$WORK/stderr"
  expect_true "no summary repeats it" bash -c '! grep -q "failed:" "$1"' _ "$WORK/stdout"
  as_user "$NAP" render -r tree -d ro/new >"$WORK/stdout" 2>"$WORK/stderr"
  status=$?
  expect_status 1 "render into a folder that cannot be made"
  expect_stderr "nap: ro/new: cannot make the output folder: permission denied (in ro)" "-d ro/new"
  as_user "$NAP" gallery tree -o ro/gal >"$WORK/stdout" 2>"$WORK/stderr"
  status=$?
  expect_status 1 "a gallery into a folder that cannot be made"
  expect_stderr "permission denied (in ro)" "gallery -o ro/gal"
else
  echo "skipped the unwritable-folder case: cannot run nap as another user"
fi

# --- 7. An empty folder, or one with no .nap file: said, no success, nothing made.
run render empty -d out-empty
expect_status 1 "render of an empty folder"
expect_stderr "nap: empty: no .nap files in this folder" "render of an empty folder"
expect_true "no output folder is made for nothing" [ ! -e out-empty ]
run render other -d out-other
expect_status 1 "render of a folder without .nap files"
expect_stderr "1 file not named *.nap skipped (--any-name reads them)" "the hint names --any-name"
run gallery empty -o gal-empty
expect_status 1 "gallery of an empty folder"
expect_true "no empty gallery page" [ ! -e gal-empty/index.html ]
run info empty
expect_status 1 "info of an empty folder"

# --- 8. The default job count is the CPUs the process may run on.
if taskset -c 0 true 2>/dev/null; then
  taskset -c 0 "$NAP" render -q -r tree -d jobs1 >"$WORK/stdout" 2>"$WORK/stderr"
  status=$?
  expect_status 0 "render under taskset -c 0"
  expect_stdout "/s, -j 1)" "under taskset -c 0 the batch runs one job and says so"
else
  echo "skipped the affinity case: taskset cannot bind this process"
fi
expect_true "demo.sh takes NAP_JOBS, else the CPUs it may use" \
  grep -qF -- '-j "${NAP_JOBS:-$(nproc)}"' "$SRC/scripts/demo.sh"

# --- 9. The gallery: full-size pictures as render makes them; --size, --background, --smooth.
run gallery tree -r -o gal -q
expect_status 0 "gallery"
run render tree/a.nap -o rendered.png
expect_true "a full-size picture is the PNG render makes" cmp -s gal/pictures/a.png rendered.png
run gallery tree -o gal2 -q --size 320x250 --background white
expect_status 0 "gallery --size --background"
expect_true "--size sizes the full-size pictures" [ "$(png_size gal2/pictures/a.png)" = "320 250" ]
expect_true "--background paints them" \
  [ "$(python3 "$HERE/png_check.py" pixel gal2/pictures/a.png 0 0)" = "$(run render tree/a.nap --size 320x250 --background white -o w.png; python3 "$HERE/png_check.py" pixel w.png 0 0)" ]
run gallery tree -o gal3 -q --smooth
expect_status 0 "gallery --smooth"
run render tree/a.nap --smooth -o smooth.png
expect_true "--smooth paints them as render --smooth does" cmp -s gal3/pictures/a.png smooth.png
expect_true "the status line speaks to a visitor, not of its own checks" \
  bash -c '! grep -q "thumbnails shown" "$1" && grep -qF "click a thumbnail for the full-size picture" "$1"' \
  _ gal/index.html

# --- 10. A bad NAP_READING or NAP_PROFILE is refused as --reading bogus is.
NAP_READING=bogus "$NAP" info tree/a.nap >"$WORK/stdout" 2>"$WORK/stderr"
status=$?
expect_status 2 "NAP_READING=bogus"
expect_stderr "nap: NAP_READING='bogus' is not faithful or compatible" "NAP_READING=bogus"
NAP_PROFILE=vga "$NAP" info tree/a.nap >"$WORK/stdout" 2>"$WORK/stderr"
status=$?
expect_status 2 "NAP_PROFILE=vga"
NAP_READING=bogus "$NAP" info --reading compatible tree/a.nap >"$WORK/stdout" 2>"$WORK/stderr"
status=$?
expect_status 0 "--reading mends a bad NAP_READING"
expect_stdout "compatible" "... and reads compatibly"
expect_true "the filter's handling of NAP_READING is documented" \
  grep -qF 'NAP_READING=bogus' "$SRC/docs/filter.md"

# --- 11. Help, man page and completion.
run render --help
expect_stdout "--frames [N]" "--frames is shown as [N]"
expect_true "no validator text in the help" bash -c '! grep -q "INT:\[N in" "$1"' _ "$WORK/stdout"
run render --frames 0 tree/a.nap -o x.webp
expect_status 2 "--frames 0"
expect_true "one --frames: prefix" [ "$(grep -o -- "--frames:" "$WORK/stderr" | wc -l)" -eq 1 ]
run svg --help
expect_stdout "X.LDR_478 gives X.LDR_478.svg" "svg's --any-name names .svg"
expect_true "the man page's SYNOPSIS names each command's files" \
  bash -c 'sed -n "/^.SH SYNOPSIS/,/^.SH DESCRIPTION/p" "$1" | grep -q "fIFILE"' _ "$SRC/cli/nap.1"
expect_true "the man page's source is within 80 columns" \
  bash -c '! awk "length > 80" "$1" | grep -q .' _ "$SRC/cli/nap.1"
if command -v man >/dev/null 2>&1; then
  expect_true "the formatted man page is within 80 columns" \
    bash -c 'MANWIDTH=80 man -l "$1" 2>/dev/null | awk "length > 80 {bad = 1} END {exit bad}"' _ "$SRC/cli/nap.1"
fi
"$NAP" --completion bash >completion.bash
complete_words() {   # complete_words WORD...: what the completion offers after them
  bash -c 'source "$1"; shift; COMP_WORDS=(nap "$@"); COMP_CWORD=$#; _nap; echo "${COMPREPLY[*]}"' \
    _ "$WORK/completion.bash" "$@"
}
expect_true "completion after --reading" [ "$(complete_words render --reading "")" = "faithful compatible" ]
expect_true "completion after --format" [ "$(complete_words render --format "")" = "png webp svg" ]
expect_true "completion after --profile" [ "$(complete_words info --profile "")" = "plain prodigy" ]
expect_true "no file names after --size" [ -z "$(complete_words render --size "")" ]
run objects --help
expect_stdout "/usr/share/nap/schema" "the help says where the schemas are installed"
expect_true "the package recommends bash-completion" \
  grep -q "CPACK_DEBIAN_TOOL_PACKAGE_RECOMMENDS bash-completion" "$SRC/packaging/cpack_debian.cmake"

# --- 12. The filter's bound is named whole (it was cut at 56 characters): 400 calls of a
# macro of 100 POINTs in 1208 bytes, over the allowance of 32768 objects.
python3 - <<'EOF'
body = bytes.fromhex("26484040") * 100
open("bound.nap", "wb").write(bytes.fromhex("1B4021") + body + bytes.fromhex("1B45 1B2F7A") +
                              bytes.fromhex("1D21") * 400)
EOF
run info bound.nap
expect_stdout "limit met  objects over 32768 + 4 a byte (262144 at most)" "info names the bound whole"
run info --json bound.nap
expect_stdout '"limitsMet":["objects over 32768 + 4 a byte (262144 at most)"]' "info --json names it whole"
# A render, whose raster load shows no layers, names the bound too, from the load's findings.
for args in "render bound.nap -o bound.png" "render --frames 4 bound.nap -o bound.webp" \
            "svg bound.nap -o bound.svg" "render -q bound.nap -d rendered"; do
  run $args
  expect_stderr "warning: limit met: the drawing's object allowance is spent" "nap $args names the bound met"
done

# --- 13. The README says "as root, or with sudo"; a faithful line's kind is explained.
expect_true "the README says as root, or with sudo" grep -qF "as root, or with sudo" "$readme"
expect_true "the user guide says why a faithful line is a polygon" \
  bash -c 'tr "\n" " " <"$1" | grep -qF "a hairline is a \`polygon\` of two points"' _ "$SRC/docs/user-guide.md"

finish
