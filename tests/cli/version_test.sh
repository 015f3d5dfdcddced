#!/usr/bin/env bash
# One version everywhere: `nap --version`, the build string the filter carries, the project's
# version in CMakeLists.txt and the checkout's commit; and cmake/nap_version.cmake falls back
# to the project's version outside a checkout (a source tarball, one unpacked inside another
# repository, no git at all).
source "$(dirname "$0")/lib.sh"
BIN=$(dirname "$NAP")

base=$(sed -n 's/^project(naplps_filter VERSION \([0-9.]*\) .*/\1/p' "$SRC/CMakeLists.txt")
line=$("$NAP" --version)
version=${line#nap }
expect_true "nap --version is 'nap VERSION' ($line)" \
  grep -qE '^nap [0-9]+\.[0-9]+\.[0-9]+(\+git[0-9]+\.g[0-9a-f]{7,}(\.dirty)?)?$' <<<"$line"
expect_true "the version $version starts with the project's $base" \
  test "${version%%+*}" = "$base"

if command -v readelf >/dev/null; then
  expect_true "libnapfilter.so carries 'naplps_filter $version'" \
    bash -c 'readelf -p nap_build "$1" | grep -qF "naplps_filter $2"' _ "$BIN/libnapfilter.so" \
    "$version"
fi

if command -v git >/dev/null && git -C "$SRC" rev-parse --show-toplevel >/dev/null 2>&1 &&
   [[ $version == *+git* ]]; then
  head=$(git -C "$SRC" rev-parse --short=7 HEAD)
  expect_true "the version names the commit $head (built from a checkout)" \
    grep -qF ".g$head" <<<"$version"
fi

# describe DIR [env...]: the version the script gives for sources in DIR.
cmake=$(command -v cmake)
describe() {
  local dir=$1; shift
  env "$@" "$cmake" -DNAP_SOURCE_DIR="$dir" -DNAP_BASE_VERSION=7.8.9 \
    -DNAP_VERSION_DIR="$WORK/out" -P "$SRC/cmake/nap_version.cmake" &&
    cat "$WORK/out/nap_version.txt"
}
mkdir -p "$WORK/tarball"
expect_true "outside a checkout: the project's version" \
  test "$(describe "$WORK/tarball")" = 7.8.9
expect_true "the header holds the same" \
  grep -qx '#define NAP_VERSION "7.8.9"' "$WORK/out/nap_version.h"
expect_true "without git: the project's version" \
  test "$(describe "$SRC" PATH=/nonexistent)" = 7.8.9
if command -v git >/dev/null; then
  repo=$WORK/repo
  mkdir -p "$repo/unpacked"
  git -C "$repo" init -q
  git -C "$repo" -c user.name=t -c user.email=t@t commit -q --allow-empty -m one
  expect_true "a tarball unpacked inside another repository: the project's version" \
    test "$(describe "$repo/unpacked")" = 7.8.9
  got=$(describe "$repo")
  expect_true "a checkout without tags: 7.8.9+git1.gHASH ($got)" \
    grep -qE '^7\.8\.9\+git1\.g[0-9a-f]{7}$' <<<"$got"
  git -C "$repo" tag v7.8.9
  expect_true "a clean checkout at the tag v7.8.9: 7.8.9" test "$(describe "$repo")" = 7.8.9
  echo x >"$repo/file" && git -C "$repo" add file
  got=$(describe "$repo")
  expect_true "changed files: .dirty ($got)" \
    grep -qE '^7\.8\.9\+git0\.g[0-9a-f]{7}\.dirty$' <<<"$got"
  git -C "$repo" -c user.name=t -c user.email=t@t commit -q -m two
  got=$(describe "$repo")
  expect_true "one commit after the tag: 7.8.9+git1.gHASH ($got)" \
    grep -qE '^7\.8\.9\+git1\.g[0-9a-f]{7}$' <<<"$got"
fi
finish
