#!/usr/bin/env bash
# CI's self-check, run by .ci/run before its first step; takes seconds.
# CI must pass on a machine set up by tools/install-deps.sh alone, and must
# not lean on a tool that happens to be on the developers' machines. The
# compiler cache is the one such tool it uses: its statistics are optional
# and the build must not need it. With ccache hidden from PATH this
#   - runs the start and the end of .ci/run (KALDER_CI_SELFCHECK=1: no steps)
#     and checks that it finishes and says it found no cache,
#   - checks that the compiler launcher CMake wrote into a tree configured
#     while ccache was there still compiles (and still fails a failed compile),
#   - configures the Release tree in a scratch folder and checks that CMake
#     then names no launcher at all.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail()
{
  echo "ci-selfcheck: $*" >&2
  [ ! -f "$work/out" ] || sed 's/^/  | /' "$work/out" >&2
  exit 1
}

# A PATH without ccache: every command of PATH linked into one folder (the
# first of a name wins, as in PATH), except ccache and the folders of its
# compiler links (/usr/lib/ccache).
mkdir "$work/bin"
IFS=: read -ra dirs <<<"$PATH"
for dir in "${dirs[@]}"; do
  case "$dir" in *ccache*) continue ;; esac
  [ -d "$dir" ] || continue
  find "$dir" -maxdepth 1 ! -type d ! -name ccache -exec ln -s -t "$work/bin" {} + 2>/dev/null || true
done
nocache=$work/bin
if PATH=$nocache command -v ccache >/dev/null; then
  fail "ccache is still on the reduced PATH"
fi

# The start and end of CI.
if ! env PATH="$nocache" KALDER_CI_SELFCHECK=1 bash "$root/.ci/run" </dev/null >"$work/out" 2>&1; then
  fail ".ci/run dies without ccache on PATH:"
fi
grep -q '^ci: start ran (compiler cache: none)$' "$work/out" || fail ".ci/run did not report its start without ccache:"
grep -q '^== CI steps' "$work/out" || fail ".ci/run did not reach its summary without ccache:"
rm -f "$work/out"

# The launcher of a tree configured with a cache that is gone.
launcher=$root/cmake/kalder-launcher.sh
PATH=$nocache sh "$launcher" /usr/bin/ccache touch "$work/compiled" || fail "the launcher fails without ccache"
[ -f "$work/compiled" ] || fail "the launcher did not run the compiler without ccache"
status=0
PATH=$nocache sh "$launcher" /usr/bin/ccache sh -c 'exit 3' || status=$?
[ "$status" = 3 ] || fail "the launcher turned a failed compile (3) into $status without ccache"

# CMake's own choice: no cache found, no launcher.
if ! env PATH="$nocache" cmake -S "$root" -B "$work/tree" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DKALDER_TESTS=OFF -DKALDER_BENCH=OFF >"$work/out" 2>&1; then
  fail "configuring without ccache failed:"
fi
if grep -q 'ccache\|kalder-launcher' "$work/tree/build.ninja"; then
  fail "a tree configured without ccache still compiles through a launcher"
fi
rm -f "$work/out"
echo "ci-selfcheck: CI's start and end, the launcher and a configure work without ccache on PATH"
