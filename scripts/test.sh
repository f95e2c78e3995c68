#!/usr/bin/env bash
# Builds everything and runs every test. Usage: scripts/test.sh [build-dir] [extra cmake args...]
# The tests build in their own folder (default build-test), apart from the
# play command's build-play, so switching between the two rebuilds nothing.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build-test}"
shift || true
jobs="$(nproc 2>/dev/null || echo 2)"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"
cmake --build "$build" -j"$jobs"
# The offscreen front-end tests need no display; SDL picks its offscreen driver.
ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 600
