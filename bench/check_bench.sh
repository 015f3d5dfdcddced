#!/usr/bin/env bash
# The verdicts' cost, as whole-process wall times (median of RUNS runs each):
#   - `nap render` and `nap info` of random bytes of 1, 20 and 100 MB, refused from a 64 KiB
#     sample: the time stays flat whatever the size (the aim: under 1 s);
#   - `nap check` of the whole corpus in both readings;
#   - `nap render` of the corpus to PNG files, which now listens to the findings while it loads.
#
#   bench/check_bench.sh [NAP [CORPUS_DIR [RUNS]]]
#
# NAP defaults to build/bench/bin/nap, CORPUS_DIR to ../shared/corpus beside the checkout.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
nap="${1:-$here/build/bench/bin/nap}"
corpus="${2:-$here/../shared/corpus}"
runs="${3:-5}"
[[ -x "$nap" ]] || { echo "check_bench.sh: $nap is missing (build the bench preset)" >&2; exit 1; }
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# median_ms CMD...: the median wall time of runs runs of CMD, in milliseconds.
median_ms() {
  local times=()
  for ((i = 0; i < runs; i++)); do
    local start end
    start=$(date +%s%N)
    "$@" >/dev/null 2>&1 || true
    end=$(date +%s%N)
    times+=($(((end - start) / 1000000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

printf '%-44s %8s\n' "command" "ms"
for mb in 1 20 100; do
  head -c $((mb * 1000000)) /dev/urandom >"$scratch/random$mb.nap"
  printf '%-44s %8s\n' "render, $mb MB of random bytes (refused)" \
    "$(median_ms "$nap" render "$scratch/random$mb.nap" -o "$scratch/out.png")"
  printf '%-44s %8s\n' "info, $mb MB of random bytes (refused)" \
    "$(median_ms "$nap" info "$scratch/random$mb.nap")"
done
if [[ -d "$corpus" ]]; then
  for reading in faithful compatible; do
    printf '%-44s %8s\n' "check of the corpus, $reading" \
      "$(median_ms "$nap" check --reading "$reading" "$corpus")"
  done
  printf '%-44s %8s\n' "render of the corpus to PNG (-j 4)" \
    "$(median_ms "$nap" render -q -j 4 --force -d "$scratch/png" "$corpus")"
else
  echo "check_bench.sh: $corpus is absent; the corpus figures are left out" >&2
fi
