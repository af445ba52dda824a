#!/usr/bin/env bash
# Compiles every C++ source of the tree on its own, as a developer's tree
# without unity batches does: each library, test and benchmark source goes
# through clang's front end alone (-fsyntax-only, no precompiled header, the
# build's warnings with -Werror), as many at a time as there are jobs. The CI
# trees compile in unity batches, where a source that forgot an include
# still builds because a neighbour of its batch brought it; here it fails.
# A library header whose own source includes it first is compiled on its
# own at the top of that source: the source includes it once more before
# its first line, for its guard, and the test tree's header check leaves
# such headers to this pass (header-owners.txt, cmake/KalderCommon.cmake).
# The fuzz targets and the other library headers are compiled on their own
# in the test tree already. A source that two targets compile with the same
# command is compiled once.
# KALDER_ALONE_BUILD_DIR names the folder of the configured tree (default
# build/alone; nothing is built in it), KALDER_JOBS the parallel jobs
# (default: every core). With file names as arguments, only those sources
# (a header left to this pass stands for its own source).
set -euo pipefail
source "$(dirname "$0")/test-tree.sh"
"$root/tools/install-deps.sh"
build=${KALDER_ALONE_BUILD_DIR:-$root/build/alone}
# Configured only: its compile commands are the plain tree's, file by file.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_C_FLAGS_DEBUG= -DCMAKE_CXX_FLAGS_DEBUG= \
  -DKALDER_UNITY=OFF -DKALDER_PCH=OFF -DKALDER_TESTS=ON -DKALDER_BENCH=ON -DKALDER_FUZZ=OFF \
  -DKALDER_SANITIZE=OFF -DKALDER_TSAN=OFF -DKALDER_HEADER_CHECK=OFF -DKALDER_WERROR=ON >/dev/null
out=$build/alone
rm -rf "$out"
mkdir -p "$out"
# One line per source of the checkout: "<directory> <command>", the
# command's object output and compile step replaced by the syntax pass.
# CMake writes the file one field a line ("directory", "command", "file");
# the command is unescaped from JSON (\\ and \").
owners=$build/header-owners.txt
wanted=$(for f in "$@"; do
  f=$(realpath "$f")
  awk -v h="$f" '$2 == h { print $1; found = 1 } END { if (!found) print h }' "$owners"
done)
awk -v root="$root" -v wanted="$wanted" '
  function field(line) { sub(/^  "[a-z]+": "/, "", line); sub(/",?$/, "", line); return line }
  BEGIN { n = split(wanted, list, "\n"); for (i = 1; i <= n; ++i) only[list[i]] = 1 }
  /^  "directory": / { dir = field($0) }
  /^  "command": / {
    cmd = field($0)
    gsub(/\\\\/, "\001", cmd); gsub(/\\"/, "\"", cmd); gsub(/\001/, "\\", cmd)
  }
  /^  "file": / {
    file = field($0)
    if (index(file, root "/build/") != 1 && (n == 0 || file in only)) print dir " " cmd
  }' "$build/compile_commands.json" |
  sed -E 's/ -o [^ ]+ -c / -fsyntax-only /' | awk '!seen[$0]++' >"$out/commands.txt"
count=$(wc -l <"$out/commands.txt")
if [ "$count" -eq 0 ]; then
  echo "check-alone: no source to compile" >&2
  exit 1
fi
start=$(date +%s.%N)
# GoogleTest is half of a test file's parse, Google Benchmark much of a
# benchmark's: each is precompiled once, with the options of the first
# source of its kind, and read by every test or benchmark source. The
# project's own headers are parsed in every source, as a plain tree does.
# (A test or benchmark that forgot the framework's include passes here.)
# The templates that the framework's own code uses are instantiated in the
# precompiled header once, not again in every source (a quarter of a test
# source's parse).
precompile()
{
  local kind=$1 header=$2 mark=$3 line
  # Position-independent code or executable is code generation alone, but a
  # precompiled header must agree on it: the sources of the kind parse
  # without either (test helpers in libraries are -fPIC, executables -fPIE).
  sed -i -E "\| -fsyntax-only $root/$kind/|s/ -fPI[CE]( |\$)/\1/g" "$out/commands.txt"
  # Only the sources whose options carry the framework's own definition
  # (its targets link it) read the header: a helper under the same folder
  # that a tool also compiles, without the framework, parses on its own.
  # (awk reads the file itself: a grep -m1 at the end of a pipe would stop
  # the pipe's first grep, which pipefail reports as a failure.)
  line=$(awk -v kind=" -fsyntax-only $root/$kind/" -v mark="$mark" \
    'index($0, kind) && index($0, mark) { print; exit }' "$out/commands.txt")
  [ -n "$line" ] || return 0
  printf '#include <%s>\n' "$header" >"$out/$kind.h"
  local dir=${line%% *} cmd=${line#* }
  cmd=${cmd% -fsyntax-only *}
  (cd "$dir" && eval "$cmd -fpch-instantiate-templates -x c++-header $out/$kind.h -o $out/$kind.pch")
  sed -i -E "\|$mark|s| -fsyntax-only ($root/$kind/)| -include-pch $out/$kind.pch -fsyntax-only \\1|" "$out/commands.txt"
}
precompile tests gtest/gtest.h "-DGTEST_HAS_PTHREAD"
precompile bench benchmark/benchmark.h " "
# The owned headers: each is included before its source's first line (so
# that the source's own include is the second, behind the guard). With no
# file named, every one of them must have its source here, or nothing
# would compile it on its own.
awk -v all=$# 'NR == FNR { owner[$1] = $2; next }
  {
    src = $NF
    if (src in owner) {
      sub(/ -fsyntax-only /, " -include " owner[src] " -fsyntax-only ")
      done[src] = 1
    }
    print
  }
  END {
    if (all == 0)
      for (src in owner)
        if (!(src in done)) { print "check-alone: " owner[src] " is left to its source " src ", which no target compiles" > "/dev/stderr"; bad = 1 }
    exit bad
  }' "$owners" "$out/commands.txt" >"$out/commands.owned"
mv "$out/commands.owned" "$out/commands.txt"
# Each source's diagnostics go to a file of their own; a failed source
# leaves a ".failed" beside it.
export out
tr '\n' '\0' <"$out/commands.txt" | xargs -0 -P"$jobs" -n1 bash -c '
  dir=${1%% *} cmd=${1#* }
  src=${cmd##* }
  log=$out/$(tr / _ <<<"${src#/}").log
  cd "$dir"
  if ! eval "$cmd" >"$log" 2>&1; then
    { echo "== $src"; cat "$log"; } >"$log.failed"
  fi
  rm -f "$log"' _
if [ -n "${KALDER_CI_TIMES:-}" ]; then
  awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "check-alone.build %.1f\n", e - s }' >>"$KALDER_CI_TIMES"
fi
shopt -s nullglob
failed=("$out"/*.failed)
if [ ${#failed[@]} -gt 0 ]; then
  cat "${failed[@]}"
  echo "check-alone: ${#failed[@]} of $count sources do not compile on their own (or warn):" >&2
  for f in "${failed[@]}"; do
    head -1 "$f" | sed 's/^== /  /' >&2
  done
  exit 1
fi
echo "check-alone: all $count sources compile on their own without a warning"
