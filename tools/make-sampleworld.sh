#!/usr/bin/env bash
# Builds the sample project's generator and the import tool in the
# developer's tree (build/dev, or KALDER_DEV_DIR), imports the sample crate
# (data/raw/import/crate.ase: its compiled mesh and materials under
# data/common/), then runs the generator in data/, which rewrites the sample
# project's files there through the game's own classes (the village gets
# the imported crate), then removes the
# compiled libraries (not kept in the repository) that name the old templates.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KALDER_DEV_DIR:-$root/build/dev}
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKALDER_BENCH=OFF
fi
cmake --build "$build" -j"${KALDER_JOBS:-$(nproc)}" --target kalder_sampleworld kalder-import
cd "$root/data"
"$build/bin/kalder-import" import raw/import/crate.ase --mesh-only
"$build/bin/kalder_sampleworld"
# The compiled libraries the generator's own start made name the templates
# as they were before it wrote them anew; the program compiles them again
# from the raw documents when they are missing.
rm -f "$root/data/compiled/library/"compiled_*.bin
# The sky's absorption images come with the sample (common/images): those
# earlier programs wrote into the raw and compiled image folders would
# stand beside them under the same names.
rm -f "$root/data/raw/Images/Sky/"*_Absorption.tga "$root/data/compiled/Images/Sky/"*_Absorption._ximg
