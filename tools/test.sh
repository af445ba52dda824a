#!/usr/bin/env bash
# Installs what is missing, builds the test tree (Debug, AddressSanitizer and
# UndefinedBehaviorSanitizer), runs each benchmark once in a short mode without
# judging its times, then runs every test (the test summary closes the output).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
build=${KALDER_BUILD_DIR:-$root/build/test}
jobs=$(nproc)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKALDER_SANITIZE=ON
cmake --build "$build" -j"$jobs"
shopt -s nullglob
for bench in "$build"/bin/bench_*; do
  echo "== $(basename "$bench")"
  "$bench" --benchmark_min_time=0.01
done
ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 300
