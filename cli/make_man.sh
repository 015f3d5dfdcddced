#!/usr/bin/env bash
# Writes the nap(1) man page from the --help texts of nap and of each of its commands, so
# the page never says other than the tool:  make_man.sh PATH/TO/nap OUT.1
set -euo pipefail
nap=${1:?usage: make_man.sh PATH/TO/nap OUT.1}
out=${2:?usage: make_man.sh PATH/TO/nap OUT.1}
commands=(info render objects svg gallery)

# roff-safe text: backslashes doubled, a leading '.' or "'" guarded.
roff() { sed -e 's/\\/\\e/g' -e "s/^\\([.']\\)/\\\\\\&\\1/"; }

{
  echo '.TH NAP 1 "" "nap 0.1.0" "User Commands"'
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
  echo '.SH EXAMPLES'
  echo '.nf'
  echo 'nap info picture.nap'
  echo 'nap render picture.nap \-o picture.png'
  echo 'nap render \-r pictures/ \-d png/ \-j 4'
  echo 'nap objects picture.nap | head'
  echo 'nap svg picture.nap \-o picture.svg'
  echo 'nap render \-\-frames 30 picture.nap \-o replay.webp'
  echo 'nap render picture.nap \-\-size 640x480 \-\-stretch \-\-dac 6 \-o screen.png'
  echo 'nap gallery pictures/ \-o gallery/'
  echo '.fi'
  echo '.SH EXIT STATUS'
  echo '0 when every picture went well, 1 when one failed, 2 for a wrong command line.'
} >"$out.tmp"
mv "$out.tmp" "$out"
