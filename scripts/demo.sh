#!/usr/bin/env bash
# Installs the build packages, builds the release tools and renders the sample picture.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release -DNAP_BUILD_TESTS=OFF >/dev/null
# NAP_JOBS=N builds with N jobs; by default, as many as the CPUs this shell may use (nproc
# counts those, not all the machine has).
cmake --build --preset release -j "${NAP_JOBS:-$(nproc)}"
build/release/bin/nap render examples/sample.nap -o sample.png
build/release/bin/nap info examples/sample.nap
echo "wrote $(pwd)/sample.png"
echo "nap is $(pwd)/build/release/bin/nap: run it from there, or add that folder to PATH:"
echo "  export PATH=\"$(pwd)/build/release/bin:\$PATH\"; nap help"
