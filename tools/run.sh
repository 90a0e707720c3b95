#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts the program on the sample form.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DTWP_BUILD_TESTS=OFF >/dev/null
cmake --build build-release -j"$(nproc)" --target tracewellplus
exec build-release/src/tracewellplus "$PWD/samples/blank-form.png"
