#!/usr/bin/env bash
# Builds the program in a Release tree when needed and runs it headless on
# the sample project in data/ for a bounded number of frames
# (KALDER_FRAMES, 600 unless set, empty for no limit; KALDER_RELEASE_DIR
# names another tree; KALDER_JOBS the parallel jobs, default every core).
# Further arguments reach the program's command line.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/install-deps.sh"
build=${KALDER_RELEASE_DIR:-$root/build/release}
jobs=${KALDER_JOBS:-$(nproc)}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALDER_TESTS=OFF -DKALDER_BENCH=OFF
fi
cmake --build "$build" -j"$jobs" --target Kalder
cd "$root/data"
KALDER_FRAMES=${KALDER_FRAMES-600} exec "$build/bin/kalder" "$@"
