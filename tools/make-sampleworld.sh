#!/usr/bin/env bash
# Builds the sample project's generator in the developer's tree (build/dev,
# or KALDER_DEV_DIR) and runs it in data/, which rewrites the sample
# project's files there through the game's own classes.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KALDER_DEV_DIR:-$root/build/dev}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKALDER_BENCH=OFF
fi
cmake --build "$build" -j"${KALDER_JOBS:-$(nproc)}" --target kalder_sampleworld
cd "$root/data"
exec "$build/bin/kalder_sampleworld"
