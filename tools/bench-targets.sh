#!/usr/bin/env bash
# Measures the benchmarks that have a target against it: builds the named
# benchmark binaries (default: every binary whose pairs file sets a target)
# in a Release tree and runs, for each, the pairs of bench/pairs_<binary>.txt
# that carry "target=" through bench/run_pairs.py --targets: each benchmark
# in a fresh process, one pair after another, pinned to one core (a pair's
# cpus= field gives a threaded one its cores). Each binary's table ends with
# its count; the run ends with "N of M targets met" over all of them.
#
#   tools/bench-targets.sh bench_engine bench_d3d9
#
# KALDER_BENCH_DIR names the tree (default build/bench), KALDER_BENCH_CPU
# the core (default the last one), KALDER_BENCH_RUNS the runs of each pair
# (default 3), KALDER_BENCH_FILTER a regex on the first name of a pair.
# The times are judged here only: no test or CI step fails on them.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${KALDER_BENCH_DIR:-$root/build/bench}
cpu=${KALDER_BENCH_CPU:-$(($(nproc) - 1))}
runs=${KALDER_BENCH_RUNS:-3}
binaries=("$@")
if [ ${#binaries[@]} -eq 0 ]; then
  for pairs in "$root"/bench/pairs_*.txt; do
    if grep -q '^[^#]*target=' "$pairs"; then
      name=$(basename "$pairs" .txt)
      binaries+=("bench_${name#pairs_}")
    fi
  done
fi
for binary in "${binaries[@]}"; do
  if [ ! -f "$root/bench/pairs_${binary#bench_}.txt" ]; then
    echo "bench-targets: no pairs file bench/pairs_${binary#bench_}.txt for $binary" >&2
    exit 1
  fi
done
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKALDER_TESTS=OFF -DKALDER_BENCH=ON >/dev/null
targets=()
for binary in "${binaries[@]}"; do
  targets+=(--target "$binary")
done
cmake --build "$build" -j"${KALDER_JOBS:-$(nproc)}" "${targets[@]}"

met=0 judged=0
for binary in "${binaries[@]}"; do
  echo
  echo "== $binary"
  filter=()
  [ -z "${KALDER_BENCH_FILTER:-}" ] || filter=(--filter "$KALDER_BENCH_FILTER")
  out=$(mktemp)
  python3 "$root/bench/run_pairs.py" "$build/bin/$binary" --targets --cpu "$cpu" --runs "$runs" "${filter[@]}" |
    tee "$out"
  if read -r m _ j _ < <(grep -E '^[0-9]+ of [0-9]+ targets met$' "$out"); then
    met=$((met + m))
    judged=$((judged + j))
  fi
  rm -f "$out"
done
echo
echo "$met of $judged targets met"
