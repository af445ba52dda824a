#!/usr/bin/env bash
# Installs what is missing, builds the test tree (clang, Debug,
# AddressSanitizer and UndefinedBehaviorSanitizer; the fuzz targets build in
# the same tree), then runs every test and each benchmark once in a short mode
# without judging its times (the test summary closes the output).
set -euo pipefail
source "$(dirname "$0")/test-tree.sh"
"$root/tools/install-deps.sh"
kalder_configure_test_tree
kalder_build test "$build" -j"$jobs"
# The benchmarks are CTest tests too (label "benchmark"): each runs once in a
# short mode alongside the tests; their output is in
# Testing/Temporary/LastTest.log.
ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 300
