#!/usr/bin/env bash
# Builds the generator of the import tool's sample scene exports in the
# developer's tree (build/dev, or KALDER_DEV_DIR) and runs it in data/,
# which rewrites data/raw/import/ through our own test-data writer.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KALDER_DEV_DIR:-$root/build/dev}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKALDER_BENCH=OFF
fi
cmake --build "$build" -j"${KALDER_JOBS:-$(nproc)}" --target kalder_sampleimport
cd "$root/data"
exec "$build/bin/kalder_sampleimport"
