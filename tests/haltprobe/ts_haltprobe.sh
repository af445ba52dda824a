#!/usr/bin/env bash
# Undefined behaviour ends the run that shows it, in every library of the
# sanitizer tree: the checks are compiled to stop at their report
# (-fno-sanitize-recover=undefined), so a test whose code under test
# overflows fails instead of printing the report and passing.
#
# Subject "overflow": the probe program sums the largest int and one in a
# library built as the platform stand-ins are; the run must print the
# report, end with a non-zero exit code and never reach the line after the
# sum. It fails once the run goes on past a report (a check compiled to
# recover), ends with exit code 0 at it (exitcode=0 in the sanitizers'
# options of the environment) or prints none (a library built without the
# checks).
#
# Subject "libraries": every shared library of the tree and every object
# file its build file names, by the sanitizer entry points they call. A
# check compiled to recover calls an entry without the "_abort" suffix
# (__ubsan_handle_add_overflow in place of
# __ubsan_handle_add_overflow_abort); a shared library that calls no
# sanitizer entry at all was built without the project's options. Either
# fails, naming the file and the entries. The entries that never return
# (__ubsan_handle_builtin_unreachable, __ubsan_handle_missing_return) have
# no "_abort" form.
#
# Arguments: "overflow" and the probe program, or "libraries", the tree's
# folder and its nm.
set -u
subject=$1
shift
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

case "$subject" in
overflow)
  probe=$1
  out=$("$probe" 2>&1)
  rc=$?
  [ $rc -ne 0 ] || fail "the probe ended with exit code 0 after its overflow"
  grep -Eq 'ts_haltprobe\.cpp:[0-9]+:[0-9]+: runtime error: signed integer overflow: 2147483647 \+ 1 cannot be represented' \
    <<<"$out" || fail "the probe printed no report of its overflow"
  grep -q 'went on past the report' <<<"$out" && fail "the probe went on past its report"
  [ $failures -eq 0 ] || printf '%s\n' "$out"
  ;;
libraries)
  tree=$1 nm=$2
  recoverable='__ubsan_handle_[a-z0-9_]*'
  fatal='(_abort|__ubsan_handle_builtin_unreachable|__ubsan_handle_missing_return)$'
  libraries=0
  while IFS= read -r -d '' library; do
    libraries=$((libraries + 1))
    imports=$("$nm" -D --undefined-only "$library" 2>&1) || {
      fail "$nm could not read $library: $imports"
      continue
    }
    grep -Eq '__(asan|ubsan)_' <<<"$imports" || fail "$library calls no sanitizer: built without the project's options"
    going_on=$(grep -o "$recoverable" <<<"$imports" | grep -Ev "$fatal" | sort -u | tr '\n' ' ')
    [ -z "$going_on" ] || fail "$library goes on after a report: $going_on"
  done < <(find "$tree/bin" -maxdepth 1 -name 'lib*.so' -print0)
  [ $libraries -gt 0 ] || fail "no shared library in $tree/bin"
  # The objects the tree builds now (its build file names them; an object
  # a former configuration left behind is not one of them), each line of
  # nm's output led by the object's name.
  going_on=$(cd "$tree" && sed -n 's/^build \([^:$ ]*\.o\): .*/\1/p' build.ninja | while read -r object; do
    [ -f "$object" ] && printf '%s\0' "$object"
  done | xargs -0 -r "$nm" --undefined-only --print-file-name 2>/dev/null |
    grep -o "^[^:]*:.* $recoverable\$" | grep -Ev "$fatal" |
    awk '{ sub(/:$/, "", $1); entries[$1] = entries[$1] " " $NF } END { for (o in entries) print o ":" entries[o] }' | sort)
  [ -z "$going_on" ] || fail "objects that go on after a report:
$going_on"
  ;;
*)
  echo "no subject \"$subject\" of the halt probe"
  exit 2
  ;;
esac
[ $failures -eq 0 ] && echo "the halt probe's \"$subject\" passed"
exit $failures
