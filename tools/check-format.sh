#!/usr/bin/env bash
# Fails when a tracked C++ file differs from what .clang-format (clang-format
# 14) makes of it. Prints each difference as clang-format reports it; to mend
# them, run: git ls-files '*.cpp' '*.h' '*.c' | xargs clang-format -i
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
format=${CLANG_FORMAT:-clang-format}
command -v "$format" >/dev/null || format=clang-format-14
version=$("$format" --version | sed -n 's/.*version \([0-9]*\).*/\1/p')
if [ "$version" != "14" ]; then
  # Other versions lay out some constructs differently: their verdict would
  # not be the one CI gives.
  echo "check-format: clang-format 14 expected, found ${version:-none}" >&2
  exit 1
fi
jobs=$(nproc)
if git ls-files -z '*.cpp' '*.h' '*.c' '*.hpp' '*.inl' |
  xargs -0 -r -n 25 -P "$jobs" "$format" --dry-run -Werror --style=file; then
  echo "check-format: every C++ file matches .clang-format"
else
  echo "check-format: files above differ from .clang-format (clang-format -i <file> mends them)" >&2
  exit 1
fi
