#!/usr/bin/env bash
# Runs the Windows host test under wine, for ctest (windows/CMakeLists.txt).
#   wine_run.sh prefix BUILD       makes the wine prefix BUILD/wineprefix once: the fixture,
#                                  so that wine's first start (about 10 s) is not timed
#   wine_run.sh host BUILD EXE     runs EXE there with the DLLs beside it
# Where wine is missing or cannot start, the fixture notes why and succeeds, and the host
# test prints the reason and exits 77, which ctest reports as skipped.
set -uo pipefail
mode=$1
build=$2
export WINEPREFIX="$build/wineprefix"
export WINEARCH=win32           # a 32-bit prefix: smaller, and all our programs are 32-bit
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="   # never offer to install Mono or Gecko
unset DISPLAY                   # console programs only; no window may open
why="$build/wine-unavailable.txt"

case "$mode" in
  prefix)
    rm -f "$why"
    if ! command -v wine >/dev/null || ! command -v wineboot >/dev/null; then
      echo "wine is not installed (scripts/install-deps.sh --test installs wine and wine32)" \
        | tee "$why"
      exit 0
    fi
    if [ -f "$WINEPREFIX/.nap-ready" ]; then
      echo "wine prefix ready: $WINEPREFIX"
      exit 0
    fi
    rm -rf "$WINEPREFIX"
    log="$build/wineboot.log"
    if timeout 300 wineboot -i >"$log" 2>&1 && timeout 120 wineserver -w; then
      touch "$WINEPREFIX/.nap-ready"
      echo "wine prefix made: $WINEPREFIX"
    else
      echo "wine cannot start here: wineboot failed (see $log): $(tail -n 3 "$log" | tr '\n' ' ')" \
        | tee "$why"
    fi
    exit 0
    ;;
  host)
    exe=$3
    if [ -f "$why" ]; then
      echo "SKIPPED: $(cat "$why")"
      exit 77
    fi
    cd "$(dirname "$exe")" || exit 1
    timeout 100 wine "$(basename "$exe")" | tee "$build/host_test.log"
    rc=${PIPESTATUS[0]}
    timeout 30 wineserver -w
    [ "$rc" = 124 ] && echo "FAIL: the host did not finish within 100 s"
    exit "$rc"
    ;;
  *)
    echo "usage: wine_run.sh prefix BUILD | host BUILD EXE" >&2
    exit 2
    ;;
esac
