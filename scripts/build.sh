#!/usr/bin/env bash
# Configures and builds the project into ./build (or $KRV_BUILD_DIR).
set -euo pipefail
cd "$(dirname "$0")/.."
# Compiler cache entries are keyed on paths relative to the tree, so a fresh
# clone in another folder reuses them.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}
BUILD_DIR=${KRV_BUILD_DIR:-build}
cmake -S . -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$BUILD_DIR" -j "$(nproc)"
