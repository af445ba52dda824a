#!/usr/bin/env bash
# Builds the libraries whose tests start threads with ThreadSanitizer and runs
# the threaded tests (suites or tests named ...Thread... or ...Watch...; the
# test executables are built from the files that declare one), then the
# program with its script library: headless, KALDER_TSAN_FRAMES fixed-step
# frames (300 unless set) with a walk, saved, and the same again from that
# save, as tools/run.sh runs it. Any data race report fails the run. This
# tree is the one gcc build of CI, and a warning fails its build.
# KALDER_TSAN_BUILD_DIR names the folder (default build/tsan), KALDER_JOBS the
# parallel jobs (default: every core).
set -euo pipefail
source "$(dirname "$0")/test-tree.sh"
"$root/tools/install-deps.sh"
build=${KALDER_TSAN_BUILD_DIR:-$root/build/tsan}
# The threaded tests; the test executables hold only the files that declare one.
threaded='Thread|Watch'
# Line tables only (-g1), as in the test tree: a race report still names
# file and line; lld links it. The libraries compile in batches of 16: gcc
# builds no precompiled header, so a batch's time here is mostly the headers
# its sources share, parsed once a batch (docs/build.md).
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++ \
  -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DKALDER_LINKER=lld -DKALDER_UNITY_BATCH=16 \
  -DKALDER_TSAN=ON -DKALDER_BENCH=OFF -DKALDER_TSAN_TESTS="$threaded" -DKALDER_UNITY=ON -DKALDER_WERROR=ON
# The target list is read whole first: a grep that stops at its first match
# would end the build tool with SIGPIPE, and under pipefail every target
# after the first would then be dropped without a word.
known=$(cmake --build "$build" --target help)
targets=()
for t in bedrock_tests physx_tests corekit_tests archivist_tests winframe_tests engine_tests game_tests; do
  if grep -q "^$t:" <<<"$known"; then
    targets+=(--target "$t")
  else
    # An executable with no threaded test file is not made in this tree.
    echo "tsan: $t has no threaded test here"
  fi
done
# The program and the script library it loads: the file system's read
# thread, the physics worker and whatever threads the game starts run there.
targets+=(--target Kalder --target Script_Saga)
kalder_build tsan "$build" -j"$jobs" "${targets[@]}"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 ${TSAN_OPTIONS:-}"
ctest --test-dir "$build" --output-on-failure -j"$jobs" --timeout 300 \
  -R "$threaded" --no-tests=ignore
# A report ends the program with ThreadSanitizer's exit code (66), and
# tools/run.sh with it, whose saves go to a folder of the tree's own. Its
# single-instance lock goes to a runtime folder of the tree's own too, so a
# player's game running beside it is not taken for this one. It draws only
# the frames it pictures, as before run.sh drew every frame: the raster
# threads have tests of their own in this tree.
echo "tsan: the program, ${KALDER_TSAN_FRAMES:-300} frames walking, saved, then loaded"
mkdir -p "$build/run-runtime"
chmod 700 "$build/run-runtime"
env -u KALDER_SAVE -u KALDER_LOAD KALDER_RASTER="${KALDER_RASTER-0}" KALDER_RELEASE_DIR="$build" XDG_RUNTIME_DIR="$build/run-runtime" \
  KALDER_FRAMES="${KALDER_TSAN_FRAMES:-300}" KALDER_FIXED_STEP_MS=20 KALDER_WALK=250 KALDER_JOBS="$jobs" \
  bash "$root/tools/run.sh"
