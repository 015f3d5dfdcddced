#!/usr/bin/env bash
# Every library that nap and the filter load (ldd of nap and of the four libraries beside it)
# is named in NOTICE with its licence, so no dependency ships unacknowledged. NOTICE names
# each by its file name (libcairo.so.2); the check compares the names up to ".so".
source "$(dirname "$0")/lib.sh"
BIN=$(dirname "$NAP")
NOTICE=$SRC/NOTICE
expect_true "LICENSE is there" test -s "$SRC/LICENSE"
expect_true "NOTICE is there" test -s "$NOTICE"
command -v ldd >/dev/null || { echo "SKIP: no ldd"; exit 77; }

# "NAME.so" of every library in the closure of the given files, one a line.
linked() {
  for f in "$@"; do ldd "$f"; done |
    awk '$1 != "linux-vdso.so.1" && $1 ~ /\.so/ {
           n = $1; sub(/.*\//, "", n); sub(/\.so.*/, ".so", n); print n }' |
    sort -u
}
named=$(grep -oE '[A-Za-z0-9_+-]+\.so(\.[0-9]+)*' "$NOTICE" | sed 's/\.so.*/.so/' | sort -u)
libs=$(linked "$NAP" "$BIN"/libnapfilter.so "$BIN"/libcorvane.so "$BIN"/libvextrel.so \
  "$BIN"/libvextrel_cairo.so)
expect_true "ldd found libraries" test -n "$libs"
for lib in $libs; do
  expect_true "NOTICE names $lib (linked by nap or the filter)" grep -qxF "$lib" <<<"$named"
done
finish
