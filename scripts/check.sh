#!/usr/bin/env bash
# The whole test suite, as CI runs it: installs what it needs, then
#   1. the normal build (gcc, warnings as errors) and every test through ctest;
#   2. the record layout checks compiled for 32 bits (-m32);
#   3. the suite again under AddressSanitizer + UndefinedBehaviorSanitizer (clang);
#   4. the concurrent-load tests under ThreadSanitizer;
#   5. a deterministic libFuzzer run over the seed corpus and the kept regressions;
#   6. the 32-bit Windows DLLs (mingw), their export/import check and the host test under wine;
#   7. the Debian packages of the step-1 build, installed, tried and removed again.
# Set NAP_CHECK_STEPS (e.g. "1 2") to run only some steps, NAP_JOBS to use fewer jobs.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=${NAP_JOBS:-$(nproc)}  # NAP_JOBS holds a shared machine to fewer jobs
steps=${NAP_CHECK_STEPS:-"1 2 3 4 5 6 7"}
want() { [[ " $steps " == *" $1 "* ]]; }
banner() { printf '\n=== %s ===\n' "$*"; }

banner "installing packages"
scripts/install-deps.sh --test

if want 1; then
  banner "1. build and test (gcc, -Werror)"
  cmake --preset ci >/dev/null
  cmake --build --preset ci -j "$jobs"
  ctest --preset ci -j "$jobs"
fi

if want 2; then
  banner "2. record layouts at 32 bits"
  g++ -std=c++20 -m32 -Wall -Wextra -Werror -I. -c platform/layout_checks.cpp -o /dev/null
  echo "32-bit layout checks compiled"
fi

if want 3; then
  banner "3. AddressSanitizer + UndefinedBehaviorSanitizer"
  cmake --preset asan-ubsan >/dev/null
  cmake --build --preset asan-ubsan -j "$jobs"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --preset asan-ubsan -j "$jobs"
fi

if want 4 && [ -f tests/tsan_tests.txt ]; then
  banner "4. ThreadSanitizer"
  cmake --preset tsan >/dev/null
  mapfile -t tsan_targets < tests/tsan_tests.txt
  cmake --build --preset tsan -j "$jobs" --target "${tsan_targets[@]}"
  for t in "${tsan_targets[@]}"; do
    for ledger in release debug; do
      TSAN_OPTIONS=halt_on_error=1 "build/tsan/bin/$t" --ledger=$ledger
    done
  done
fi

if want 5 && [ -f fuzz/CMakeLists.txt ]; then
  banner "5. fuzzing (deterministic run)"
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$jobs"
  bash fuzz/run_ci.sh "$root/build/fuzz"
fi

if want 6 && [ -f windows/check.sh ]; then
  banner "6. 32-bit Windows DLLs"
  bash windows/check.sh
fi
if want 7 && [ -f scripts/check_packages.sh ]; then
  banner "7. Debian packages"
  cmake --preset ci >/dev/null
  cmake --build --preset ci -j "$jobs"
  bash scripts/check_packages.sh build/ci
fi
banner "all checks passed"
