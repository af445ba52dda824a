# Sourced by tools/test.sh and tools/fuzz.sh: the one sanitizer tree. clang
# builds the libraries once with AddressSanitizer and UndefinedBehaviorSanitizer
# (and the fuzzer's coverage), and every test, benchmark and fuzz target links
# them; every library header is also compiled on its own there.
# KALDER_BUILD_DIR names the folder (default build/test), KALDER_JOBS the
# parallel jobs (default: every core).
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${KALDER_BUILD_DIR:-$root/build/test}
jobs=${KALDER_JOBS:-$(nproc)}

kalder_configure_test_tree()
{
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DKALDER_SANITIZE=ON -DKALDER_FUZZ=ON -DKALDER_HEADER_CHECK=ON
}
