#!/usr/bin/env bash
# write_output.sh OUT CMD...: CMD's standard output into OUT, whole or not at all.
set -euo pipefail
out=$1
shift
"$@" >"$out.tmp"
mv "$out.tmp" "$out"
