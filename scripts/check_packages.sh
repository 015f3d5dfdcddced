#!/usr/bin/env bash
# The Debian packages, as CI checks them (step 7 of scripts/check.sh), from a build folder
# (default build/ci, which step 1 has built):
#   1. cpack -G DEB makes libnapfilter, nap and libnapfilter-dev in BUILD/packages, and the
#      desktop's naplps-gdk-pixbuf, qt6-naplps-image-plugin and qt5-naplps-image-plugin
#      where the build made their loaders;
#   2. apt-get installs them on this machine and the installed files are tried: nap
#      --version says the build's version, nap renders examples/sample.nap (the cairo painter
#      loaded from /usr/lib/naplps_filter), man -w finds the page, the completion is valid
#      bash, and a host built with pkg-config naplps_filter finds fltInfo and fltLoad; the
#      desktop's loaders work from the installed files alone (tests/desktop/*_test.sh
#      installed: gdk-pixbuf's loaders cache and the MIME database that the packages'
#      triggers updated, Qt's own plugin folders, eog and Gwenview);
#   3. the packages are purged again, also when a check fails, so the machine stays as it
#      was and later steps test the build tree; no file of theirs is left, nor an entry in
#      the loaders cache or the MIME database.
# Runs that share the machine take turns (one lock), so none removes another's packages.
#   check_packages.sh [BUILD]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build=$(cd "${1:-build/ci}" && pwd)
out=$build/packages
packages=(libnapfilter nap libnapfilter-dev)
desktop=()
[ -f "$build/plugins/gdk-pixbuf/libpixbufloader-naplps.so" ] && desktop+=(naplps-gdk-pixbuf)
[ -f "$build/plugins/qt6/imageformats/libqnaplps.so" ] && desktop+=(qt6-naplps-image-plugin)
[ -f "$build/plugins/qt5/imageformats/libqnaplps.so" ] && desktop+=(qt5-naplps-image-plugin)
packages+=("${desktop[@]}")

run() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
apt() { run env DEBIAN_FRONTEND=noninteractive apt-get -y -q -o DPkg::Lock::Timeout=600 "$@"; }

rm -rf "$out"
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
rm -rf "$out/_CPack_Packages"
debs=("$out"/*.deb)
echo "== packages"
for deb in "${debs[@]}"; do
  echo "   $(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"
done
[ "${#debs[@]}" -eq "${#packages[@]}" ] ||
  { echo "FAIL: wanted ${#packages[@]} packages (${packages[*]}), cpack made ${#debs[@]}"; exit 1; }
# What the nap package says of itself: the completion needs bash-completion, the schemas ship.
nap_deb=$(ls "$out"/nap_*.deb)
dpkg-deb -f "$nap_deb" Recommends | grep -qw bash-completion ||
  { echo "FAIL: the nap package does not recommend bash-completion"; exit 1; }
nap_files=$(dpkg-deb -c "$nap_deb")
for schema in objects info; do
  grep -q "/usr/share/nap/schema/$schema.schema.json$" <<<"$nap_files" ||
    { echo "FAIL: the nap package lacks /usr/share/nap/schema/$schema.schema.json"; exit 1; }
done

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

check_installed() {
  local work want got
  work=$(mktemp -d)
  want=$("$build/bin/nap" --version)
  got=$(/usr/bin/nap --version) || got="(nap --version failed)"
  echo "   /usr/bin/nap --version: $got"
  [ "$got" = "$want" ] || fail "the installed nap says '$got', the build '$want'"
  if /usr/bin/nap render "$root/examples/sample.nap" -o "$work/x.png" 2>"$work/stderr"; then
    size=$(python3 "$root/tests/cli/png_check.py" size "$work/x.png" || true)
    echo "   nap render examples/sample.nap: $size"
    [ "$size" = "1024 800" ] || fail "the installed nap rendered '$size', not 1024 800"
    [ ! -s "$work/stderr" ] || fail "the installed nap said: $(cat "$work/stderr")"
  else
    fail "the installed nap cannot render examples/sample.nap: $(cat "$work/stderr")"
  fi
  got=$(man -w nap 2>&1) || true
  echo "   man -w nap: $got"
  [ "$got" = /usr/share/man/man1/nap.1.gz ] || fail "man -w nap gave '$got'"
  zcat /usr/share/man/man1/nap.1.gz | grep -qF "\"$want\"" ||
    fail "the installed man page does not name '$want'"
  bash -n /usr/share/bash-completion/completions/nap || fail "the completion is not valid bash"
  if ldd /usr/bin/nap | grep -q 'not found'; then
    fail "nap misses libraries: $(ldd /usr/bin/nap)"
  fi
  ldd /usr/bin/nap | grep -qE '=> /usr/(bin/\.\./)?lib/naplps_filter/libnapfilter\.so ' ||
    fail "the installed nap does not load the filter from /usr/lib/naplps_filter"
  check_host "$work" || fail "a host built with pkg-config naplps_filter cannot load the filter"
  rm -rf "$work"
}

# A host as the -dev package means it: headers and kernels through pkg-config, the filter
# opened by its path.
check_host() {
  cat >"$1/host.cpp" <<'CPP'
#include <dlfcn.h>
#include <cstdio>
#include "kernels/corvane/corvane_host.h"
#include "platform/host_records.h"
int main(int, char** argv) {
  void* filter = dlopen(argv[1], RTLD_NOW);
  if (filter == nullptr || dlsym(filter, "fltInfo") == nullptr ||
      dlsym(filter, "fltLoad") == nullptr) {
    std::printf("%s\n", dlerror());
    return 1;
  }
  return 0;
}
CPP
  local libdir
  libdir=$(pkg-config --variable=libdir naplps_filter) &&
    g++ -std=c++20 "$1/host.cpp" -o "$1/host" $(pkg-config --cflags --libs naplps_filter) &&
    "$1/host" "$libdir/libnapfilter.so"
}

# The desktop's loaders from the installed files: the scripts of tests/desktop in their
# installed mode, with the readers built beside them.
check_desktop() {
  local env=(NAP_SOURCE_DIR="$root" NAP_DESKTOP_PAGES=8 NAP_DESKTOP_SHOTS="$out/shots")
  local pkg=" ${desktop[*]} "
  [ -f /usr/share/mime/packages/naplps.xml ] || fail "no /usr/share/mime/packages/naplps.xml"
  grep -qx image/naplps /usr/share/mime/types ||
    fail "the MIME database does not know image/naplps after the install"
  if [[ $pkg == *" naplps-gdk-pixbuf "* ]]; then
    [ -f /usr/share/thumbnailers/naplps.thumbnailer ] || fail "no naplps.thumbnailer installed"
    echo "== tests/desktop/pixbuf_test.sh installed"
    env "${env[@]}" bash tests/desktop/pixbuf_test.sh /usr/bin/nap "$build/bin/nap_pixbuf_read" \
      installed || fail "the installed gdk-pixbuf loader"
    echo "== tests/desktop/viewer_test.sh eog installed"
    env "${env[@]}" bash tests/desktop/viewer_test.sh /usr/bin/nap eog installed ||
      [ $? -eq 77 ] || fail "eog with the installed loader"
  fi
  for major in 6 5; do
    [[ $pkg == *" qt$major-naplps-image-plugin "* ]] || continue
    echo "== tests/desktop/qt_test.sh Qt $major installed"
    env "${env[@]}" bash tests/desktop/qt_test.sh /usr/bin/nap "$build/bin/nap_qt${major}_read" \
      installed || fail "the installed Qt $major plugin"
  done
  if [[ $pkg == *" qt5-naplps-image-plugin "* ]]; then
    echo "== tests/desktop/viewer_test.sh gwenview installed"
    env "${env[@]}" bash tests/desktop/viewer_test.sh /usr/bin/nap gwenview installed ||
      [ $? -eq 77 ] || fail "Gwenview with the installed plugin"
  fi
}

purge() { apt purge "${packages[@]}" >/dev/null 2>&1 || true; }

exec 9>/tmp/naplps_filter-packages.lock
flock 9
trap purge EXIT
echo "== apt-get install"
apt install --no-install-recommends "${debs[@]}" >"$out/apt.log" 2>&1 ||
  { cat "$out/apt.log"; exit 1; }
check_installed
check_desktop
# Every file the packages installed, to see that the purge leaves none.
files=$(dpkg -L "${packages[@]}" 2>/dev/null | while read -r f; do [ -d "$f" ] || echo "$f"; done)
purge
trap - EXIT
for p in "${packages[@]}"; do
  ! dpkg -s "$p" >/dev/null 2>&1 || fail "$p is still installed after the purge"
done
[ ! -e /usr/bin/nap ] || fail "/usr/bin/nap is still there after the purge"
left=$(while read -r f; do [ -z "$f" ] || [ ! -e "$f" ] || echo "$f"; done <<<"$files")
[ -z "$left" ] || fail "left after the purge: $left"
cache=/usr/lib/x86_64-linux-gnu/gdk-pixbuf-2.0/2.10.0/loaders.cache
! grep -q naplps "$cache" 2>/dev/null || fail "$cache still lists the NAPLPS loader after the purge"
! grep -qx image/naplps /usr/share/mime/types 2>/dev/null ||
  fail "the MIME database still knows image/naplps after the purge"
if [ "$failures" -gt 0 ]; then
  echo "$failures package check(s) failed"
  exit 1
fi
echo "package checks passed"
