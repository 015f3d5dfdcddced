#!/usr/bin/env bash
# cli/nap.1 is the page that cli/make_man.sh makes from today's --help texts (refresh it with
# `cmake --build BUILD --target nap_man`), and man can format it. The page a build installs
# names the version that `nap --version` gives.
source "$(dirname "$0")/lib.sh"

bash "$SRC/cli/make_man.sh" "$NAP" "$WORK/nap.1" --source
expect_true "cli/nap.1 matches the --help texts (run the nap_man target)" \
  diff -u "$SRC/cli/nap.1" "$WORK/nap.1"
for c in info render objects svg gallery check; do
  expect_true "the man page has nap $c" grep -qx ".SS nap $c" "$WORK/nap.1"
done
bash "$SRC/cli/make_man.sh" "$NAP" "$WORK/build.1"
version=$("$NAP" --version)
expect_true "the build's page names '$version'" \
  grep -qxF ".TH NAP 1 \"\" \"$version\" \"User Commands\"" "$WORK/build.1"
expect_true "the source page names the project's version" \
  grep -qxF ".TH NAP 1 \"\" \"${version%%+*}\" \"User Commands\"" "$WORK/nap.1"
if command -v man >/dev/null 2>&1; then
  expect_true "man formats the page" bash -c 'MANWIDTH=80 man -l "$1" 2>/dev/null | grep -q "nap render"' _ "$WORK/nap.1"
fi
finish
