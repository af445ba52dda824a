#!/usr/bin/env bash
# Builds the libraries whose tests start threads with ThreadSanitizer and runs
# the threaded tests (suites named ...Thread... or ...Watch...). Any data race
# report fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
build=${KALDER_TSAN_BUILD_DIR:-$root/build/tsan}
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DKALDER_TSAN=ON -DKALDER_BENCH=OFF
targets=()
for t in corekit_tests archivist_tests winframe_tests engine_tests; do
  if cmake --build "$build" --target help | grep -q "^$t:"; then
    targets+=(--target "$t")
  fi
done
cmake --build "$build" -j"$(nproc)" "${targets[@]}"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --timeout 300 \
  -R 'Thread|Watch' --no-tests=ignore
