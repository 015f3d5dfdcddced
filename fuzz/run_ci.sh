#!/usr/bin/env bash
# The deterministic fuzz run of CI: libFuzzer with a fixed seed and a fixed number of runs
# (capped in time so a slow machine still finishes), over the crafted seeds, the kept
# regressions and, when it lies beside the checkout, the shared corpus; then the replay of
# tests/regress/ and the seeds without libFuzzer.
#   bash fuzz/run_ci.sh BUILD_DIR      (a build with NAP_BUILD_FUZZ=ON, e.g. build/fuzz)
# NAP_FUZZ_RUNS and NAP_FUZZ_SECONDS change the budget (defaults 30000 runs, 240 s).
set -euo pipefail
build=$(cd "${1:?usage: run_ci.sh BUILD_DIR}" && pwd)
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${NAP_FUZZ_RUNS:-30000}
seconds=${NAP_FUZZ_SECONDS:-240}
fuzzer=$build/bin/nap_fuzz
replay=$build/bin/nap_fuzz_replay

# The corpus lives in the build tree only: the shared files are never copied into the project.
seeds=$build/fuzz-seeds
work=$build/fuzz-corpus
artifacts=$build/fuzz-artifacts
rm -rf "$seeds" "$work"
mkdir -p "$seeds" "$work" "$artifacts"
cp "$root"/fuzz/seeds/* "$seeds"/
find "$root/tests/regress" -maxdepth 1 -type f ! -name '.*' -exec cp {} "$seeds"/ \;
shared=$root/../shared/corpus
if [ -d "$shared" ]; then
  find "$shared" -maxdepth 1 -type f -name '*.nap' -exec cp {} "$seeds"/ \;
else
  echo "run_ci.sh: no shared corpus at $shared; fuzzing from the crafted seeds only"
fi
echo "run_ci.sh: $(ls "$seeds" | wc -l) seed inputs, $runs runs, at most $seconds s"

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
"$fuzzer" -seed=1 -runs="$runs" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
  -dict="$root/fuzz/nap.dict" -artifact_prefix="$artifacts/" -print_final_stats=1 \
  "$work" "$seeds"

"$replay" "$root/tests/regress" "$root/fuzz/seeds" 2>/dev/null

# The memory kernel's block contract in release mode, from an empty corpus: every input is a
# sequence of steps, so the fuzzer needs no seeds to reach every path of the allocator.
block_work=$build/block-corpus
rm -rf "$block_work"
mkdir -p "$block_work"
"$build/bin/block_fuzz" -seed=1 -runs="${NAP_BLOCK_FUZZ_RUNS:-20000}" -max_total_time=60 \
  -max_len=20000 -timeout=20 -artifact_prefix="$artifacts/" -print_final_stats=1 "$block_work"
