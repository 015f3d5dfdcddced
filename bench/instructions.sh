#!/usr/bin/env bash
# Instruction counts (valgrind's callgrind). First the scaling families of scaling_bench at
# their smallest and largest sizes (one load each): a count that grows with the size ratio
# shows a cost that is linear in the input, whatever the caches make of the times. Then the
# corpus figures: one pass of ParseNap over the preloaded corpus and one pass of the in-process
# table walk, and the whole processes of the floor program and of the vector load, with the
# start-up of each (no file loaded), and the vector load in the faithful reading with the share
# of it that its first walk (LearnColorMap, which learns the colour map) takes. Wall times on
# a shared machine move by tens of percent from run to run; these counts repeat to a few parts
# in a million, so they show what a change did. They are not times: a cache miss or a page fault counts as nothing here.
#
#   bench/instructions.sh [BIN_DIR [CORPUS_DIR]]
#
# BIN_DIR defaults to build/bench/bin (bench/run_all.sh builds it), CORPUS_DIR to
# ../shared/corpus beside the checkout. Skips with a message when valgrind is not installed,
# and the corpus figures when the corpus is absent.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bin="${1:-$here/build/bench/bin}"
corpus="${2:-$here/../shared/corpus}"

if ! command -v valgrind >/dev/null; then
  echo "instructions.sh: valgrind is not installed (apt-get install valgrind); no counts" >&2
  exit 0
fi
for tool in parse_bench scaling_bench nap_floor nap_load_files; do
  [[ -x "$bin/$tool" ]] || { echo "instructions.sh: $bin/$tool is missing (build the bench preset)" >&2; exit 1; }
done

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

# One load of a scaling family member (LoadOnce in scaling_bench), smallest against largest.
# The colour map's largest member (a map of 2^24 entries) takes minutes under valgrind, so its
# family is counted at 2^20 and 2^22 (4x).
echo "instructions (callgrind) of one vector load, smallest and largest of each scaling family:"
scale_pair() {
  local small=$1 large=$2 ratio=$3 a b
  a=$(count -f '*LoadOnce*' "$bin/scaling_bench" --benchmark_filter="^$small\$" --benchmark_min_time=0.000001)
  b=$(count -f '*LoadOnce*' "$bin/scaling_bench" --benchmark_filter="^$large\$" --benchmark_min_time=0.000001)
  awk -v s="$small" -v l="$large" -v a="$a" -v b="$b" -v r="$ratio" 'BEGIN {
    printf "  %-44s %14.0f\n  %-44s %14.0f  %6.2f x for %s x the size\n", s, a, l, b, (a > 0 ? b / a : 0), r
  }'
}
scale_pair 'BM_ScaleMixed/x:1' 'BM_ScaleMixed/x:16' 16
scale_pair 'BM_ScaleTextRun/MB:1' 'BM_ScaleTextRun/MB:16' 16
scale_pair 'BM_ScalePolyline/points:62500' 'BM_ScalePolyline/points:1000000' 16
scale_pair 'BM_ScaleColourMap/last:1048576/iterations:2' 'BM_ScaleColourMap/last:4194304/iterations:2' 4
echo

shopt -s nullglob
files=()
[[ -d "$corpus" ]] && files=("$corpus"/*.nap)
if (( ${#files[@]} == 0 )); then
  echo "instructions.sh: no .nap files in $corpus; no corpus counts" >&2
  exit 0
fi

# parse_bench runs each benchmark once under valgrind (one iteration already takes longer than
# the minimum time), and the toggles count exactly one pass.
parse=$(count -f '*ParseCorpusOnce*' "$bin/parse_bench" --benchmark_filter='BM_ParseCorpus$' \
  --benchmark_min_time=0.000001)
walk=$(count -f '*WalkCorpusOnce*' "$bin/parse_bench" --benchmark_filter='BM_TableWalkCorpus$' \
  --benchmark_min_time=0.000001)
floor=$(count "$bin/nap_floor" "${files[@]}")
vector=$(NAP_READING=compatible count "$bin/nap_load_files" --vector "${files[@]}")
faithful=$(NAP_READING=faithful count "$bin/nap_load_files" --vector "${files[@]}")
learning=$(NAP_READING=faithful count -f '*LearnColorMap*' "$bin/nap_load_files" --vector "${files[@]}")
floor0=$(count "$bin/nap_floor" /nonexistent)
vector0=$(count "$bin/nap_load_files" --vector /nonexistent)

echo "instructions (callgrind), corpus of ${#files[@]} files:"
awk -v parse="$parse" -v walk="$walk" -v floor="$floor" -v vector="$vector" \
    -v floor0="$floor0" -v vector0="$vector0" -v faithful="$faithful" -v learning="$learning" 'BEGIN {
  printf "  %-34s %13d\n", "table walk, in process", walk
  printf "  %-34s %13d  %6.1f x table walk\n", "ParseNap, in process", parse, parse / walk
  printf "  %-34s %13d  (start-up %d)\n", "floor program, whole process", floor, floor0
  printf "  %-34s %13d  %6.1f x floor  (start-up %d)\n", "vector load, whole process", vector,
         vector / floor, vector0
  printf "  %-34s %13d  %6.1f x the vector load\n", "the same, faithful reading", faithful,
         faithful / vector
  printf "  %-34s %13d  %6.3f of the faithful load\n", "  its walk learning the colours", learning,
         (faithful > 0 ? learning / faithful : 0)
}'
