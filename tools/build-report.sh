#!/usr/bin/env bash
# Where the build time goes. Prints
#   - the wall time of each CI step of the last `.ci/run` (build/ci-times.txt),
#   - the 15 slowest translation units of each build folder (from Ninja's log:
#     only a cold build shows compile times; a compiler-cache hit is quick),
#   - the 10 headers most translation units include and the size of each once
#     preprocessed (lines that are not blank), with the compiler of the folder.
# (The lists are cut with awk, which reads to the end: head would close the
# pipe early, and with pipefail the script would end on the SIGPIPE.)
# Usage: tools/build-report.sh [build-folder...]   (default: every folder
# under build/ that Ninja has built in)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
top=${KALDER_REPORT_TOP:-15}
headers=${KALDER_REPORT_HEADERS:-10}

folders=("$@")
if [ ${#folders[@]} -eq 0 ]; then
  for f in "$root"/build/*/; do
    [ -f "$f/.ninja_log" ] && folders+=("${f%/}")
  done
fi

times=${KALDER_CI_TIMES:-$root/build/ci-times.txt}
if [ -f "$times" ]; then
  echo "== CI steps (wall time, $times)"
  awk '$1 !~ /\./ { printf "  %-14s %7.1f s\n", $1, $2; total += $2 }
       $1 ~ /\./ { printf "    %-12s %7.1f s\n", $1, $2; if ($1 ~ /\.build$/) built += $2 }
       END { printf "  %-14s %7.1f s (of which building %.1f s)\n", "total", total, built }' "$times"
fi

for build in "${folders[@]}"; do
  build=$(cd "$build" && pwd)
  [ -f "$build/.ninja_log" ] || { echo "$build: no Ninja log" >&2; continue; }
  # The newest record of each output wins; a cached object shows its copy time.
  echo
  echo "== $build: $top slowest translation units (s)"
  awk -F'\t' 'NR > 1 && ($4 ~ /\.o$/ || $4 ~ /\.pchx?$/ || $4 ~ /\.gch$/) { t[$4] = ($2 - $1) / 1000 }
              END { for (o in t) { n++; sum += t[o]; printf "%8.2f  %s\n", t[o], o }
                    printf "%8.2f  (sum of %d compilations)\n", sum, n > "/dev/stderr" }' "$build/.ninja_log" 2>"$build/.report-sum" |
    sort -rn | awk -v n="$top" 'NR <= n'
  sed 's/^/  /' "$build/.report-sum"
  rm -f "$build/.report-sum"

  # The headers of this tree that the most compilations pull in.
  src=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
  cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
  # The include paths and language options of the base library's compiles.
  flags=$(grep -m1 '"command": .*Bedrock\.dir' "$build/compile_commands.json" 2>/dev/null |
    tr ' ' '\n' | grep -E '^-(I|isystem|std=|D)' | tr '\n' ' ' || true)
  [ -n "$flags" ] || flags="-std=c++20 -I$src -I$build/include -I$src/platform/heap"
  echo
  echo "== $build: $headers most-included headers of $src"
  echo "  TUs  lines once preprocessed  header"
  (cd "$build" && ninja -t deps) |
    awk -v build="$build" -v src="$src" '
      /^[^ ].*: #deps/ { next }
      /^    / {
        p = $1
        if (p !~ /^\//) p = build "/" p
        # fold "x/../" and "./" so that every spelling of a path counts once
        n = split(p, part, "/"); m = 0
        for (i = 1; i <= n; i++) {
          if (part[i] == "" || part[i] == ".") continue
          if (part[i] == "..") { if (m > 0) m--; continue }
          out[++m] = part[i]
        }
        p = ""; for (i = 1; i <= m; i++) p = p "/" out[i]
        if (index(p, src "/") == 1 && p !~ /\.(cpp|c|cxx)$/ && p !~ /cmake_pch/) {
          rel = substr(p, length(src) + 2)
          if (rel !~ /^build/) count[rel]++
        }
      }
      END { for (h in count) print count[h], h }' |
    sort -k1,1nr -k2 | awk -v n="$headers" 'NR <= n' |
    while read -r uses header; do
      # shellcheck disable=SC2086
      if out=$(printf '#include <%s>\n' "$header" | "$cxx" $flags -E -P -x c++ - 2>/dev/null); then
        lines=$(printf '%s\n' "$out" | grep -c '[^[:space:]]' || true)
      else
        lines="(does not compile)"
      fi
      printf "  %4d  %21s  %s\n" "$uses" "$lines" "$header"
    done
done
