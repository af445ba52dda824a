#!/usr/bin/env bash
# Installs what is missing, builds the test tree (clang, Debug,
# AddressSanitizer and UndefinedBehaviorSanitizer; the fuzz targets build in
# the same tree), runs each benchmark once in a short mode without judging its
# times, then runs every test (the test summary closes the output).
set -euo pipefail
source "$(dirname "$0")/test-tree.sh"
"$root/tools/install-deps.sh"
kalder_configure_test_tree
cmake --build "$build" -j"$jobs"
shopt -s nullglob
for bench in "$build"/bin/bench_*; do
  echo "== $(basename "$bench")"
  "$bench" --benchmark_min_time=0.01
done
ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 300
