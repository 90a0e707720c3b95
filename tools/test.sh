#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test without a display.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
# Debug keeps the checks (Q_ASSERT, no NDEBUG); without debug information it compiles and links
# markedly faster. Debug in a build folder of your own.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG=-g0 -DTWP_BUILD_TESTS=ON -DTWP_BUILD_BENCH=ON
cmake --build build-test -j"$(nproc)"
export QT_QPA_PLATFORM=offscreen
cd build-test
ctest --output-on-failure -j"$(nproc)" --timeout 300
# A real page through a private CUPS queue (skipped where the machine does not allow it).
../tools/cups-print-check tests/test_printjob
# A scanned page copied three times through the copier panel, on the same kind of queue.
../tools/cups-print-check tests/test_copier
# Three rows of a CSV merged into one job of three pages, on the same kind of queue.
../tools/cups-print-check tests/test_document
