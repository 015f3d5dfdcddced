#!/usr/bin/env bash
# `cmake --install` of the build that holds this nap, into a folder that is then moved: the
# installed nap still finds the filter and its kernels (relative RPATH), paints through the
# cairo module that libvextrel loads from its own folder, says the build's version, and its
# man page, completion and host headers are in place.
source "$(dirname "$0")/lib.sh"
BUILD=$(cd "$(dirname "$NAP")/.." && pwd)
[ -f "$BUILD/cmake_install.cmake" ] || { echo "SKIP: $BUILD has no install rules"; exit 77; }

cmake --install "$BUILD" --prefix "$WORK/first" >"$WORK/install.log" 2>&1
expect_true "cmake --install succeeds" test $? -eq 0
mv "$WORK/first" "$WORK/moved"
P=$WORK/moved
for f in bin/nap lib/naplps_filter/libnapfilter.so lib/naplps_filter/libcorvane.so \
         lib/naplps_filter/libvextrel.so lib/naplps_filter/libvextrel_cairo.so \
         share/man/man1/nap.1.gz share/bash-completion/completions/nap \
         include/naplps_filter/platform/host_records.h lib/pkgconfig/naplps_filter.pc \
         share/doc/nap/LICENSE share/doc/libnapfilter/NOTICE share/doc/nap/copyright \
         share/nap/schema/objects.schema.json share/nap/schema/info.schema.json; do
  expect_true "installed: $f" test -s "$P/$f"
done
if command -v readelf >/dev/null; then
  expect_true "nap's RUNPATH is \$ORIGIN/../lib/naplps_filter" \
    bash -c 'readelf -d "$1" | grep -qF "[\$ORIGIN/../lib/naplps_filter]"' _ "$P/bin/nap"
  expect_true "the libraries hold no path into the build" \
    bash -c '! readelf -d "$@" | grep -F "$0"' "$BUILD" "$P"/lib/naplps_filter/*.so
fi
expect_true "the moved nap says the build's version" \
  test "$("$P/bin/nap" --version)" = "$("$NAP" --version)"
"$P/bin/nap" render "$SAMPLE" -o "$WORK/x.png" >"$WORK/stdout" 2>"$WORK/stderr"
status=$?
expect_status 0 "the moved nap renders the sample"
expect_true "it paints (the cairo module found beside libvextrel.so): 1024 800" \
  test "$(png_size "$WORK/x.png")" = "1024 800"
expect_true "and says nothing on stderr" test ! -s "$WORK/stderr"
if command -v man >/dev/null; then
  expect_true "man -w finds the page" \
    test "$(MANPATH="$P/share/man" man -w nap)" = "$P/share/man/man1/nap.1.gz"
fi
expect_true "the installed page names the build's version" \
  bash -c 'zcat "$1" | grep -qF "\"$2\""' _ "$P/share/man/man1/nap.1.gz" "$("$NAP" --version)"
expect_true "the installed completion is valid bash" \
  bash -n "$P/share/bash-completion/completions/nap"
finish
