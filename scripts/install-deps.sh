#!/usr/bin/env bash
# Installs the Debian 12 packages that building and testing need.
#   install-deps.sh          build + render (compiler, cairo, fonts, PNG/WebP, CLI parser)
#   install-deps.sh --test   also the test tools: GoogleTest, Google Benchmark, clang with
#                            sanitizer/libFuzzer runtimes, -m32 multilib, the mingw cross
#                            compiler with wine (i386 architecture) and chromium for the
#                            gallery check; dpkg-dev, man-db, zip and unzip for the Debian
#                            packages and the Windows archive; gdk-pixbuf, Qt 6 and Qt 5
#                            development files, Eye of GNOME, Gwenview, Xvfb and xwd for
#                            the desktop's loaders and their tests; rsvg-convert, PIL and
#                            numpy for the SVG's pixel checks. These are large (about
#                            2.5 GB).
set -euo pipefail
want_tests=0
[ "${1:-}" = "--test" ] && want_tests=1

run() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
export DEBIAN_FRONTEND=noninteractive

base=(cmake ninja-build g++ pkg-config libcairo2-dev libfontconfig1-dev fonts-dejavu-core
      libspng-dev zlib1g-dev libwebp-dev libcli11-dev python3 hershey-fonts-data
      xfonts-shinonome)
# g++-mingw-w64-i686-posix: the posix thread model (std::mutex) that windows/ builds with.
tests=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev llvm g++-multilib
       g++-mingw-w64-i686 g++-mingw-w64-i686-posix binutils-mingw-w64-i686 chromium python3
       valgrind dpkg-dev man-db zip unzip python3-jsonschema
       libgdk-pixbuf-2.0-dev libgdk-pixbuf2.0-bin shared-mime-info qt6-base-dev qtbase5-dev
       eog gwenview xvfb x11-apps dbus-daemon
       librsvg2-bin python3-pil python3-numpy time)

missing=()
for p in "${base[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
if [ "$want_tests" = 1 ]; then
  for p in "${tests[@]}"; do dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p"); done
  # wine runs the 32-bit Windows build's host test; it needs the i386 architecture.
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    run dpkg --add-architecture i386
    need_update=1
  fi
  dpkg -s wine32:i386 >/dev/null 2>&1 || missing+=(wine wine32:i386)
fi
if [ "${#missing[@]}" -gt 0 ]; then
  run apt-get update -q
  run apt-get install -y -q --no-install-recommends "${missing[@]}"
elif [ "${need_update:-0}" = 1 ]; then
  run apt-get update -q
fi
