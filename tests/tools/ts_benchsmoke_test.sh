#!/usr/bin/env bash
# The benchmarks' smoke run (tools/bench-smoke.sh) against a stand-in
# benchmark executable: a run that stops with an error, or an executable
# that dies, fails the smoke run and is named; a benchmark the script lists
# as Release-only is left out of the run and named; a clean run passes.
# Usage: ts_benchsmoke_test.sh <tools/bench-smoke.sh>
set -euo pipefail
script=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/kalder_benchsmoke_test_XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tools" "$work/bench" "$work/bin"
printf 'BM_A BM_Baseline_A\nBM_B BM_Baseline_A\n' >"$work/bench/pairs_fake.txt"

# The stand-in: lists three runs; a run writes the results of the runs its
# filter keeps where asked, each with the error FAKE_ERRORS names
# ("BM_B/8=no_device"), and ends with FAKE_STATUS (a status other than 0
# leaves the results cut short); the filter goes to $work/filter.
cat >"$work/bin/bench_fake" <<'FAKE'
#!/usr/bin/env bash
runs=(BM_A/8 BM_B/8 BM_Baseline_A/8)
out= filter=
for arg in "$@"; do
  case $arg in
    --benchmark_list_tests=true) printf '%s\n' "${runs[@]}"; exit 0 ;;
    --benchmark_out=*) out=${arg#*=} ;;
    --benchmark_filter=*) filter=${arg#*=} ;;
  esac
done
printf '%s\n' "$filter" >"$FAKE_WORK/filter"
mapfile -t runs < <(printf '%s\n' "${runs[@]}" | grep -E -- "$filter")
{
  echo '{"benchmarks": ['
  sep=
  for run in "${runs[@]}"; do
    message=$(printf '%s\n' ${FAKE_ERRORS:-} | sed -n "s|^$run=||p" | tr _ ' ')
    if [ -n "$message" ]; then
      printf '%s{"name": "%s", "error_occurred": true, "error_message": "%s"}\n' "$sep" "$run" "$message"
    else
      printf '%s{"name": "%s", "iterations": 1}\n' "$sep" "$run"
    fi
    sep=,
  done
  [ "${FAKE_STATUS:-0}" -ne 0 ] || echo ']}'
} >"$out"
exit "${FAKE_STATUS:-0}"
FAKE
chmod +x "$work/bin/bench_fake"
export FAKE_WORK=$work

failures=0
# check <name> <expected status: 0 or "fail"> <text stderr must hold or ""> [VAR=value...]
check()
{
  local name=$1 want=$2 text=$3 status=0
  shift 3
  env "$@" bash "$work/tools/bench-smoke.sh" "$work/bin/bench_fake" >"$work/out" 2>"$work/err" || status=$?
  if { [ "$want" = 0 ] && [ "$status" -ne 0 ]; } || { [ "$want" = fail ] && [ "$status" -eq 0 ]; }; then
    echo "FAIL $name: exit status $status" >&2
    cat "$work/out" "$work/err" >&2
    failures=$((failures + 1))
  elif [ -n "$text" ] && ! grep -qF -- "$text" "$work/err" "$work/out"; then
    echo "FAIL $name: the output does not say \"$text\"" >&2
    cat "$work/out" "$work/err" >&2
    failures=$((failures + 1))
  else
    echo "ok $name"
  fi
}

cp "$script" "$work/tools/bench-smoke.sh"
check "a clean run passes" 0 ""
check "a run stopped with an error fails, named with its message" fail "BM_B/8: no device" FAKE_ERRORS=BM_B/8=no_device
check "every run stopped with an error is named" fail "BM_Baseline_A/8: lost" \
  "FAKE_ERRORS=BM_A/8=gone BM_Baseline_A/8=lost"
check "an executable that dies fails the run" fail "" FAKE_STATUS=134

# A Release-only entry: the run leaves it out and says so.
sed 's/^release_only=()$/release_only=("BM_B: needs the Release tree'"'"'s files")/' "$script" >"$work/tools/bench-smoke.sh"
if ! grep -q '^release_only=("BM_B' "$work/tools/bench-smoke.sh"; then
  echo "FAIL the script has no empty release_only list to fill" >&2
  failures=$((failures + 1))
fi
check "a Release-only benchmark is named as left out" 0 "leaves out BM_B, which runs only in the Release tree" \
  FAKE_ERRORS=BM_B/8=no_files
if grep -q 'BM_B/' "$work/filter"; then
  echo "FAIL a Release-only benchmark is still in the filter: $(cat "$work/filter")" >&2
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ]
