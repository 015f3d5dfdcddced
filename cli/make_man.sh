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
commands=(info render objects svg gallery text)

# roff-safe text: backslashes doubled, a leading '.' or "'" guarded.
roff() { sed -e 's/\\/\\e/g' -e "s/^\\([.']\\)/\\\\\\&\\1/"; }

{
  echo ".TH NAP 1 \"\" \"$version\" \"User Commands\""
  echo '.SH NAME'
  echo 'nap \- read NAPLPS pictures (.nap): render, export, list and describe them'
  echo '.SH SYNOPSIS'
  for c in "${commands[@]}"; do
    echo ".B nap $c"
    echo '.RI [ OPTIONS ]'
    echo '.br'
  done
  echo '.SH DESCRIPTION'
  # The first paragraph of the top-level help, up to the usage line.
  "$nap" --help | sed -n '1,/^Usage:/p' | sed '$d' | sed '/^$/d' | roff
  echo '.SH COMMANDS'
  for c in "${commands[@]}"; do
    echo ".SS nap $c"
    echo '.nf'
    "$nap" "$c" --help | grep -v "^Run 'nap COMMAND --help'" | roff
    echo '.fi'
  done
  echo '.SH ENVIRONMENT'
  echo '.TP'
  echo '.B NAP_READING'
  echo 'The reading of NAPLPS when no \-\-reading is given: faithful (the standard, as period'
  echo 'terminals drew it) or compatible. nap reads faithfully when it is unset. The filter'
  echo 'library itself reads it once per call of fltInfo or fltLoad, and reads compatibly unless'
  echo 'it is faithful, so a host opts in without any change to its requests.'
  echo '.TP'
  echo '.B NAP_PROFILE'
  echo 'The reception system of the pages in the faithful reading when no \-\-profile is given:'
  echo 'standard, or prodigy (a fixed 16\-colour palette that ignores palette loads). Unset, a'
  echo 'page that opens with the 8\-bit DOMAIN of default lengths (bytes A1 C8) is taken for'
  echo 'a Prodigy page.'
  echo '.TP'
  echo '.B NAP_PALETTE_BITS'
  echo 'The entry bits N (4 to 8) of the faithful reading'"'"'s colour map of 2^N entries when no'
  echo '\-\-palette\-bits is given; unset or out of range, 4 (16 entries, as a VGA screen held).'
  echo 'Prodigy pages keep their sixteen colours.'
  echo '.SH EXAMPLES'
  echo '.nf'
  echo 'nap info picture.nap'
  echo 'nap render picture.nap \-o picture.png'
  echo 'nap render picture.nap            # writes picture.png beside it'
  echo 'nap render \- \-o \- < picture.nap > picture.png'
  echo 'nap render picture.nap \-\-size 640 \-\-background white \-o small.png'
  echo 'nap svg picture.nap \-o \- \-\-scale 0.5 > half.svg'
  echo 'nap render \-r pictures/ \-d png/ \-j 4'
  echo 'nap objects picture.nap | head'
  echo 'nap objects *.nap > objects.jsonl'
  echo 'nap info \-\-json BY00A10M.LDR_478       # any name: read by its content'
  echo 'nap svg picture.nap \-o picture.svg'
  echo 'nap render \-\-frames 30 picture.nap \-o replay.webp'
  echo 'nap render picture.nap \-\-size 640x480 \-\-stretch \-\-dac 6 \-o screen.png'
  echo 'nap render \-\-frames 30 \-r pictures/ \-d replays/'
  echo 'nap render \-\-any\-name \-r prodigy/ \-d png/'
  echo 'nap gallery pictures/ \-o gallery/'
  echo 'nap render \-\-reading compatible picture.nap \-o as\-hosts\-see\-it.png'
  echo '.fi'
  echo '.SH FILES'
  echo 'docs/schema/objects.schema.json and docs/schema/info.schema.json in the source tree:'
  echo 'the JSON schemas of nap objects and nap info \-\-json.'
  echo '.SH LIMITS'
  echo 'Pictures up to 32767 pixels a side and 1 GiB of pixels (about 18900 x 18900); input'
  echo 'files up to 1 GiB.'
  echo '.SH EXIT STATUS'
  echo '0 when every picture went well, 1 when one failed, 2 for a wrong command line,'
  echo '128 + the signal number when interrupted (after an "interrupted" summary).'
} >"$out.tmp"
mv "$out.tmp" "$out"
