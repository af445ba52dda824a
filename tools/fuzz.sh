#!/usr/bin/env bash
# Builds the fuzz targets (libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer)
# in the test tree and runs each on a copy of its seed corpus, as many at a
# time as there are cores: libFuzzer replays every seed first, then fuzzes
# until KALDER_FUZZ_SECONDS have passed (default 5; CI takes 1) or, when
# KALDER_FUZZ_RUNS is set (CI: 500), that many inputs have run, whichever
# comes first; KALDER_FUZZ_BUILD_DIR names another tree than the test tree.
set -euo pipefail
source "$(dirname "$0")/test-tree.sh"
build=${KALDER_FUZZ_BUILD_DIR:-$build}
"$root/tools/install-deps.sh"
seconds=${KALDER_FUZZ_SECONDS:-5}
runs=${KALDER_FUZZ_RUNS:-}
kalder_configure_test_tree
kalder_build fuzz "$build" -j"$jobs" --target fuzz_targets
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One target: a copy of its seeds, its run, the tail of its output, and a
# marker file when it found a failure.
run_one()
{
  local target=$1 name corpus
  name=$(basename "$target")
  name=${name#fuzz_}
  corpus="$work/$name"
  mkdir -p "$corpus"
  if [ -d "$root/fuzz/corpus/$name" ]; then
    cp -r "$root/fuzz/corpus/$name/." "$corpus/"
  fi
  local limits=(-max_total_time="$seconds")
  [ -z "$runs" ] || limits+=(-runs="$runs")
  if ! "$target" "${limits[@]}" -print_final_stats=1 "$corpus" >"$work/$name.log" 2>&1; then
    touch "$work/$name.failed"
  fi
}
export -f run_one
export work root seconds runs
# The targets that draw switch the software drawing on themselves; the
# others' devices only record.
export KALDER_RASTER=0

shopt -s nullglob
targets=("$build"/bin/fuzz_*)
printf '%s\n' "${targets[@]}" | xargs -r -P "$jobs" -I{} bash -c 'run_one "$1"' _ {}
failed=0
for target in "${targets[@]}"; do
  name=$(basename "$target")
  name=${name#fuzz_}
  # libFuzzer's closing statistics: the inputs run and their rate.
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$work/$name.log" | tail -n 1)
  inputs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/$name.log" | tail -n 1)
  echo "== fuzz_$name (${seconds}s): ${inputs:-?} inputs, ${rate:-?} a second"
  if [ -f "$work/$name.failed" ]; then
    cat "$work/$name.log"
    echo "fuzz_$name found a failure"
    failed=1
  else
    grep -v '^stat::' "$work/$name.log" | tail -n 3
  fi
done
exit "$failed"
