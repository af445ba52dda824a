#!/usr/bin/env bash
# The benchmarks' smoke run (CTest's benchmark tests): every benchmark of one
# executable runs once at its smallest size, so that its code runs under the
# sanitizers without costing the time of a measurement. The runs of one
# benchmark that differ in the numbers after its name ("BM_X/1000",
# "BM_X/100000", "BM_X/0/threads:4") form a family; a run is kept when its
# numbers add up to no more than the family's least sum or to at most 64, so
# that sizes run at the smallest while modes, flags and thread counts all
# run. Each kept run makes one pass of its loop (the shortest minimum time
# Google Benchmark takes). Times are printed, never judged.
# A kept run that stops with an error (state.SkipWithError) fails the run,
# named with its message: Google Benchmark itself exits 0 then, and the
# benchmark's code would have run under no sanitizer. A benchmark that can
# only run in the Release tree is left out by name in release_only below,
# with its reason, and the run names it as left out.
# First, every benchmark of the executable must be named in its pairs file
# (bench/pairs_<executable without "bench_">.txt, which bench/run_pairs.py
# measures from), by its name before the first '/': the sizes differ between
# trees (sanitizer trees run smaller ones), the names do not. A benchmark
# left out of the file is never measured, so the run fails.
# Usage: tools/bench-smoke.sh <benchmark-executable> [more arguments]
set -euo pipefail
bench=$1
shift
list=$("$bench" --benchmark_list_tests=true)
[ -n "$list" ] || {
  echo "bench-smoke: $bench lists no benchmark" >&2
  exit 1
}
name=$(basename "$bench")
pairs=$(cd "$(dirname "$0")/.." && pwd)/bench/pairs_${name#bench_}.txt
[ -f "$pairs" ] || {
  echo "bench-smoke: $name has no pairs file ($pairs)" >&2
  exit 1
}
unpaired=$(printf '%s\n' "$list" | awk -v pairs="$pairs" '
  BEGIN {
    while ((getline line < pairs) > 0) {
      sub(/#.*/, "", line)
      n = split(line, field, " ")
      for (i = 1; i <= n && i <= 2; i++) { split(field[i], part, "/"); named[part[1]] = 1 }
    }
  }
  { split($0, part, "/"); if (!(part[1] in named)) print part[1] }' | sort -u)
[ -z "$unpaired" ] || {
  echo "bench-smoke: $name has benchmarks its pairs file $pairs does not name:" >&2
  printf '  %s\n' $unpaired >&2
  exit 1
}
# The benchmarks that can only run in the Release tree, by their name before
# the first '/': "<name>: <why it cannot run in the sanitizer tree>".
release_only=()
for entry in "${release_only[@]}"; do
  printf '%s\n' "$list" | grep -q "^${entry%%:*}\(/\|\$\)" &&
    echo "bench-smoke: leaves out ${entry%%:*}, which runs only in the Release tree:${entry#*:}"
done
# Prints "<kept> <of>" on its first line, then the filter.
chosen=$(printf '%s\n' "$list" | awk -v skip="$(printf '%s\n' "${release_only[@]%%:*}")" '
  BEGIN { n_skip = split(skip, names, "\n"); for (i = 1; i <= n_skip; i++) if (names[i] != "") left_out[names[i]] = 1 }
  {
    split($0, part, "/")
    if (part[1] in left_out) next
    run[++n] = $0
    slash = index($0, "/")
    tail = slash ? substr($0, slash) : ""
    sum[n] = 0
    rest = tail
    while (match(rest, /[0-9]+/)) { sum[n] += substr(rest, RSTART, RLENGTH) + 0; rest = substr(rest, RSTART + RLENGTH) }
    gsub(/[0-9]+/, "#", tail)
    family[n] = (slash ? substr($0, 1, slash - 1) : $0) tail
    if (!(family[n] in least) || sum[n] < least[family[n]]) least[family[n]] = sum[n]
  }
  END {
    filter = ""; kept = 0
    for (i = 1; i <= n; i++) {
      if (sum[i] > least[family[i]] && sum[i] > 64) continue
      name = run[i]
      gsub(/[][\\.^$*+?(){}|]/, "\\\\&", name)
      filter = filter (kept++ ? "|" : "") name
    }
    print kept, n
    print filter
  }')
read -r kept total <<<"$(head -n 1 <<<"$chosen")"
filter=$(tail -n +2 <<<"$chosen")
echo "bench-smoke: $kept of $total benchmark runs of $(basename "$bench"), the smallest size of each"
# The run's results as JSON beside the console's table, read for errors.
results=$(mktemp "${TMPDIR:-/tmp}/bench-smoke.XXXXXX")
trap 'rm -f "$results"' EXIT
status=0
"$bench" --benchmark_filter="^($filter)\$" --benchmark_min_time=0.000001 \
  --benchmark_out="$results" --benchmark_out_format=json "$@" || status=$?
errors=$(python3 -c '
import json, sys
for run in json.load(open(sys.argv[1])).get("benchmarks", []):
    if run.get("error_occurred"):
        print("  %s: %s" % (run.get("name", "?"), run.get("error_message", "")))
' "$results" 2>/dev/null) || {
  echo "bench-smoke: $name wrote no readable results ($results)" >&2
  [ "$status" -ne 0 ] || status=1
  exit "$status"
}
if [ -n "$errors" ]; then
  echo "bench-smoke: benchmarks of $name stopped with an error:" >&2
  printf '%s\n' "$errors" >&2
  [ "$status" -ne 0 ] || status=1
fi
exit "$status"
