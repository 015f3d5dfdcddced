#!/usr/bin/env bash
# Builds the bench preset (Release, allocation ledger in its release mode) and prints every
# performance figure: parse throughput per instruction class and over the corpus, the operand
# decoders, raster loads per size, scaling ratios, peak memory per mode and the worst memory
# per input byte of hostile inputs (nap_hostile_bench), RowCopy against plain
# copies of the same rows, and the whole-process comparison over the corpus (bench/compare.sh,
# with the PNG floor), the verdicts' cost (bench/check_bench.sh), then the instruction counts
# of the corpus figures (bench/instructions.sh; repeatable where wall times are not, skipped
# without valgrind), and last the ratios of this one run side by side.
#
#   bench/run_all.sh [--quick]      --quick: shorter benchmark runs, 3 whole-process runs
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
min_time=0.5
runs=5
mutants=1000
if [[ "${1:-}" == "--quick" ]]; then
  min_time=0.1
  runs=3
  mutants=200
fi

cmake --preset bench >/dev/null
cmake --build --preset bench
bin="$here/build/bench/bin"

section() { printf '\n== %s ==\n' "$1"; }
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

echo "machine: $(nproc) cores, $(uname -m); $(grep -m1 'model name' /proc/cpuinfo 2>/dev/null | cut -d: -f2- | sed 's/^ *//')"
section "Peak memory per load mode (counted by the debug ledger)"
"$bin/nap_memory_check"
section "Memory of hostile inputs (crafted and mutated files, each load in a process of its own)"
"$bin/nap_hostile_bench" --mutants "$mutants" | tee "$scratch/hostile.txt"
section "Parse throughput (ParseNap over preloaded memory files), decoders, table walk"
"$bin/parse_bench" --benchmark_min_time="$min_time"
section "Raster loads (parse, paint, DeliverRows into a discarding callback)"
"$bin/raster_bench" --benchmark_min_time="$min_time"
section "Scaling of vector loads"
"$bin/scaling_bench" --benchmark_min_time="$min_time"
section "RowCopy against memcpy of the same rows (medians of 5, benchmarks interleaved)"
"$bin/rowcopy_bench" --benchmark_min_time="$min_time" --benchmark_repetitions=5 \
  --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true \
  --benchmark_out="$scratch/rowcopy.csv" --benchmark_out_format=csv
# name,iterations,real_time,... one line per aggregate; the medians of each width side by side.
# The 17-pixel rows show the fixed cost of a call, which a copy of 51 bytes hardly has; the aim
# is for rows of pictures of real size.
rowcopy_ratios() {
  awk -F, '
    $1 ~ /_median"$/ {
      name = $1; gsub(/"/, "", name); sub(/_median$/, "", name)
      split(name, part, "/"); t[part[1] "/" part[2]] = $3
    }
    END {
      split("1024x800 17x800 4096x800", size, " ")
      for (w = 0; w < 3; ++w) {
        k = "/width:" w
        note = w == 1 ? " (the fixed cost of a call)" : " (aim: at most 1.5)"
        printf "  RowCopy / memcpy of the delivered bytes, %-9s %5.2f%s\n", size[w + 1],
               t["BM_RowCopy" k] / t["BM_MemcpyDeliveredBytes" k], note
        printf "  RowCopy / memcpy of the stored bytes,    %-9s %5.2f\n", size[w + 1],
               t["BM_RowCopy" k] / t["BM_MemcpyStoredBytes" k]
      }
    }' "$scratch/rowcopy.csv"
}
rowcopy_ratios
section "Whole processes over the corpus"
"$here/bench/compare.sh" "$bin" "$here/../shared/corpus" "$runs" | tee "$scratch/compare.txt"
section "Verdicts: random bytes refused from a sample, nap check over the corpus"
"$here/bench/check_bench.sh" "$bin/nap" "$here/../shared/corpus" "$runs"
section "Instruction counts (callgrind)"
"$here/bench/instructions.sh" "$bin" "$here/../shared/corpus"
section "Ratios from this run"
grep -E "render( replacing)? / \(raster" "$scratch/compare.txt" | sed 's/^ */  nap /' ||
  echo "  (no corpus: no render ratio)"
grep -E "vector load / floor|faithful / compatible" "$scratch/compare.txt" | sed 's/^ */  /' ||
  echo "  (no corpus: no vector load or faithful ratios)"
# The worst memory of a load per input byte above an empty file's, inputs of 4 KiB or more.
awk '/^worst of the inputs/ { on = 1; next }
     on && $1 == "heap" { printf "  hostile input, heap bytes per input byte, %s %s: %s\n", $2, $3, $4 }
     /^ceiling:/ { sub(/^ceiling: /, ""); print "  ceiling: " $0 }' "$scratch/hostile.txt"
rowcopy_ratios | grep -E "1024x800"
