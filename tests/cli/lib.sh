# Shared by the tests/cli/*_test.sh scripts: sourced with the nap binary's path as $1.
# Each check prints a line on failure; finish prints the tally and sets the exit status.
set -u
NAP=${1:?usage: $0 PATH/TO/nap}
[ -x "$NAP" ] || { echo "not an executable: $NAP"; exit 1; }
NAP=$(cd "$(dirname "$NAP")" && pwd)/$(basename "$NAP")   # tests change folders
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SRC=${NAP_SOURCE_DIR:-$(cd "$HERE/../.." && pwd)}
SAMPLE=$SRC/examples/sample.nap
WORK=$(mktemp -d)
trap 'chmod -R u+rwx "$WORK" 2>/dev/null; rm -rf "$WORK"' EXIT
passed=0
failed=0

pass() { passed=$((passed + 1)); }
fail() { failed=$((failed + 1)); echo "FAIL: $*"; }

# run CMD...: runs nap with the arguments, keeping stdout, stderr and the exit status.
run() {
  "$NAP" "$@" >"$WORK/stdout" 2>"$WORK/stderr"
  status=$?
}

# expect_status WANT WHAT: the last run's exit status.
expect_status() {
  if [ "$status" -eq "$1" ]; then pass; else
    fail "$2: exit status $status, wanted $1"; sed 's/^/  stderr: /' "$WORK/stderr" | head -5
  fi
}

# find_browser: the first of the chromium browsers on PATH, in $browser ("" when none is).
find_browser() {
  browser=""
  for b in chromium chromium-browser google-chrome; do
    if command -v "$b" >/dev/null 2>&1; then browser=$b; return; fi
  done
}

# expect_stderr TEXT WHAT: the last run's stderr holds TEXT (a fixed string).
expect_stderr() {
  if grep -qF -- "$1" "$WORK/stderr"; then pass; else
    fail "$2: stderr lacks '$1'"; sed 's/^/  stderr: /' "$WORK/stderr" | head -5
  fi
}

expect_stdout() {
  if grep -qF -- "$1" "$WORK/stdout"; then pass; else
    fail "$2: stdout lacks '$1'"; sed 's/^/  stdout: /' "$WORK/stdout" | head -5
  fi
}

# expect_true WHAT CMD...: CMD succeeds.
expect_true() {
  local what=$1; shift
  if "$@"; then pass; else fail "$what"; fi
}

# png_size FILE: "WIDTH HEIGHT" from the IHDR, or nothing when FILE is not a PNG.
png_size() { python3 "$HERE/png_check.py" size "$1"; }

# png_decodes FILE: the whole image decodes (filters, sizes, IEND).
png_decodes() { python3 "$HERE/png_check.py" pixel "$1" 0 0 >/dev/null; }

# no_leftovers DIR: no temporary output files (".NAME.XXXX.tmp") below DIR.
no_leftovers() { [ -z "$(find "$1" -name '.*.tmp' 2>/dev/null)" ]; }

finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
  exit $?
}
