#!/usr/bin/env bash
# Instruction counts (valgrind's callgrind) of the corpus figures: one pass of ParseNap over the
# preloaded corpus and one pass of the in-process table walk, and the whole processes of the
# floor program and of the vector load, with the start-up of each (no file loaded). Wall times
# on a shared machine move by tens of percent from run to run; these counts repeat to a few
# parts in a million, so they show what a change did. They are not times: a cache miss or a
# page fault counts as nothing here.
#
#   bench/instructions.sh [BIN_DIR [CORPUS_DIR]]
#
# BIN_DIR defaults to build/bench/bin (bench/run_all.sh builds it), CORPUS_DIR to
# ../shared/corpus beside the checkout. Skips with a message when valgrind is not installed.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${1:-$here/build/bench/bin}"
corpus="${2:-$here/../shared/corpus}"

if ! command -v valgrind >/dev/null; then
  echo "instructions.sh: valgrind is not installed (apt-get install valgrind); no counts" >&2
  exit 0
fi
if [[ ! -d "$corpus" ]]; then
  echo "instructions.sh: $corpus is absent; nothing to count" >&2
  exit 0
fi
for tool in parse_bench nap_floor nap_load_files; do
  [[ -x "$bin/$tool" ]] || { echo "instructions.sh: $bin/$tool is missing (build the bench preset)" >&2; exit 1; }
done
shopt -s nullglob
files=("$corpus"/*.nap)
(( ${#files[@]} > 0 )) || { echo "instructions.sh: no .nap files in $corpus" >&2; exit 0; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# Instructions callgrind collected for one command: "count COMMAND..." or, with a function
# name pattern first, only inside that function: "count -f PATTERN COMMAND...".
count() {
  local toggle=()
  if [[ "$1" == "-f" ]]; then
    toggle=(--toggle-collect="$2")
    shift 2
  fi
  valgrind --tool=callgrind --callgrind-out-file="$work/out" "${toggle[@]}" "$@" \
    >/dev/null 2>"$work/log" || true
  sed -n 's/.*Collected : \([0-9]*\).*/\1/p' "$work/log" | tail -n 1
}

# parse_bench runs each benchmark once under valgrind (one iteration already takes longer than
# the minimum time), and the toggles count exactly one pass.
parse=$(count -f '*ParseCorpusOnce*' "$bin/parse_bench" --benchmark_filter='BM_ParseCorpus$' \
  --benchmark_min_time=0.000001)
walk=$(count -f '*WalkCorpusOnce*' "$bin/parse_bench" --benchmark_filter='BM_TableWalkCorpus$' \
  --benchmark_min_time=0.000001)
floor=$(count "$bin/nap_floor" "${files[@]}")
vector=$(count "$bin/nap_load_files" --vector "${files[@]}")
floor0=$(count "$bin/nap_floor" /nonexistent)
vector0=$(count "$bin/nap_load_files" --vector /nonexistent)

echo "instructions (callgrind), corpus of ${#files[@]} files:"
awk -v parse="$parse" -v walk="$walk" -v floor="$floor" -v vector="$vector" \
    -v floor0="$floor0" -v vector0="$vector0" 'BEGIN {
  printf "  %-34s %13d\n", "table walk, in process", walk
  printf "  %-34s %13d  %6.1f x table walk\n", "ParseNap, in process", parse, parse / walk
  printf "  %-34s %13d  (start-up %d)\n", "floor program, whole process", floor, floor0
  printf "  %-34s %13d  %6.1f x floor  (start-up %d)\n", "vector load, whole process", vector,
         vector / floor, vector0
}'
