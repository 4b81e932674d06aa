#!/usr/bin/env bash
# Builds the tool, the simulator and every test with AddressSanitizer and
# UndefinedBehaviorSanitizer into ./build-asan (or $KRV_ASAN_BUILD_DIR) and
# runs the whole suite there: any memory error, leak or undefined behaviour
# fails the test that caused it.
set -euo pipefail
cd "$(dirname "$0")/.."
# Compiler cache entries are keyed on paths relative to the tree, so a fresh
# clone in another folder reuses them.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
bash scripts/install-deps.sh
BUILD_DIR=${KRV_ASAN_BUILD_DIR:-build-asan}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKRV_SANITIZE=ON
cmake --build "$BUILD_DIR" -j "$(nproc)"
cd "$BUILD_DIR"
ctest --output-on-failure -j 2
