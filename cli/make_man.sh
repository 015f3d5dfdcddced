#!/usr/bin/env bash
# Writes the nap(1) man page from the --help texts of nap and of each of its commands, so
# the page never says other than the tool:  make_man.sh PATH/TO/nap OUT.1 [--source]
# The page names the version that `nap --version` gives; with --source only the project's
# version before any "+git..." of the build, as the page kept in the sources (cli/nap.1) does,
# so that it does not change with every commit. Builds install the page of their own version.
set -euo pipefail
usage="usage: make_man.sh PATH/TO/nap OUT.1 [--source]"
nap=${1:?$usage}
out=${2:?$usage}
version=$("$nap" --version)
[ "${3:-}" = --source ] && version=${version%%+*}
# The commands as nap lists them, so a command added to nap is in the page without more ado.
mapfile -t commands < <("$nap" --help | sed -n '/^Subcommands:/,/^$/p' | awk 'NR > 1 && /^  [a-z]/ {print $1}')

# One command's --help as man text: its description and usage filled, each option a tagged
# paragraph, every source line within 78 columns (man fills them to the reader's width).
help_page() {
  awk '
    function esc(t) { gsub(/\\/, "\\e", t); gsub(/-/, "\\-", t); return t }
    function text(t,   n, i, w, line) {
      n = split(esc(t), w, / +/); line = ""
      for (i = 1; i <= n; i++) {
        if (w[i] == "") continue
        if (line != "" && length(line) + 1 + length(w[i]) > 78) { emit(line); line = w[i] }
        else line = line == "" ? w[i] : line " " w[i]
      }
      if (line != "") emit(line)
    }
    function emit(l) { if (l ~ /^[.\047]/) l = "\\&" l; print l }
    function flush() { if (tag != "") { print ".TP"; print ".B " esc(tag); text(desc) } tag = ""; desc = "" }
    /^Run .nap help/ { next }
    /^Usage: / { flush(); print ".PP"; text($0); next }
    /^(Positionals|Options|Subcommands):$/ { flush(); print ".PP"; print ".I " $0; next }
    /^$/ { next }
    /^  [^ ]/ {
      flush(); line = substr($0, 3)
      cut = match(line, /  +/)
      if (cut) { tag = substr(line, 1, cut - 1); desc = substr(line, cut + RLENGTH) }
      else { tag = line; desc = "" }
      next
    }
    /^   +/ && tag != "" { sub(/^ +/, ""); desc = desc " " $0; next }
    { flush(); text($0) }
    END { flush() }
  '
}

{
  echo ".TH NAP 1 \"\" \"$version\" \"User Commands\""
  echo '.SH NAME'
  echo 'nap \- read NAPLPS pictures (.nap): render, export, list and describe them'
  echo '.SH SYNOPSIS'
  for c in "${commands[@]}"; do
    # "Usage: nap render [OPTIONS] INPUT..." -> .B nap render, then the words it takes
    args=$("$nap" "$c" --help | sed -n "s/^Usage: nap $c //p")
    echo ".B nap $c"
    echo "$args" | sed -e 's/\[OPTIONS\]/[\\fIOPTIONS\\fR]/' -e 's/\b\([A-Z][A-Z]*\)\(\.\.\.\)\?$/\\fI\1\\fR\2/'
    echo '.br'
  done
  echo '.B nap help'
  echo '[\fICOMMAND\fR]'
  echo '.SH DESCRIPTION'
  # The first paragraph of the top-level help, up to the usage line.
  "$nap" --help | sed -n '1,/^Usage:/p' | sed '$d' | sed '/^$/d' | help_page
  cat <<'PAGE'
.PP
\fBnap help\fR \fICOMMAND\fR (or \fBnap\fR \fICOMMAND\fR \fB\-\-help\fR)
prints the options of one command; a mistyped command or option is answered
with the nearest one.
PAGE
  echo '.SH COMMANDS'
  for c in "${commands[@]}"; do
    echo ".SS nap $c"
    "$nap" "$c" --help | help_page
  done
  cat <<'PAGE'
.SH ENVIRONMENT
.TP
.B NAP_READING
The reading of NAPLPS when no \-\-reading is given: faithful (the standard, as
period terminals drew it) or compatible. nap reads faithfully when it is
unset, and refuses any other value (exit 2) as it refuses \-\-reading bogus.
The filter library itself reads the variable once per call of fltInfo or
fltLoad and reads compatibly unless it is exactly faithful (an unknown value
too), so a host opts in without any change to its requests.
.TP
.B NAP_PROFILE
The reception system of the pages in the faithful reading when no \-\-profile
is given: plain (NAPLPS alone), or prodigy (a fixed 16\-colour palette that
ignores palette loads); standard, plain's old name, is taken too. Unset, a
page that opens with the 8\-bit DOMAIN of default lengths (bytes A1 C8) is
taken for a Prodigy page. nap refuses any other value (exit 2).
.TP
.B NAP_PALETTE_BITS
The entry bits N (4 to 8) of the faithful reading's colour map of 2^N entries
when no \-\-palette\-bits is given; unset or out of range, 4 (16 entries, as a
VGA screen held). Prodigy pages keep their sixteen colours.
.SH EXAMPLES
.nf
nap info picture.nap
nap render picture.nap \-o picture.png
nap render picture.nap            # writes picture.png beside it
nap render \- \-o \- < picture.nap > picture.png
nap render picture.nap \-\-size 640 \-\-background white \-o small.png
nap svg picture.nap \-o \- \-\-scale 0.5 > half.svg
nap render \-r pictures/ \-d png/ \-j 4
nap objects picture.nap | head
nap objects *.nap > objects.jsonl
nap info \-\-json BY00A10M.LDR_478       # any name: read by its content
nap svg picture.nap \-o picture.svg
nap render \-\-frames 30 picture.nap \-o replay.webp
nap render picture.nap \-\-size 640x480 \-\-stretch \-\-dac 6 \-o screen.png
nap render \-\-frames 30 \-r pictures/ \-d replays/
nap render \-\-any\-name \-r prodigy/ \-d png/
nap gallery pictures/ \-o gallery/
nap render \-\-reading compatible picture.nap \-o as\-hosts\-see\-it.png
.fi
.SH FILES
/usr/share/nap/schema/objects.schema.json and info.schema.json
(PREFIX/share/nap/schema for an install of another prefix, docs/schema in the
sources): the JSON schemas of nap objects and nap info \-\-json.
.SH LIMITS
Pictures of at most 32767 pixels a side and 268435456 pixels in all (16384 x
16384, or 32767 x 8192), the imaging kernel's 1 GiB of 4\-byte pixels; a
larger \-\-size is refused (exit 2) before any file is read. Input files up to
1 GiB.
.SH EXIT STATUS
0 when every picture went well, 1 when one failed, 2 for a wrong command line,
128 + the signal number when interrupted (after an "interrupted" summary).
PAGE
} >"$out.tmp"
mv "$out.tmp" "$out"
