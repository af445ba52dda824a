#!/bin/sh
# The compiler launcher: `kalder-launcher.sh <ccache> <compiler> <arguments>...`
# runs the compile through the compiler cache. After clang builds a
# precompiled header it writes "<header>.pch.sum", a checksum of the
# compile's arguments and of every file the header read, with the checkout's
# own path left out. The cache keys the files that use the header on that
# checksum (pch_external_checksum) instead of on the header's bytes: those
# bytes hold the checkout's absolute paths, so a clone in another folder
# builds its own precompiled header and still finds the objects that an
# earlier build stored for the same sources.
# CMake names the compiler cache here only when it found one at configure
# time; a tree configured then still builds once the cache is gone from the
# machine or from PATH: the compiler runs directly.
if command -v "$1" >/dev/null 2>&1; then
  "$@" || exit $?
else
  cache=$1
  shift
  "$@" || exit $?
  set -- "$cache" "$@"
fi
output=
depfile=
previous=
for argument in "$@"; do
  case "$previous" in
    -o) output=$argument ;;
    -MF) depfile=$argument ;;
  esac
  previous=$argument
done
case "$output" in
  *.pch) ;;
  *) exit 0 ;;
esac
[ -n "$depfile" ] && [ -f "$depfile" ] || exit 0
root=${CCACHE_BASEDIR:-/nonexistent}
{
  shift
  printf '%s\n' "$@" | sed "s|$root|.|g"
  sed -e 's/\\$//' -e 's/^[^:]*://' "$depfile" | tr ' ' '\n' | grep -v '^$' | while read -r file; do
    printf '%s ' "$file" | sed "s|$root|.|g"
    sha256sum <"$file"
  done
} | sha256sum | cut -d' ' -f1 >"$output.sum.tmp" && mv "$output.sum.tmp" "$output.sum"
