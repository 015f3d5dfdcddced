#!/usr/bin/env bash
# Installs the build packages, builds the release tools and renders the sample picture.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release -DNAP_BUILD_TESTS=OFF >/dev/null
cmake --build --preset release -j "$(nproc)"
build/release/bin/nap render examples/sample.nap -o sample.png
build/release/bin/nap info examples/sample.nap
echo "wrote $(pwd)/sample.png"
