# Shared by the tests/desktop/*_test.sh scripts, which try our loaders in the desktop's own
# programs. Each check prints a line on failure; finish prints the tally and the exit status.
# Every program run is bounded by `bounded` (a hang fails the check, it never stalls the run).
set -u
HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
SRC=${NAP_SOURCE_DIR:-$(cd "$HERE/../.." && pwd)}
SHARED=${NAP_SHARED_DIR:-$SRC/../shared}
SAMPLE=$SRC/examples/sample.nap
COMPARE=$HERE/image_compare.py
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
passed=0
failed=0
pass() { passed=$((passed + 1)); }
fail() { failed=$((failed + 1)); echo "FAIL: $*"; }
skip() { echo "SKIP: $*"; exit 77; }
need() { command -v "$1" >/dev/null 2>&1 || skip "$1 is not installed (scripts/install-deps.sh --test installs $2)"; }

QUERY=${NAP_PIXBUF_QUERY_LOADERS:-/usr/lib/x86_64-linux-gnu/gdk-pixbuf-2.0/gdk-pixbuf-query-loaders}
SYSTEM_LOADERS=${NAP_PIXBUF_SYSTEM_LOADERS:-/usr/lib/x86_64-linux-gnu/gdk-pixbuf-2.0/2.10.0/loaders}

# private_desktop LOADER MIME.xml: only this environment sees the build tree's gdk-pixbuf
# module (a private loaders cache beside the system's loaders) and the MIME entry (a private
# database before the system's).
private_desktop() {
  bounded 60 "$QUERY" "$SYSTEM_LOADERS"/*.so "$(realpath "$1")" >"$WORK/loaders.cache" 2>/dev/null
  export GDK_PIXBUF_MODULE_FILE=$WORK/loaders.cache
  mkdir -p "$WORK/share/mime/packages"
  cp "$2" "$WORK/share/mime/packages/"
  bounded 60 update-mime-database "$WORK/share/mime" >/dev/null 2>&1 ||
    fail "update-mime-database refused $2"
  export XDG_DATA_DIRS=$WORK/share:/usr/share
}

# bounded SECONDS CMD...: CMD killed after SECONDS (exit status 124).
bounded() { local limit=$1; shift; timeout -k 5 "$limit" "$@"; }

# corpus_pages N: N pages spread over the shared corpus (one every len/N), none when absent.
corpus_pages() {
  [ -d "$SHARED/corpus" ] || return 0
  local all=("$SHARED"/corpus/*.nap) step
  step=$(( ${#all[@]} / $1 )); [ "$step" -ge 1 ] || step=1
  for ((i = 0; i < ${#all[@]}; i += step)); do echo "${all[$i]}"; done | head -n "$1"
}
no_corpus_note() {
  [ -d "$SHARED/corpus" ] ||
    echo "note: $SHARED/corpus is absent: corpus pages skipped, examples/sample.nap only"
}

# bad_inputs DIR: the pages no loader may stumble on: empty, random bytes, a truncated page,
# and text under a picture's name.
bad_inputs() {
  : >"$1/empty.nap"
  printf 'Not a picture\nbut a note with a .nap name\n' >"$1/text.nap"
  python3 -c 'import random, sys; random.seed(28); sys.stdout.buffer.write(bytes(random.randrange(256) for _ in range(4096)))' >"$1/random.nap"
  head -c $(( $(stat -c %s "$SAMPLE") * 3 / 5 )) "$SAMPLE" >"$1/truncated.nap"
}

# first_of_openings: a corpus page of each opening that the MIME entry knows.
first_of_openings() {
  [ -d "$SHARED/corpus" ] || return 0
  local page seen=" " head
  for page in "$SHARED"/corpus/*.nap; do
    head=$(head -c 2 "$page" | od -An -tx1 | tr -d ' ')
    case "$head" in a1c8|181b|181f|1fa4|bec4|1b31|1b2d) ;; *) continue ;; esac
    case "$seen" in *" $head "*) continue ;; esac
    seen="$seen$head "
    echo "$page"
  done
}

# reference NAP PAGE W H OUT: nap's own render of PAGE at W x H on the period screen.
reference() { bounded 60 "$1" render --stretch --size "$3x$4" "$2" -o "$5" 2>/dev/null; }

# expect_agree WHAT A B: A and B agree (colour within 64) on at least 99 % of pixels; the
# figures are appended to $WORK/agreement.
expect_agree() {
  local got
  got=$(python3 "$COMPARE" agree "$2" "$3") || { fail "$1: $got"; return; }
  echo "$got" >>"$WORK/agreement"
  if awk -v a="${got% *}" 'BEGIN { exit !(a >= 0.99) }'; then pass; else
    fail "$1: agrees on $got of the pixels (near, exact), wanted 0.99"
  fi
}

# agreement_summary LABEL: the least and the mean agreement of the pages compared.
agreement_summary() {
  [ -s "$WORK/agreement" ] || return 0
  awk -v label="$1" '{ n++; s += $1; e += $2; if (n == 1 || $1 < m) m = $1 }
    END { printf "%s: %d pages, agreement within 64: least %.4f, mean %.4f; exact: mean %.4f\n", label, n, m, s / n, e / n }' \
    "$WORK/agreement"
  rm -f "$WORK/agreement"
}

finish() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}
