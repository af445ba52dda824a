# Sourced by tools/test.sh, tools/fuzz.sh and tools/tsan.sh: the checkout,
# the parallel jobs, a timed build, and the one sanitizer tree. clang
# builds the libraries once with AddressSanitizer and UndefinedBehaviorSanitizer
# (and the fuzzer's coverage), and every test, benchmark and fuzz target links
# them; every library header is also compiled on its own there. The
# libraries compile in unity batches (docs/build.md).
# KALDER_BUILD_DIR names the folder (default build/test), KALDER_JOBS the
# parallel jobs (default: every core).
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KALDER_BUILD_DIR:-$root/build/test}
jobs=${KALDER_JOBS:-$(nproc)}

# kalder_build <step> <cmake --build arguments>...: builds, and notes the
# build's wall time as "<step>.build" in $KALDER_CI_TIMES when CI asks for it.
kalder_build()
{
  local step=$1 start
  shift
  start=$(date +%s.%N)
  cmake --build "$@"
  if [ -n "${KALDER_CI_TIMES:-}" ]; then
    awk -v n="$step.build" -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%s %.1f\n", n, e - s }' >>"$KALDER_CI_TIMES"
  fi
}

# Debug information is line tables only: a sanitizer's report and a
# failed test's stack still name file and line, and the tree compiles in
# about a tenth less time; a debugger's variables are the developer's tree's.
# The code under test is compiled with -O1 (AddressSanitizer's advice for
# speed with reports as good; frame pointers stay, and every check): the
# program test plays the whole game many times under the sanitizers. The
# test, benchmark and fuzz executables' own code stays at -O0 (docs/build.md).
# lld links it. A warning fails its build. The header check compiles the
# headers that no source of their own includes first: tools/check-alone.sh
# (a CI step) compiles the others on their own, at the top of their source.
kalder_configure_test_tree()
{
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS_DEBUG=-gline-tables-only -DCMAKE_CXX_FLAGS_DEBUG=-gline-tables-only -DKALDER_LIBRARY_OPTIMIZATION=-O1 -DKALDER_LINKER=lld \
    -DKALDER_SANITIZE=ON -DKALDER_FUZZ=ON -DKALDER_HEADER_CHECK=ON -DKALDER_HEADER_CHECK_OWNED=OFF -DKALDER_UNITY=ON -DKALDER_WERROR=ON
}
