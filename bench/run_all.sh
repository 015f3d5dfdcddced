#!/usr/bin/env bash
# Builds the bench preset (Release, allocation ledger in its release mode) and prints every
# performance figure: parse throughput per instruction class and over the corpus, the operand
# decoders, raster loads per size, scaling ratios, peak memory per mode, and the whole-process
# comparison over the corpus (bench/compare.sh), then the instruction counts of the corpus figures
# (bench/instructions.sh; repeatable where wall times are not, skipped without valgrind).
#
#   bench/run_all.sh [--quick]      --quick: shorter benchmark runs, 3 whole-process runs
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$here"
min_time=0.5
runs=5
if [[ "${1:-}" == "--quick" ]]; then
  min_time=0.1
  runs=3
fi

cmake --preset bench >/dev/null
cmake --build --preset bench
bin="$here/build/bench/bin"

section() { printf '\n== %s ==\n' "$1"; }

echo "machine: $(nproc) cores, $(uname -m); $(grep -m1 'model name' /proc/cpuinfo 2>/dev/null | cut -d: -f2- | sed 's/^ *//')"
section "Peak memory per load mode (counted by the debug ledger)"
"$bin/nap_memory_check"
section "Parse throughput (ParseNap over preloaded memory files), decoders, table walk"
"$bin/parse_bench" --benchmark_min_time="$min_time"
section "Raster loads (parse, paint, DeliverRows into a discarding callback)"
"$bin/raster_bench" --benchmark_min_time="$min_time"
section "Scaling of vector loads"
"$bin/scaling_bench" --benchmark_min_time="$min_time"
section "Whole processes over the corpus"
"$here/bench/compare.sh" "$bin" "$here/../shared/corpus" "$runs"
section "Instruction counts (callgrind)"
"$here/bench/instructions.sh" "$bin" "$here/../shared/corpus"
